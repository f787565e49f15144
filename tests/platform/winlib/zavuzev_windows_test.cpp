// The system-diagnosis windows of the window library.
#include "forms/globaldata.h"
#include "support/screen.h"
#include "winlib/textwindow.h"
#include "winlib/zavuzev.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own 800 by 600 main window, created before the test body runs, as parent of
// the windows under test.
class ZavuzevWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
    }
    TWindow main{nullptr, "main"};
};

// A positive time-out gives ten steps per unit. Otherwise a positive nominal time counts the same
// way, and with neither the bar has 1200 steps: 45 and 2 give 20, 3 and -1 give 30.
TEST_F(ZavuzevWindowsTest, TheWaitBarRunsOverItsTimeOut) {
    struct Case {
        int nominal;
        int timeout;
        int steps;
    } cases[] = {{45, 2, 20}, {3, -1, 30}, {-1, -1, 1200}, {0, 0, 1200}, {10, 120, 1200}};
    for (const Case& c : cases) {
        TAttenteWindow w(&main, "", "", "", "", c.nominal, c.timeout);
        EXPECT_EQ(w.GetTotalSteps(), c.steps) << c.nominal << " " << c.timeout;
        w.UpdateBarreProgression(c.steps - 1, 0);
        EXPECT_FALSE(w.IsTimeout());
        // Zero and negative advances must leave the count alone. With 20 steps the bar stands at
        // 19 here and one more step ends it; were -3 subtracted, it would stop at 17.
        w.UpdateBarreProgression(0, 0);
        w.UpdateBarreProgression(-3, 0);
        EXPECT_FALSE(w.IsTimeout());
        w.UpdateBarreProgression(1, 0);
        EXPECT_TRUE(w.IsTimeout());
    }
    TAttenteWindow ended(&main, "", "", "", "", 45, 120);
    // With 1 as second argument the wait is over, so the bar fills at once although only one step
    // of 1200 was added.
    ended.UpdateBarreProgression(1, 1);
    EXPECT_EQ(ended.GetSteps(), ended.GetTotalSteps()) << "the end fills the bar";
}

TEST_F(ZavuzevWindowsTest, TheWaitShowsItsTextsAndItsBar) {
    TAttenteWindow w(&main, "Titre", "", "@TRecherche", "Patientez", 1, 2);
    w.Create();
    w.ShowWindow(SW_SHOW);
    // A time-out of 2 gives 20 steps, so 10 steps fill half the bar.
    w.UpdateBarreProgression(10, 0);
    w.UpdateWindow();
    auto texts = Display().WindowTexts(w.GetHandle());
    EXPECT_EQ(texts, (std::vector<std::string>{"Titre", "Recherche", "Patientez"}));
    int half = 0, whole = 0;
    for (const auto& item : Display().WindowItems(w.GetHandle())) {
        if (item.kind != HeadlessDisplay::DrawnItem::Fill) continue;
        if (item.color == ZORVANE_GlobalExternalData::gObj()->getDataServer()->getColor(13)) half = item.rect.Width();
        if (item.color == TColor(255, 255, 255).GetValue() && item.rect.Height() == 20) whole = item.rect.Width();
    }
    // A bar that was not drawn would leave both widths at 0 and pass the comparison below.
    EXPECT_GT(whole, 0);
    EXPECT_EQ(half, whole / 2);
}

TEST_F(ZavuzevWindowsTest, ListsMoveTheirSelectionWithinTheLines) {
    TSymptomeWindow w(&main, "", "", {"a", "b", "c"}, 1, "Choisissez");
    EXPECT_EQ(w.GetItemChoisi(), 1);
    w.Create();
    w.ShowWindow(SW_SHOW);
    for (UINT k : {VK_DOWN, VK_DOWN, VK_DOWN}) Press(k);
    RunFor(10);
    EXPECT_EQ(w.GetItemChoisi(), 2);
    for (UINT k : {VK_UP, VK_UP, VK_UP}) Press(k);
    RunFor(10);
    EXPECT_EQ(w.GetItemChoisi(), 0);
    TSymptomeWindow outside(&main, "", "", {"a"}, 5, "");
    EXPECT_EQ(outside.GetItemChoisi(), 0);
    // With no lines the index still reads 0, so a caller must not take it as proof that a line
    // exists.
    TSymptomeWindow empty(&main, "", "", {}, -1, "");
    EXPECT_EQ(empty.GetItemChoisi(), 0);
    empty.FlecheBasseDownEvent(1);
    EXPECT_EQ(empty.GetItemChoisi(), 0);
}

// The numbers may be fewer than the families: the first name gets its 12, the second stands alone.
TEST_F(ZavuzevWindowsTest, FamiliesShowTheirElementaryFaults) {
    TFamilleTrouveeWindow w(&main, "", "", {"Injection", "Allumage"}, {12}, "Familles", "Fin");
    w.Create();
    w.ShowWindow(SW_SHOW);
    w.UpdateWindow();
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Familles", "Injection  (12)", "Allumage", "Fin"}));
}

TEST_F(ZavuzevWindowsTest, TheListFormOfTheTextWindowShowsItsLines) {
    TIArrayAsVector<std::string> lines(4, 0, 4);
    lines.Add(new std::string("Première"));
    lines.Add(new std::string("@TSeconde"));
    TStandardTextWindow w(&main, "Titre", "", "", lines, "Fin", "");
    w.Create();
    w.ShowWindow(SW_SHOW);
    w.UpdateWindow();
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Titre", "Première", "Seconde", "Fin"}));
    // The array's bounds of 4, 0 and 4 add no blank lines; only the two added strings count.
    EXPECT_EQ(w.GetLines().size(), 2u);
}

} // namespace
