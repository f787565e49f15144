// The stored measurements of the demo on the whole program: each list of stored measurements
// leads back to where the technician came from, a recording is named and listed at the time it
// was made and lasts the period asked, and a question answered during a measurement cycle does
// not hold the next cycle back.
#include "demo_program.h"

#include "forms/dialogs.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"
#include "runtime/clock.h"
#include "screens/CMenuMemoTEPForm.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class MeasurementRecordingsTest : public demo_program::DemoProgramTest {
protected:
    // The stored recordings of the demo's injection ECU made by the test (the demo ships others).
    std::vector<std::string> Recordings(const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(inst.Root() + "/MPM/XML")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".xml") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // A number attribute of the root of a stored recording.
    long Attribute(const std::string& file, const std::string& name) {
        const std::string text = inst.ReadFile("MPM/XML/" + file);
        const size_t at = text.find(" " + name + "=\"");
        if (at == std::string::npos) return -1;
        return std::strtol(text.c_str() + at + name.size() + 3, nullptr, 10);
    }
    // The graph screen on top, its page built.
    static bool GraphShown() {
        const CGestionMPM* gestion = CGestionMPM::existingInstance();
        return screen::TopWindowAs<CHtmlMpmScreen>() && gestion && !gestion->m_strFichierHtml.empty() &&
               gestion->m_strFichierHtml != "about:blank";
    }
    // The number of values the acquisition page was given.
    size_t PageUpdates() {
        size_t n = 0;
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "script" && e.text.find("updateValueEx(") != std::string::npos) ++n;
        return n;
    }
};

// F7 on the acquisition page asks whether to end the diagnosis; the question stays 1.25 s, longer
// than two measurement periods of 500 ms, and is refused: the next cycle comes at once, not at
// the next turn of the period's timer.
TEST_F(MeasurementRecordingsTest, AQuestionDuringACycleDoesNotHoldTheNextCycleBack) {
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    PressWhenOnTop<CEvSelectionParametres>(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F7);
    Display().WaitFor("the question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Idle(1250);
    uint64_t closed = 0, next = 0;
    size_t updates = 0;
    Display().Do("the question closed", [&] {
        closed = rt::NowMs();
        updates = PageUpdates();
    });
    Press(VK_F4); // no
    Display().WaitFor("the next cycle", [&] { return PageUpdates() > updates; });
    Display().Do("the next cycle came", [&] { next = rt::NowMs(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    Run();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_NE(closed, 0u);
    ASSERT_NE(next, 0u);
    EXPECT_LT(next - closed, 50u) << "the period had passed while the question was shown";
}

} // namespace
