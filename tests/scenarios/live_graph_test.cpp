// The live page of a measurement graph on the whole program: while the technician records the
// engine speed and the coolant temperature of the demo's injection ECU, the page that the window
// shows has a value and a curve for each, and every cycle pushes each parameter's value, as the
// vehicle gives it, into that page.
#include "demo_program.h"

#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class LiveGraphTest : public demo_program::DemoProgramTest {};

// The values of the demo's simulation file, one per cycle in turn.
const std::vector<std::string> kRegime = {"780", "812", "1450", "2230", "3100", "2400", "950"};
const std::vector<std::string> kTempEau = {"82.5", "84", "86.5", "88", "89.5", "90"};

TEST_F(LiveGraphTest, TheRecordingPushesEachCyclesValuesIntoTheLivePageThatDrawsThem) {
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    for (int i = 0; i < 4; ++i)
        Press(VK_DOWN);
    Press(VK_RETURN); // the coolant temperature
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F2);
    Display().WaitFor("a few samples", [] { return CGestionMPM::getInstance()->m_lNbEchantillons >= 6; });
    HWND live = nullptr;
    std::string livePage, liveFile;
    long samples = 0;
    std::vector<HeadlessDisplay::HtmlEvent> events;
    Display().Do("read the live page", [&] {
        auto* window = screen::TopWindowAs<TFenetreParamHtml>();
        if (!window) return;
        live = window->GetHandle();
        samples = CGestionMPM::getInstance()->m_lNbEchantillons;
        events = Display().HtmlEvents();
        liveFile = CGestionMPM::getInstance()->getPathFileName(5, ".htm");
        livePage = inst.ReadFile("MPM/HTML/" + liveFile.substr(liveFile.rfind('\\') + 1));
    });
    WhenOnTop<CHtmlMpmScreen>([](CHtmlMpmScreen&) {});
    Press(VK_F7);
    AnswerBox(VK_F4); // not stored
    PressWhenOnTop<TEvMemoMPM>(VK_F1);
    SeeAndPress("Fin de l'enregistrement des paramètres", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_NE(live, nullptr);

    // The page shown is the live page, with a value cell, a curve and the script that feeds them.
    for (const char* part : {"id=\"valeur-0\"", "id=\"valeur-1\"", "id=\"courbe-0\"", "id=\"courbe-1\"",
                             "function updateValueEx(index, text)"})
        EXPECT_NE(livePage.find(part), std::string::npos) << part << "\n" << livePage;

    // On the window's view: the blank page, the live page, then only the values, every cycle
    // both parameters in order, each the vehicle's next value.
    std::vector<std::string> what;
    for (const auto& e : events)
        if (e.host == live) what.push_back(e.what == "script" ? e.what : e.what + " " + e.text);
    ASSERT_GE(what.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(what.begin(), what.begin() + 3),
              (std::vector<std::string>{"open about:blank", "open " + liveFile, "reload "}));
    std::vector<std::string> scripts;
    for (const auto& e : events)
        if (e.host == live && e.what == "script") scripts.push_back(e.text);
    EXPECT_EQ(what.size(), 3 + scripts.size());
    ASSERT_GE(scripts.size(), static_cast<size_t>(2 * samples));
    for (size_t i = 0; i < scripts.size(); ++i) {
        const auto& values = i % 2 ? kTempEau : kRegime;
        const std::string expected =
            "javascript: updateValueEx('" + std::to_string(i % 2) + "', '" + values[(i / 2) % values.size()] + "');";
        ASSERT_EQ(scripts[i], expected) << "script " << i;
    }
}

} // namespace
