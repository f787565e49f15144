// A screen whose key starts a step that works with the vehicle says so (its wait line) within a
// fifth of a second of that key, before the program lets any key go nowhere; and each key that goes
// nowhere meanwhile is said in the debug trace with what the program waits for. The remote
// services' end, and the ECU's first read, in simulated mode.
#include "demo_program.h"
#include "walk.h"

#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "screens/TEvMainWindow.h"
#include "winlib/memotrace.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kWaitLine = "Attente de la réponse du véhicule. Veuillez patienter.";
constexpr const char* kWaitKey = "Interrompre la lecture";
constexpr uint64_t kShownWithinMs = 200;

// The press moments of the keys that went nowhere while the program was busy, from the debug trace.
std::vector<uint64_t> DroppedWhileBusy(const std::string& debug) {
    std::vector<uint64_t> at;
    std::istringstream in(debug);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("goes nowhere: busy, waits for ") == std::string::npos) continue;
        const size_t p = line.find(" pressed at ");
        if (p != std::string::npos) at.push_back(std::stoull(line.substr(p + 12)));
    }
    return at;
}

// When the wait line was first seen on the display after the key that starts the step, and what
// the display showed then.
struct Seen {
    uint64_t pressedAt = 0;
    uint64_t shownAt = 0;
    std::string screen;
};

void ExpectTheWaitShownBeforeAnyDrop(const Seen& seen, const std::string& debug, size_t typed) {
    ASSERT_NE(seen.shownAt, 0u) << "the step ended without its wait line";
    EXPECT_LE(seen.shownAt - seen.pressedAt, kShownWithinMs) << seen.screen << debug;
    EXPECT_NE(seen.screen.find(kWaitKey), std::string::npos) << seen.screen;
    const std::vector<uint64_t> dropped = DroppedWhileBusy(debug);
    EXPECT_EQ(dropped.size(), typed) << "each key typed during the wait is said\n" << debug;
    for (uint64_t at : dropped)
        EXPECT_GE(at, seen.shownAt) << "a key went nowhere before the wait line showed";
}

// A fixture of the walks, with the step's key pressed and its wait looked for.
template <class Base> class WaitLineTest : public Base {
protected:
    // Notes the key's moment, presses it, then waits for the wait line on the display (the screen's
    // text as drawn) or for `next`, whichever comes first.
    void PressAndSeeTheWait(UINT key, Seen& seen, std::function<bool()> next) {
        // The screen read first: its first half second, when a screen whose answer leads to a write
        // takes no key, is over, and the key is pressed at the moment noted.
        this->Display().Idle(600);
        this->Display().Do("the key's moment", [&seen] { seen.pressedAt = rt::NowMs(); });
        this->Press(key);
        this->Display().WaitFor("the wait line or the next screen", [this, &seen, next] {
            const std::string text = this->Display().ScreenText();
            if (text.find(kWaitLine) != std::string::npos) {
                seen.shownAt = rt::NowMs();
                seen.screen = text;
                return true;
            }
            return next();
        });
    }
};

class RemoteServicesEndWaitTest : public WaitLineTest<walk::DemoWalkTest> {
protected:
    void SetUp() override {
        WaitLineTest<walk::DemoWalkTest>::SetUp();
        // The browser of the Internet link: a script that ends at once.
        inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nexit 0\n");
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
        std::string setup = inst.ReadFile("setup.ini");
        const size_t at = setup.find("NAVIGATEUR=xdg-open");
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, std::string("NAVIGATEUR=xdg-open").size(), "NAVIGATEUR=EXE\\browser.sh");
        inst.WriteFile("setup.ini", setup);
    }
    bool Showing(const std::string& text) { return Display().ScreenText().find(text) != std::string::npos; }
};

// Enter on the remote services' end: the ECU's information is read for the download (a second of
// the simulated vehicle). The end's screen says at once that it waits, offering F1 alone; a VIN
// typed meanwhile goes nowhere, each key said in the debug trace, and the VIN entry that follows
// comes with its field as offered, not with a tail of what was typed.
TEST_F(RemoteServicesEndWaitTest, TheEndShowsItsWaitLineWhileItDropsTheKeysTypedDuringIt) {
    const std::string offered = "VIN [VF" + std::string(15, '_') + "]";
    ChooseInRootMenu("Services à distance.");
    SeeAndPress("Services à distance du constructeur.", VK_RETURN);
    SeeAndPress("Écran d'information et suréquipement passés.", VK_RETURN);
    Display().WaitFor("the end", [] { return UsualShown("Fin des services à distance."); });
    size_t debugBefore = 0;
    Display().Do("the debug so far", [&] { debugBefore = inst.Debug().size(); });
    Seen seen;
    PressAndSeeTheWait(VK_RETURN, seen, [this, offered] { return Showing(offered); });
    const std::string vin = "7ZKBERL";
    Display().TypeText(vin);
    Display().WaitFor("the VIN entry", [this, offered] { return Showing(offered); });
    bool fieldAsOffered = false;
    Display().Do("the field", [&] { fieldAsOffered = Showing(offered); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_NE(seen.screen.find("Fin des services à distance."), std::string::npos) << seen.screen;
    ExpectTheWaitShownBeforeAnyDrop(seen, inst.Debug().substr(debugBefore), vin.size());
    EXPECT_TRUE(fieldAsOffered);
}

class StepWaitTest : public WaitLineTest<demo_program::DemoProgramTest> {
protected:
    // The main window's bar shows a key.
    static bool AKeyShown() {
        TEvMainWindow* w = Main();
        for (int i = 0; w && i <= TT2KWindow::kEnterPosition; ++i)
            if (!w->GetKeyText(i).empty()) return true;
        return false;
    }
    // By the diagnosis road to the injection ECU's diagnosis cell, on show.
    void ToTheEcusDiagnosis() {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Press(VK_DOWN);
    Press(VK_RETURN);
    ConnectTheDemoVehicle();
    CheckTheInjectionCircuit();
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().WaitFor("the ECU's diagnosis", [] { return UsualShown("Diagnostic du calculateur d'injection"); });
    }
};

// The injection ECU's first cell opens the ECU's session and reads its zone (a second of the
// simulated vehicle): Enter that leads to the cell shows the wait line within a fifth of a second,
// and the keys typed during it go nowhere only once it shows, each said.
TEST_F(StepWaitTest, TheEcusFirstReadShowsItsWaitLineBeforeDroppingAKey) {
    ToTheEcusDiagnosis();
    size_t debugBefore = 0;
    Display().Do("the debug so far", [&] { debugBefore = inst.Debug().size(); });
    Seen seen;
    PressAndSeeTheWait(VK_RETURN, seen,
                       [] { return !UsualShown("Diagnostic du calculateur d'injection") && MenuShown(); });
    Display().TypeText("ab");
    Display().Idle(2000);
    std::string debug;
    Display().Do("the debug of the step", [&] { debug = inst.Debug().substr(debugBefore); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ExpectTheWaitShownBeforeAnyDrop(seen, debug, 2);
}

// Enter on the ECU's diagnosis answers its cell: from then until the next screen shows, whether the
// program works with the vehicle or between two of its steps, the main window never shows a key
// it would not take, and from a fifth of a second after the key it says that the program works. A
// key pressed while the program is between steps, not busy, on the answered cell goes nowhere with
// its line in the debug trace.
TEST_F(StepWaitTest, AnAnsweredCellOffersNoKeyUntilTheNextScreenShows) {
    ToTheEcusDiagnosis();
    Display().Idle(600);
    size_t debugBefore = 0;
    uint64_t pressedAt = 0;
    Display().Do("the debug so far", [&] {
        debugBefore = inst.Debug().size();
        pressedAt = rt::NowMs();
    });
    Press(VK_RETURN);
    // What the screen showed at each moment the program let the technician see it.
    std::vector<std::string> lookedReady, saidNothing;
    int seenBetweenSteps = 0;
    bool pressedBetweenSteps = false;
    Display().WaitFor("the ECU's identification", [&] {
        TEvMainWindow* w = Main();
        if (screen::TopWindowAs<TFenetreParam>()) return true;
        if (!w || w->m_bWaitingForKey) return false;
        if (AKeyShown() && !w->IsVehicleWaitShown()) lookedReady.push_back(Display().ScreenText());
        if (rt::NowMs() - pressedAt > kShownWithinMs && w->GetHelpText().find("Veuillez patienter.") == std::string::npos)
            saidNothing.push_back(std::to_string(rt::NowMs() - pressedAt) + " ms after the key:\n" +
                                  Display().ScreenText());
        if (!rt::win::IsBusy()) {
            ++seenBetweenSteps;
            if (!pressedBetweenSteps) {
                pressedBetweenSteps = true;
                rt::win::PostKeyInput(VK_RETURN, '\r', true);
                rt::win::PostKeyInput(VK_RETURN, '\r', false);
            }
        }
        return false;
    });
    std::string debug;
    Display().Do("the debug of the step", [&] { debug = inst.Debug().substr(debugBefore); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    for (const std::string& screen : lookedReady)
        ADD_FAILURE() << "the answered cell showed keys it did not take:\n" << screen;
    for (const std::string& screen : saidNothing)
        ADD_FAILURE() << "the program worked without saying so, " << screen;
    EXPECT_GT(seenBetweenSteps, 0) << "the program was never seen between two steps";
    if (pressedBetweenSteps) {
        EXPECT_NE(debug.find("goes nowhere: the main window waits for no key"), std::string::npos) << debug;
    }
}

} // namespace
