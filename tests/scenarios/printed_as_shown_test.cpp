// What the session trace prints, on the whole program: what the screens of the session showed,
// once, under the labels they showed it with, and nothing else.
// - The diagnosis road, memorised and printed: the vehicle's identification, which the vehicle
//   answers with no screen showing it, names neither the trace's vehicle nor the memorised row,
//   and is not printed; the vehicle type prints without a category nobody saw, and the 16-way
//   socket only when the technician was asked about it.
// - The gearbox's journal: the wait of its reading, then its events under their labels as its
//   screens write them, with the first and the last occurrence of the context page, no code.
// - The global test, the injection's faults cleared in its tree: the test's line of the
//   injection says so, on its screen and in the print.
// - The complementary menu, opened from a family of the global test, under its own title.
// - In English, the air conditioning's family under its English label, on the screen and in print.
#include "walk.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PrintedAsShownTest : public walk::DemoWalkTest {
protected:
    static size_t Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    static size_t Holding(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static size_t At(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
        const auto it = std::find(lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end(), line);
        return it == lines.end() ? std::string::npos : static_cast<size_t>(it - lines.begin());
    }
    // The global test of the root menu, every family read.
    void ReadEveryFamily(const std::string& welcome, const std::string& cell) {
        SeeAndPress(welcome, VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress(cell, VK_RETURN);
        Display().WaitFor("every family read", [] {
            auto* form = screen::TopWindowAs<CGlobalTestForm>();
            return form && form->getSelectionMode() != 0;
        });
    }
    // The global test's screen text, once the test waits for its key.
    void ReadTheGlobalTest(std::string& screen) {
        Display().WaitFor("the global test", [] {
            auto* form = screen::TopWindowAs<CGlobalTestForm>();
            return form && form->getSelectionMode() != 0;
        });
        Display().Do("read the global test", [this, &screen] {
            const std::string text = Display().ScreenText();
            screen = text.substr(std::min(text.find("[CGlobalTestForm"), text.size()));
        });
    }
};

// The desktop's vehicle on the diagnosis road, memorised at the end-of-trace cell (slot 1) and
// printed in detail from the list: the row and the heading name the vehicle type alone.
TEST_F(PrintedAsShownTest, AVehicleNoScreenShowedNamesNeitherTheTraceNorItsRowAndIsNotPrinted) {
    WalkToTheMemorisedTraces();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2);
    std::string row;
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) { row = w.GetItem(1) + "|" + w.GetSecond(1); });
    Press(VK_F8);
    PrintTheDetailedTrace();
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    // The simulation's identification of the vehicle: its VIN and mileage nobody saw.
    EXPECT_EQ(row.find("VF7ZKBERL00000001"), std::string::npos) << row;
    EXPECT_EQ(row.find("45210"), std::string::npos) << row;
    EXPECT_NE(row.find("DEMO BERLINE"), std::string::npos) << row;
    const std::vector<std::string> lines = PrintedJob(0, 1);
    const std::string all = Joined(lines);
    EXPECT_EQ(Holding(lines, "VF7ZKBERL00000001"), 0u) << all;
    EXPECT_EQ(Holding(lines, "45210"), 0u) << all;
    EXPECT_EQ(Count(lines, "Type de véhicule choisi : DEMO BERLINE"), 1u) << all;
    // Neither the type's category, which would say "without option", nor the vehicle's options,
    // engine and systems, nor a socket nobody was asked about.
    for (const char* text : {"Véhicule sans option", "Véhicule avec option", "Options", "Équipements", "QV10",
                             "Prise diagnostic 16 voies"})
        EXPECT_EQ(Holding(lines, text), 0u) << text << "\n" << all;
}

// The 16-way socket: printed once with the technician's answer when the vehicle choice asked
// about it (the type in the setup's list A), not at all when the setup told it (list B).
class SocketPrintTest : public PrintedAsShownTest {
protected:
    // The setup's line of the list (the demo's lists name DEMO FOURGON in A and nothing in B)
    // given DEMO BERLINE too.
    void WalkWithTheSetupsList(const std::string& line, bool asked) {
        std::string setup = inst.ReadFile("setup.ini");
        const size_t at = setup.find(line);
        ASSERT_NE(at, std::string::npos);
        setup.insert(at + line.size(), "DEMO BERLINE;");
        inst.WriteFile("setup.ini", setup);
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0);
        if (asked) AnswerBox(VK_F3);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        Display().WaitFor("the connection cell", [] { return UsualShown("Branchez l'outil"); });
        m_Printed = PrintTheRunningTraceThenEnd();
    }
    std::vector<std::string> m_Printed;
};

TEST_F(SocketPrintTest, AskedItPrintsOnceWithTheAnswer) {
    WalkWithTheSetupsList("ListePrise16VoiesA=;DEMO FOURGON;", true);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("16 voies"), std::string::npos) << m_Boxes[0];
    EXPECT_EQ(Count(m_Printed, "Prise diagnostic 16 voies : Oui"), 1u) << Joined(m_Printed);
    EXPECT_EQ(Holding(m_Printed, "16 voies"), 1u) << Joined(m_Printed);
}

TEST_F(SocketPrintTest, ToldByTheSetupItDoesNotPrint) {
    WalkWithTheSetupsList("ListePrise16VoiesB=;", false);
    EXPECT_EQ(Holding(m_Printed, "16 voies"), 0u) << Joined(m_Printed);
    EXPECT_EQ(Count(m_Printed, "Type de véhicule choisi : DEMO BERLINE"), 1u) << Joined(m_Printed);
}

// The gearbox's journal opened from its faults, the first row's context page opened: the print
// holds the reading's wait, then the journal as its screens wrote it.
TEST_F(PrintedAsShownTest, TheJournalPrintsAsItsScreensShowedItInTheirOrder) {
    std::vector<std::string> context;
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    PressWhenOnTop<TJDDWindow>(VK_F6);
    WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) {
        for (int i = 16; i < 20; ++i)
            context.push_back(w.GetValue(i));
    });
    Press(VK_F1);
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd();

    const std::string all = Joined(printed);
    ASSERT_EQ(context, (std::vector<std::string>{"42000 km", "---", "42000 km", "---"}));
    // The wait's text (its lines in one element).
    const auto waiting = std::find_if(printed.begin(), printed.end(), [](const std::string& l) {
        return l.rfind("Lecture du journal des défauts en cours", 0) == 0;
    });
    const size_t wait = waiting == printed.end() ? std::string::npos : static_cast<size_t>(waiting - printed.begin());
    const size_t journal = At(printed, "Kilométrage total : 56762 km");
    ASSERT_NE(wait, std::string::npos) << all;
    ASSERT_NE(journal, std::string::npos) << all;
    EXPECT_LT(wait, journal) << all;
    const std::vector<std::string> rows(printed.begin() + static_cast<long>(journal), printed.end());
    // Its labels as the screens write them, and no code: the screens show none.
    EXPECT_EQ(Count(rows, "Journal plein : Non"), 1u) << all;
    EXPECT_EQ(Holding(rows, "Code défaut"), 0u) << all;
    for (const char* label : {"kilométrage", "journal plein", "apparition :", "disparition :", "état :", "nombre d'"})
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const std::string& l) { return l.rfind(label, 0) == 0; }),
                  0)
            << label << "\n"
            << all;
    // The first row as its line and its context page showed it.
    const size_t first = At(rows, "Libellé du défaut : Capteur de vitesse de sortie.");
    ASSERT_NE(first, std::string::npos) << all;
    const std::vector<std::string> expected = {"Libellé du défaut : Capteur de vitesse de sortie.",
                                               "Apparition : 42000 km",
                                               "Disparition : ---",
                                               "État : Défaut permanent",
                                               "Nombre d'occurrences : 1",
                                               "À l'apparition :",
                                               "    Tension batterie : 13 V",
                                               "    État de la clé : Moteur tournant",
                                               "    Température extérieure : 18 °C",
                                               "    Température d'eau : 88 °C",
                                               "Première occurrence :",
                                               "    À l'apparition : " + context[0],
                                               "    À la disparition : " + context[1],
                                               "Dernière occurrence :",
                                               "    À l'apparition : " + context[2],
                                               "    À la disparition : " + context[3]};
    ASSERT_GE(rows.size(), first + expected.size()) << all;
    EXPECT_EQ(std::vector<std::string>(rows.begin() + static_cast<long>(first),
                                       rows.begin() + static_cast<long>(first + expected.size())),
              expected)
        << all;
}

// The injection chosen on the global test, its faults listed, consulted and cleared, its tree
// walked to its end: back on the global test, its line says the faults were cleared, and so does
// the print of that screen; the other families keep theirs.
TEST_F(PrintedAsShownTest, AfterAClearingTheGlobalTestSaysTheFaultsWereCleared) {
    ListTheFaults();
    std::string before, after;
    ReadEveryFamily("Bienvenue dans la démonstration de l'outil de diagnostic.",
                    "Test global du véhicule et diagnostic système.");
    ReadTheGlobalTest(before);
    for (int i = 0; i < 4; ++i)
        Press(VK_UP);
    Press(VK_RETURN);
    SeeAndPress("Diagnostic de l'injection", VK_RETURN);
    SeeAndPress("Diagnostic du calculateur d'injection", VK_RETURN);
    ToTheInjectionFaults();
    ConsultEveryFault();
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    SeeAndPress("Les défauts ont été effacés", VK_RETURN);
    SeeAndPress("État de charge", VK_RETURN);
    SeeAndPress("La tension de la batterie est correcte", VK_RETURN);
    ReadTheGlobalTest(after);
    Press(VK_F1); // back: the screen's card is answered, and recorded
    Display().WaitFor("the cell before the global test", [] { return UsualShown("Identification du véhicule"); });
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd();

    const std::string cleared = "Défauts effacés", present = "Défauts présents";
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(before, cleared), 0u) << before;
    EXPECT_EQ(count(before, present), 5u) << before;
    EXPECT_EQ(count(after, cleared), 1u) << after;
    EXPECT_EQ(count(after, present), 4u) << after;
    // The screen's second showing, in the print: the injection's line says it.
    const std::string all = Joined(printed);
    size_t last = std::string::npos;
    for (size_t i = 0; i < printed.size(); ++i)
        if (printed[i] == "Injection diesel haute pression :") last = i;
    ASSERT_NE(last, std::string::npos) << all;
    ASSERT_LT(last + 2, printed.size()) << all;
    EXPECT_EQ(printed[last + 2], "    Défauts effacés") << all;
    EXPECT_EQ(Count(printed, "    Défauts effacés"), 1u) << all;
}

// F5 on the first cell of the anti-lock braking's tree, entered from the global test: the
// complementary menu shows under its own title, not the family's.
TEST_F(PrintedAsShownTest, TheComplementaryMenuShowsUnderItsOwnTitle) {
    std::string family, menu;
    ReadEveryFamily("Bienvenue dans la démonstration de l'outil de diagnostic.",
                    "Test global du véhicule et diagnostic système.");
    for (int i = 0; i < 3; ++i)
        Press(VK_UP);
    Press(VK_RETURN);
    Display().WaitFor("the family's tree", [] { return UsualShown("Diagnostic de l'antiblocage des roues"); });
    Display().Do("read its header", [&family] { family = Main()->GetSubtitle(); });
    Press(VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    Display().Do("read its header and quit", [&menu] {
        menu = Main()->GetSubtitle();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(family, "Antiblocage des roues");
    EXPECT_EQ(menu, "Menu complémentaire.");
}

// The interface in English (F11 at the root menu): the air conditioning's family reads in English
// on the global test's screen, and in the trace printed in English.
TEST_F(PrintedAsShownTest, InEnglishTheAirConditioningReadsInEnglishOnTheScreenAndInPrint) {
    std::string screen;
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Display().WaitFor("the root menu", [] { return MenuShown(); });
    Press(VK_F11);
    PressWhenOnTop<TEvTraceLangue>(VK_DOWN); // from French to English
    Press(VK_RETURN);
    ReadEveryFamily("Welcome to the demonstration of the diagnosis tool.", "Vehicle global test and system diagnosis");
    ReadTheGlobalTest(screen);
    Press(VK_F1); // back: the screen's card is answered, and recorded
    Display().WaitFor("the cell before the global test", [] { return UsualShown("Vehicle identification"); });
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd("THESAUGB", "Title", "Subtitle");

    EXPECT_NE(screen.find("Cabin climate control"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Climatisation"), std::string::npos) << screen;
    const std::string all = Joined(printed);
    EXPECT_EQ(Count(printed, "Cabin climate control :"), 1u) << all;
    EXPECT_EQ(Holding(printed, "Climatisation"), 0u) << all;
}

} // namespace
