// The keys of a usual cell on the demo's diagnosis road, whether its bar shows them or not: each
// acts as the road says (F1 steps back, F2 opens the F2 tree, F5 the complementary menu, F7 goes
// back to the start once confirmed, which leaves for the desktop), and a key the cell does nothing
// with (F11, Enter on a question) shows the same cell again. The session trace keeps each key
// after which the road moved, and none after which the same cell stood. F2 whose tree cannot be
// loaded shows the same cell again. K W Z typed on the global test's screen ends the program in
// order, as on the tree's screens: once its families are read, while they are read (once the read
// under way has ended), and on the new-vehicle preparation's presence screen.
#include "walk.h"

#include "base/Key.h"
#include "faults/CGlobalTestForm.h"
#include "faults/CGlobalTestPvnForm.h"
#include "runtime/instance_lock.h"
#include "tracelib/tracelib.h"
#include "win/modal_wait.h"
#include "winlib/memotrace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* const kQuestion = "Le voyant moteur est-il allumé";
const char* const kF2Tree = "Services Internet du constructeur pour le véhicule de démonstration.";
const char* const kComplementary = "Informations complémentaires sur le véhicule.";

class UsualCellKeysTest : public walk::DemoWalkTest {
protected:
    // From the welcome cell to the engine warning light's question, by the diagnosis road.
    void WalkToTheQuestion() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(1);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_RETURN);
    }
    // The keys of the main window's bar now, F1 to F12 (an empty text for a key not shown).
    static std::vector<bool> BarShows() {
        std::vector<bool> shown;
        for (int i = 0; i < 12; ++i)
            shown.push_back(!Main()->GetKeyText(i).empty());
        return shown;
    }
    // The key line printed after each line that begins with the text, in order ("" when a line
    // has none before its card's end).
    static std::vector<std::string> KeysAfterEach(const std::vector<std::string>& lines, const std::string& text) {
        std::vector<std::string> keys;
        for (size_t at = 0; at < lines.size(); ++at) {
            if (lines[at].rfind(text, 0) != 0) continue;
            std::string key;
            for (size_t i = at + 1; i < lines.size() && !lines[i].empty(); ++i)
                if (lines[i].rfind("Touche:", 0) == 0) key = lines[i];
            keys.push_back(key);
        }
        return keys;
    }
    // From the welcome cell to the global test of the root menu.
    void ToTheGlobalTest() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    }
    // The setup names an F2 tree that the installation does not have.
    void NameAnF2TreeTheInstallationLacks() {
        std::string setup = inst.ReadFile("setup.ini");
        const std::string key = "FILE_MENU_EMTREE_INTERNET=menu0006";
        const size_t at = setup.find(key);
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, key.size(), "FILE_MENU_EMTREE_INTERNET=menu0099");
        inst.WriteFile("setup.ini", setup);
    }
    // K W Z typed; the program ends in order: its session trace ended, its lock released, the
    // application gone.
    void TypeKWZThenExpectTheEndInOrder() {
        Press('K');
        Press('W');
        Press('Z');
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(IsTraceRunning(), 0);
        ASSERT_TRUE(inst.Exists("TRACES/TraceCourante.xml"));
        const std::string trace = inst.ReadFile("TRACES/TraceCourante.xml");
        EXPECT_NE(trace.find("<end c=\"0\"/>"), std::string::npos) << trace;
        rt::FileLock probe;
        EXPECT_TRUE(probe.TryLock("rz2000.lock")) << "the lock is released";
        EXPECT_EQ(g_pMirvanApp, nullptr);
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};

// The question's bar is F1, F3, F4, F5, F7 and F8: Enter, F2 and F11 are not on it, nor F5 on the
// F2 tree's first cell.
TEST_F(UsualCellKeysTest, EveryKeyActsAsTheRoadSaysAndTheTraceKeepsOnlyTheKeysThatMovedIt) {
    WalkToTheQuestion();
    std::vector<bool> questionBar;
    Display().WaitFor("the question", [] { return UsualShown(kQuestion); });
    Display().Do("read the bar", [&questionBar] { questionBar = BarShows(); });
    // Nothing for F11 nor for Enter on a question: the same cell again.
    SeeAndPress(kQuestion, VK_F11);
    SeeAndPress(kQuestion, VK_RETURN);
    // F2: the F2 tree; F5 there, off its bar, the complementary menu; F1 back, twice.
    SeeAndPress(kQuestion, VK_F2);
    std::vector<bool> f2TreeBar;
    Display().WaitFor("the F2 tree", [] { return UsualShown(kF2Tree); });
    Display().Do("read the bar", [&f2TreeBar] { f2TreeBar = BarShows(); });
    SeeAndPress(kF2Tree, VK_F5);
    SeeAndPress(kComplementary, VK_F1);
    SeeAndPress(kF2Tree, VK_F1);
    // F5: the complementary menu, F1 back; F1 back to the vehicle's identification, Enter, and Oui.
    SeeAndPress(kQuestion, VK_F5);
    SeeAndPress(kComplementary, VK_F1);
    SeeAndPress(kQuestion, VK_F1);
    SeeAndPress("Identification du véhicule.", VK_RETURN);
    SeeAndPress(kQuestion, VK_F3);
    std::vector<std::string> trace;
    Display().WaitFor("the injection's check", [] { return UsualShown("Contrôle du circuit d'injection"); });
    Display().Do("print the running trace", [&trace] { trace = PrintedRunningTrace(); });
    // F7, confirmed: the start of the diagnosis, which the desktop's program leaves for the desktop,
    // after offering the trace.
    Press(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    ASSERT_EQ(questionBar.size(), 12u);
    EXPECT_EQ(questionBar,
              (std::vector<bool>{true, false, true, true, true, false, true, true, false, false, false, false}));
    ASSERT_EQ(f2TreeBar.size(), 12u);
    EXPECT_FALSE(f2TreeBar[4]) << "F5 on the F2 tree's bar";
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Terminer le diagnostic et revenir au bureau de diagnostic ?|"});
    EXPECT_EQ(g_pMirvanApp, nullptr);

    // The question, once each time the road left it: by F2, F5, F1 and Oui; F11 and Enter, after
    // which it stood, are not there.
    const std::string all = Joined(trace);
    EXPECT_EQ(KeysAfterEach(trace, kQuestion),
              (std::vector<std::string>{"Touche: Services Internet.", "Touche: Compléments.",
                                        "Touche: Retour à l'écran précédent.", "Touche: Oui."}))
        << all;
    EXPECT_EQ(KeysAfterEach(trace, kF2Tree),
              (std::vector<std::string>{"Touche: Compléments.", "Touche: Retour à l'écran précédent."}))
        << all;
}

// A setup that names an F2 tree the installation does not have: F2 shows the same cell again, and
// the trace keeps the question once, with the answer that left it.
TEST_F(UsualCellKeysTest, F2WhoseTreeCannotBeLoadedShowsTheSameCellAgain) {
    NameAnF2TreeTheInstallationLacks();

    WalkToTheQuestion();
    SeeAndPress(kQuestion, VK_F2);
    SeeAndPress(kQuestion, VK_F2);
    SeeAndPress(kQuestion, VK_F4);
    std::vector<std::string> trace;
    Display().WaitFor("the no branch", [] { return UsualShown("Le voyant moteur ne signale aucun défaut"); });
    Display().Do("print the running trace and quit", [&trace] {
        trace = PrintedRunningTrace();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(KeysAfterEach(trace, kQuestion), std::vector<std::string>{"Touche: Non."}) << Joined(trace);
}

// The same on a menu: F2 whose tree cannot be loaded leaves the complementary menu standing, and
// the trace keeps that menu once, with the Enter that left it.
TEST_F(UsualCellKeysTest, AKeyAfterWhichTheSameMenuStandsIsNotKept) {
    NameAnF2TreeTheInstallationLacks();

    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress(kComplementary, VK_RETURN);
    Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    Press(VK_F2);
    Press(VK_F2);
    ChooseInMenu(5);
    // The item's first cell, then F1 back to the menu: the pass that traces the menu's Enter.
    SeeAndPress("Identification du client et langue de la trace", VK_F1);
    Display().WaitFor("the complementary menu again", [] { return MenuShown(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    // The menus' blocks of the trace, by the key that answered each (field 5): the complementary
    // menu once, with Enter.
    const std::string trace = inst.ReadFile("TRACES/TraceCourante.xml");
    std::vector<std::string> menuKeys;
    const std::string begin = "<r l=\"1\" c=\"9\">DEBUT</r>";
    for (size_t at = trace.find(begin); at != std::string::npos; at = trace.find(begin, at + 1)) {
        const size_t end = trace.find("<r l=\"1\" c=\"9\">FIN</r>", at);
        const std::string block = trace.substr(at, end - at);
        const std::string keyField = "<r l=\"3\" c=\"5\">";
        const size_t field = block.find(keyField);
        const size_t value = field + keyField.size();
        menuKeys.push_back(field == std::string::npos ? "" : block.substr(value, block.find('<', value) - value));
    }
    EXPECT_EQ(menuKeys, std::vector<std::string>{std::to_string(Key::_VALID)}) << trace;
}

// K W Z on the global test's screen, once every family is read: the program ends in order, its
// session trace ended, as when the keys are typed on a tree's screen.
TEST_F(UsualCellKeysTest, KWZOnTheGlobalTestsScreenEndsTheProgramInOrder) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("every family read", [this] {
        const std::string screen = Display().ScreenText();
        const size_t form = screen.find("[CGlobalTestForm");
        return form != std::string::npos && screen.find("Entrée Valider", form) != std::string::npos;
    });
    TypeKWZThenExpectTheEndInOrder();
}

// K W Z typed while the global test reads its families, the first family's read under way: the
// program ends in order, once that read has ended.
TEST_F(UsualCellKeysTest, KWZWhileTheGlobalTestReadsEndsTheProgramInOrder) {
    ToTheGlobalTest();
    Display().WaitFor("the families being read", [] {
        auto* form = screen::TopWindowAs<CGlobalTestForm>();
        return form && form->getSelectionMode() == 0 && rt::win::IsBusy();
    });
    TypeKWZThenExpectTheEndInOrder();
}

// K W Z on the new-vehicle preparation's presence screen while it reads the families, the global
// test's tree going from the vehicle's identification to that screen: the program ends in order,
// once the read under way has ended.
TEST_F(UsualCellKeysTest, KWZOnThePresenceScreenEndsTheProgramInOrder) {
    std::string tree = inst.ReadFile("DATA/MENU/00/menu0040.S");
    const std::string identification = "<act poslig=6 poscol=1 destl=3 destc=1>";
    const size_t at = tree.find(identification);
    ASSERT_NE(at, std::string::npos);
    tree.replace(at, identification.size(), "<act poslig=6 poscol=1 destl=4 destc=1>");
    inst.WriteFile("DATA/MENU/00/menu0040.S", tree);
    ToTheGlobalTest();
    Display().WaitFor("the presence screen reading",
                      [] { return screen::TopWindowAs<CGlobalTestPvnForm>() && rt::win::IsBusy(); });
    TypeKWZThenExpectTheEndInOrder();
}

} // namespace
