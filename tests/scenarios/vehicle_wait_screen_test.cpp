// What the technician sees while the program waits for the vehicle, in real mode on the fake
// driver: a read that lasts is said on the screen, whatever the cell showed, with the one key that
// leaves it (F1), which leaves it at once, the road going on in order; a write (the clearing of the
// faults) says what it writes and offers no key, and a key typed meanwhile leaves nothing.
#include "real_mode.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsForm.h"
#include "measure/TFenetreParam.h"
#include "winlib/memotrace.h"
#include "runtime/clock.h"
#include "screens/TEvMainWindow.h"
#include "win/modal_wait.h"
#include "win/stop_signals.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using real_mode::kInjectionZone;

// The identification of the injection ECU's live parameters.
const std::string kIdentificationReads =
    "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
    real_mode::Hex("FOURNISSEUR=Calorix\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\nVERSION_LOGICIEL=NRC16") +
    "\n";

class VehicleWaitScreenTest : public real_mode::RealModeTest {
protected:
    // The keys the main window's bar shows ("F1 Précédent", "Entrée Valider" ...).
    static std::vector<std::string> KeysShown() {
        std::vector<std::string> keys;
        TEvMainWindow* w = Main();
        for (int i = 0; w && i <= TT2KWindow::kEnterPosition; ++i)
            if (std::string text = w->GetKeyText(i); !text.empty()) keys.push_back(text);
        return keys;
    }
    // The main window's text zone holds that text (shown while a cell's operation runs, its key
    // not waited for).
    static bool TextShown(const std::string& text) {
        TEvMainWindow* w = Main();
        if (!w || !w->GetTextZone()) return false;
        const auto& lines = w->GetTextZone()->GetSheet().Lines;
        for (int i = 0; i < lines.GetItemsInContainer(); ++i)
            if (lines[i] && lines[i]->find(text) != std::string::npos) return true;
        return false;
    }
    // The screen of a read that lasts: the cell's text, the wait said in the help zone, F1 alone.
    static bool ReadWaitShown(const std::string& cellText) {
        TEvMainWindow* w = Main();
        return w && TextShown(cellText) && w->IsVehicleWaitShown() &&
               w->GetHelpText() == "Attente de la réponse du véhicule. Veuillez patienter." &&
               KeysShown() == std::vector<std::string>{"F1 Interrompre la lecture"};
    }
};

// A read that never ends, under a cell that shows no key (the ECU's zone) or under the cell of the
// ECU's identification: the screen keeps the cell's text, says that it waits for the vehicle and
// offers F1 alone; F1 leaves the read at once, as the end of the program leaves it, and the road
// goes on: the failed read is told with the cell's keys, which act.
TEST_F(VehicleWaitScreenTest, AReadThatNeverEndsSaysItWaitsAndF1LeavesIt) {
    const struct {
        const char* read;
        std::string rules;
        const char* cell; // the cell's text during the read
        const char* then; // what the road shows once the read is left
    } cases[] = {
        {"the ECU's zone", "CalcExecFunc(*,LECTUREZI) : never\n",
         "Lecture de l'identification du calculateur d'injection", "Le calculateur d'injection ne répond pas."},
        {"the engine's type for the identification",
         std::string(kInjectionZone) + "CalcExecFunc(*,SAUVETMOTEUR) : never\n",
         "Identification du calculateur d'injection", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Scenario(c.rules + kIdentificationReads);
        WalkToTheInjectionEcu();
        uint64_t pressedAt = 0, leftAt = 0;
        Display().WaitFor("the read's wait on the screen", [&] { return ReadWaitShown(c.cell); });
        std::string screen;
        Display().Do("F1", [&] {
            screen = Display().ScreenText();
            pressedAt = rt::NowMs();
        });
        Press(VK_F1);
        // The road goes on: the zone's failure is told, and Enter goes on to the ECU's
        // identification; the identification's window shows once its engine's type is left.
        Display().WaitFor("the read left", [&] {
            TEvMainWindow* w = Main();
            const bool next = *c.then ? UsualShown(c.then) : screen::TopWindowAs<TFenetreParam>() != nullptr;
            if (!w || w->IsVehicleWaitShown() || !next) return false;
            leftAt = rt::NowMs();
            return true;
        });
        if (*c.then) {
            Press(VK_RETURN);
            Display().WaitFor("the ECU's identification",
                              [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
        }
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_NE(screen.find("Attente de la réponse du véhicule"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Interrompre"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Précédent"), std::string::npos) << screen;
        EXPECT_LT(leftAt - pressedAt, 1000u) << "F1 leaves the read at once";
        EXPECT_NE(DebugOfRun().find("abandonnee : touche de sortie 112"), std::string::npos);
        ResetForAnotherRun();
    }
}

// A read that lasts is said within a fifth of a second of the program's turning busy, before a key
// typed then can go nowhere unseen: the screen never looks ready while it drops keys.
TEST_F(VehicleWaitScreenTest, AReadThatLastsIsSaidWithinAFifthOfASecond) {
    Scenario(std::string("CalcExecFunc(*,LECTUREZI) : never\n") + kIdentificationReads);
    WalkToTheInjectionEcu();
    uint64_t busySince = 0, shownAt = 0;
    Display().WaitFor("the read's wait on the screen", [&] {
        // The busy spell in which the wait shows: an earlier quick exchange ends its own.
        if (!rt::win::IsBusy()) busySince = 0;
        else if (busySince == 0) busySince = rt::NowMs();
        if (!ReadWaitShown("Lecture de l'identification du calculateur d'injection")) return false;
        shownAt = rt::NowMs();
        return true;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
    ASSERT_NE(busySince, 0u) << "the read was not seen busy";
    EXPECT_LE(shownAt - busySince, 200u) << "busy at " << busySince << ", the wait said at " << shownAt;
}

// The openings of the sessions with the interface, the vehicle and its ECU, each slow (two seconds):
// from a fifth of a second after Enter on the cell that leads to them until the next screen, the
// screen says that the program works, and offers no key but the way out of a read.
TEST_F(VehicleWaitScreenTest, SlowOpeningsAreSaidWithinAFifthOfASecondOfTheKey) {
    const struct {
        const char* opening;
        const char* rule;
        const char* cell; // the cell whose Enter leads to it
    } cases[] = {
        {"the interface's session", "OpenSession : delay=2000\n", "Branchez l'outil"},
        {"the vehicle's session", "VehiculeOpen : delay=2000\n", "Branchez l'outil"},
        {"the ECU's session", "CalcOpen : delay=2000\n", "Diagnostic du calculateur d'injection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        Scenario(std::string(c.rule) + kInjectionZone + kIdentificationReads);
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ReadMenu();
        Press(VK_DOWN);
        Press(VK_RETURN);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        if (std::string(c.cell) != "Branchez l'outil") {
            SeeAndPress("Branchez l'outil", VK_RETURN);
            CheckTheInjectionCircuit();
            PressWhenOnTop<TEvMemoTrace>(VK_F1);
            SeeAndPress("Contrôle terminé", VK_RETURN);
        }
        Display().WaitFor("the cell", [&] { return UsualShown(c.cell); });
        Display().Idle(600);
        uint64_t pressedAt = 0;
        Display().Do("the key's moment", [&] { pressedAt = rt::NowMs(); });
        Press(VK_RETURN);
        std::vector<std::string> unsaid;
        bool opened = false;
        Display().WaitFor("the opening's end and the next screen", [&] {
            TEvMainWindow* w = Main();
            if (!w || w->m_bWaitingForKey || screen::TopWindowAs<TFenetreParam>()) return opened;
            if (rt::NowMs() - pressedAt > 200 &&
                (w->GetHelpText().find("Veuillez patienter.") == std::string::npos ||
                 (!KeysShown().empty() && KeysShown() != std::vector<std::string>{"F1 Interrompre la lecture"})))
                unsaid.push_back(std::to_string(rt::NowMs() - pressedAt) + " ms after the key:\n" +
                                 Display().ScreenText());
            opened = opened || rt::NowMs() - pressedAt > 2000;
            return false;
        });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
        EXPECT_TRUE(opened) << DriverLogText();
        for (const std::string& screen : unsaid)
            ADD_FAILURE() << "the opening went on unsaid, " << screen;
        ResetForAnotherRun();
    }
}

// The clearing of the faults, which takes three seconds: its screen says that the faults are being
// cleared and offers no key; F1, F7 and Enter typed meanwhile leave nothing (a write is never
// left), and the clearing ends as the ECU answers.
TEST_F(VehicleWaitScreenTest, TheClearingSaysItClearsAndOffersNoKey) {
    ListTheFaults();
    Scenario(std::string(kInjectionZone) + "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
             real_mode::Hex("FOURNISSEUR=BRENVIK\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                            "VERSION_LOGICIEL=12") +
             "\nCalcExecFunc(*,MPM_LECTURE) : hex=" + real_mode::Hex("REGIME=850\nTEMPERATURE_EAU=88") +
             "\nCalcGetInfo(*,11) : text=0\n"
             "CalcGetInfo(*,7) : hex=341200\n"
             "Donne_Nb_Defauts : text=1\n"
             "Donne_Defaut(0) : text=21A\n"
             "CalcExecFunc(*,EFFDEF) : polls=30 hex=01\n");
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    WhenOnTop<CLectureDefautsForm>([](CLectureDefautsForm& form) { form.SetSelIndex(0); });
    Press(VK_RETURN);
    SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
    SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    std::vector<std::string> keysAtStart, keysLater;
    std::string screen;
    bool stillClearing = false;
    Display().WaitFor("the clearing's screen", [] {
        return TextShown("Effacement des défauts.") && TextShown("Veuillez patienter.") &&
               rt::win::VehicleWriteUnderWay();
    });
    Display().Do("the keys at the start", [&] { keysAtStart = KeysShown(); });
    Display().Idle(1000);
    Display().Do("the screen", [&] {
        keysLater = KeysShown();
        screen = Display().ScreenText();
    });
    Press(VK_F1);
    Press(VK_F7);
    Press(VK_RETURN);
    Display().Idle(500);
    Display().Do("still clearing", [&] { stillClearing = rt::win::VehicleWriteUnderWay() && TextShown("Effacement"); });
    Display().WaitFor("the faults cleared", [] { return UsualShown("Les défauts ont été effacés"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(keysAtStart.empty()) << keysAtStart.front();
    EXPECT_TRUE(keysLater.empty()) << keysLater.front();
    EXPECT_NE(screen.find("Effacement des défauts."), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Fin du contrôle du défaut"), std::string::npos) << screen;
    EXPECT_TRUE(stillClearing) << "a key typed during the clearing left it";
    EXPECT_EQ(DebugOfRun().find("touche de sortie"), std::string::npos);
}

// The global test of the root menu on a vehicle slow to give its ECUs' families (five seconds):
// the cell that started it says that the program waits for the vehicle and offers F1 alone,
// instead of its own keys, which leave nothing then; the test goes on once the families come.
TEST_F(VehicleWaitScreenTest, TheGlobalTestsSlowReadShowsItsLeaveKey) {
    Scenario("FamilyGetList : polls=50 text=INJ|ABS\n");
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    std::vector<std::string> cellKeys;
    Display().WaitFor("the global test's cell", [&] {
        if (!UsualShown("Test global du véhicule et diagnostic système.")) return false;
        cellKeys = KeysShown();
        return true;
    });
    Press(VK_RETURN);
    bool waitShown = false;
    Display().WaitFor("the families' read said",
                      [&] { return waitShown = ReadWaitShown("Test global du véhicule et diagnostic système."); });
    Display().WaitFor("the global test's screen", [] { return screen::TopWindowAs<CGlobalTestForm>() != nullptr; });
    bool cellBack = false;
    Display().Do("quit", [&] {
        cellBack = !Main()->IsVehicleWaitShown();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_FALSE(cellKeys.empty());
    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(cellBack) << "the wait is over once the families came";
    EXPECT_EQ(DebugOfRun().find("touche de sortie"), std::string::npos);
}

} // namespace
