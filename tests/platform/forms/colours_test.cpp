// Legible screens: every text the display draws reads on what it is drawn on (a contrast of at
// least 4.5 by the WCAG formula), and a colour that would not read keeps its hue.
#include "forms/globaldata.h"
#include "framework/contrast.h"
#include "framework/dc.h"
#include "framework/window.h"
#include "support/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace {

// Hue in degrees, and the spread between the strongest and weakest channel (0: a grey).
double Hue(TColor c) {
    double r = c.Red() / 255.0, g = c.Green() / 255.0, b = c.Blue() / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d == 0) return 0;
    double h = mx == r ? std::fmod((g - b) / d, 6) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    return std::fmod(h * 60 + 360, 360);
}
int Spread(TColor c) { return std::max({c.Red(), c.Green(), c.Blue()}) - std::min({c.Red(), c.Green(), c.Blue()}); }

// Every colour of the display's table (tags without a colour answer black) and the named
// colours that screens and trees ask for.
std::set<COLORREF> EveryColour() {
    std::set<COLORREF> all;
    CGDIDataServer* server = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    for (int tag = 0; tag < 64; ++tag)
        all.insert(server->getColor(tag));
    for (const TColor& c : {TColor::Black, TColor::White, TColor::Gray, TColor::LtGray, TColor::LtBlue, TColor::LtCyan,
                            TColor::LtGreen, TColor::LtMagenta, TColor::LtRed, TColor::LtYellow})
        all.insert(c.GetValue());
    return all;
}

TEST(Contrast, TheRatioFollowsTheWcagFormula) {
    struct Case {
        TColor a, b;
        double ratio;
    } cases[] = {
        {TColor::Black, TColor::White, 21.0},           {TColor::White, TColor::Black, 21.0},
        {TColor(0x777777), TColor::White, 4.48},        {TColor(236, 242, 250), TColor::White, 1.12},
        {TColor::LtGreen, TColor(255, 252, 224), 1.32}, {TColor::Gray, TColor::Gray, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrast::Ratio(c.a, c.b), c.ratio, 0.02);
}

TEST(Contrast, EveryTextColourReadsOnEveryBackgroundOfTheTableAndKeepsItsHue) {
    std::set<COLORREF> all = EveryColour();
    ASSERT_GT(all.size(), 15u);
    int moved = 0;
    for (COLORREF text : all)
        for (COLORREF back : all) {
            TColor shown = contrast::ReadableOn(TColor(text), TColor(back));
            SCOPED_TRACE(testing::Message() << std::hex << "text " << text << " on " << back << " drawn " << shown);
            EXPECT_GE(contrast::Ratio(shown, TColor(back)), contrast::kMinimumText);
            if (contrast::Ratio(TColor(text), TColor(back)) >= contrast::kMinimumText) {
                EXPECT_EQ(shown, TColor(text)) << "a readable colour is kept as it is";
                continue;
            }
            ++moved;
            // Darkened or lightened only: a colour keeps its hue while its channels still tell it.
            if (Spread(TColor(text)) > 40 && Spread(shown) > 40) {
                EXPECT_NEAR(Hue(shown), Hue(TColor(text)), 3.0);
            }
        }
    EXPECT_GT(moved, 0) << "the table holds pale colours that would not read";
}

TEST(Contrast, TheColoursTheScreensAskForTextAlreadyReadOnTheirOwnBackgrounds) {
    // The table's text colours (17 list text, 18 highlighted text, 30 text) on its backgrounds, and
    // white on the title band (12), the key bar (19) and the progress bar (13).
    CGDIDataServer* s = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    for (int text : {17, 18, 30})
        for (int back : {3, 4, 7, 14, 15, 16, 31, 32})
            EXPECT_GE(contrast::Ratio(s->getTColor(text), s->getTColor(back)), contrast::kMinimumText)
                << text << " on " << back;
    for (int back : {12, 13, 19})
        EXPECT_GE(contrast::Ratio(TColor::White, s->getTColor(back)), contrast::kMinimumText) << "white on " << back;
}

class Painted : public TWindow {
public:
    Painted() : TWindow(nullptr, "painted") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 400;
        Attr.H = 200;
    }
    void Paint(TDC& dc, bool, TRect&) override {
        if (paint) paint(dc);
    }
    std::function<void(TDC&)> paint;
};

class DrawnContrastTest : public ScreenTest {};

TEST_F(DrawnContrastTest, ATextIsDrawnReadableOnTheFillBelowItOrItsOpaqueBackground) {
    struct Case {
        const char* name;
        TColor back;
        TColor text;
        int mode;
    } cases[] = {
        {"pale text on white", TColor::White, TColor(236, 242, 250), TRANSPARENT},
        {"lime on pale yellow", TColor(255, 252, 224), TColor::LtGreen, TRANSPARENT},
        {"dark grey on dark blue", TColor(0, 72, 132), TColor(48, 52, 60), TRANSPARENT},
        {"opaque pale blue on white", TColor::White, TColor(208, 214, 222), OPAQUE},
        {"black on white stays", TColor::White, TColor::Black, TRANSPARENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted w;
        w.paint = [&](TDC& dc) {
            dc.FillRect(TRect(0, 0, 400, 200), TBrush(c.mode == OPAQUE ? TColor(0, 0, 0) : c.back));
            dc.SetBkMode(c.mode);
            dc.SetBkColor(c.back);
            dc.SetTextColor(c.text);
            dc.TextOut(10, 10, "Valeur");
        };
        ASSERT_TRUE(w.Create());
        w.UpdateWindow();
        bool seen = false;
        for (const auto& item : Display().WindowItems(w.GetHandle())) {
            if (item.kind != HeadlessDisplay::DrawnItem::Text) continue;
            seen = true;
            EXPECT_GE(contrast::Ratio(TColor(item.color), c.back), contrast::kMinimumText);
            EXPECT_EQ(TColor(item.color), contrast::ReadableOn(c.text, c.back));
        }
        EXPECT_TRUE(seen);
    }
}

} // namespace
