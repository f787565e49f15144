// The text zone of the main window, read from the headless drawing records.
#include "forms/globaldata.h"
#include "screens/TEvText.h"
#include "support/screen.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct Line {
    std::string text;
    int large = 0;
    TColor colour = TColor::Black;
};

TFormatSheet Sheet(const std::vector<Line>& lines) {
    TFormatSheet s;
    for (const Line& l : lines) {
        s.Lines.Add(l.text);
        s.AddFormat(1, 0, l.large, 0, l.colour);
    }
    return s;
}

// Ten lines of 20 pixels (large font) in a zone whose inner height is 160: 40 pixels too tall.
std::vector<Line> TenLargeLines() {
    std::vector<Line> lines;
    for (int i = 1; i <= 10; ++i)
        lines.push_back({"Ligne " + std::to_string(i) + (i < 10 ? "\n" : ""), 1});
    return lines;
}

class TextZoneTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
        zone = new TEvText(&main, 219, 0, 0, 400, 176);
        ASSERT_TRUE(zone->Create());
        zone->ShowWindow(SW_SHOW);
    }
    void Paint() {
        zone->Invalidate(true);
        zone->UpdateWindow();
    }
    // The drawn text items of the zone, by their text (without line ends).
    std::optional<HeadlessDisplay::DrawnItem> Drawn(const std::string& text) {
        for (const auto& i : Display().WindowItems(zone->GetHandle()))
            if (i.kind == HeadlessDisplay::DrawnItem::Text && i.text == text) return i;
        return std::nullopt;
    }
    std::pair<int, int> Range() {
        int lo = -1, hi = -1;
        GetScrollRange(zone->GetHandle(), SB_VERT, &lo, &hi);
        return {lo, hi};
    }
    void Scroll(UINT code) { zone->SendMessageA(WM_VSCROLL, code, 0); }

    TWindow main{nullptr, "main"};
    TEvText* zone = nullptr;
};

TEST_F(TextZoneTest, ATextThatFitsIsCentredWithoutScrollBar) {
    zone->SetText(Sheet({{"Premier\n"}, {"Second"}}), 1);
    Paint();
    EXPECT_EQ(zone->m_bScrollable, 0);
    EXPECT_EQ(Range(), std::make_pair(0, 0));
    EXPECT_EQ(zone->GetClientRect().Width(), 400);
    const auto first = Drawn("Premier");
    const auto second = Drawn("Second");
    ASSERT_TRUE(first && second);
    // Inner rectangle 8..168 (160 high), text 32 high: top at 8 + 64.
    EXPECT_EQ(first->rect.top, 72);
    EXPECT_EQ(second->rect.top, 88);
    EXPECT_EQ(first->rect.left, 8);

    // A single line is also centred horizontally.
    zone->SetText(Sheet({{"Seul"}}), 1);
    Paint();
    const auto single = Drawn("Seul");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->rect.left + single->rect.right, 400);
}

TEST_F(TextZoneTest, ATallTextScrollsByItsAverageLine) {
    zone->SetText(Sheet(TenLargeLines()), 1);
    EXPECT_EQ(zone->m_bScrollable, 1);
    EXPECT_EQ(zone->m_iLineStep, 20);
    EXPECT_EQ(Range(), std::make_pair(1, 5));
    EXPECT_EQ(GetScrollPos(zone->GetHandle(), SB_VERT), 1);
    EXPECT_EQ(zone->m_iScrollOffset, 0);
    EXPECT_EQ(zone->GetClientRect().Width(), 400 - GetSystemMetrics(SM_CXVSCROLL));
    Paint();
    ASSERT_TRUE(Drawn("Ligne 1"));
    EXPECT_EQ(Drawn("Ligne 1")->rect.top, 8);

    struct Step {
        UINT code;
        int pos;
        int offset;
    } steps[] = {
        {SB_LINEUP, 1, 0},    // up at the top changes nothing
        {SB_LINEDOWN, 2, 20}, // one line down
        {SB_PAGEDOWN, 2, 20}, // page and thumb change nothing
        {SB_THUMBPOSITION, 2, 20}, {SB_LINEDOWN, 3, 40}, {SB_LINEDOWN, 4, 60},
        {SB_LINEDOWN, 5, 80},      {SB_LINEDOWN, 5, 80}, // down at the maximum changes nothing
        {SB_LINEUP, 4, 60},
    };
    for (const Step& s : steps) {
        Scroll(s.code);
        EXPECT_EQ(GetScrollPos(zone->GetHandle(), SB_VERT), s.pos) << s.code;
        EXPECT_EQ(zone->m_iScrollOffset, s.offset) << s.code;
    }
    Paint();
    ASSERT_TRUE(Drawn("Ligne 10"));
    EXPECT_EQ(Drawn("Ligne 10")->rect.top, 8 + 9 * 20 - 60);
    EXPECT_TRUE(zone->IsWindowVisible());
}

TEST_F(TextZoneTest, ANewTextWithoutLinesLeavesTheOldOneAndAFittingTextRemovesTheBar) {
    zone->SetText(Sheet(TenLargeLines()), 1);
    Scroll(SB_LINEDOWN);
    zone->SetText(TFormatSheet(), 1);
    EXPECT_EQ(zone->GetSheet().Lines.GetItemsInContainer(), 10);
    EXPECT_EQ(zone->m_iScrollOffset, 20);

    zone->SetText(Sheet({{"Court"}}), 1);
    EXPECT_EQ(zone->m_bScrollable, 0);
    EXPECT_EQ(zone->m_iScrollOffset, 0);
    EXPECT_EQ(Range(), std::make_pair(0, 0));
}

TEST_F(TextZoneTest, ColoursOfLines) {
    const TColor ink = ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(30);
    ASSERT_NE(ink.GetValue(), 0u);
    zone->SetText(Sheet({{"Noir\n", 0, TColor(0, 0, 0)}, {"Rouge", 0, TColor(200, 0, 0)}}), 1);
    Paint();
    ASSERT_TRUE(Drawn("Noir") && Drawn("Rouge"));
    EXPECT_EQ(Drawn("Noir")->color, ink.GetValue());
    EXPECT_EQ(Drawn("Rouge")->color, TColor(200, 0, 0).GetValue());
}

TEST_F(TextZoneTest, AZoneThatGrowsIsDrawnWhole) {
    zone->SetText(Sheet({{"Haut\n"}, {"Bas"}}), 1);
    Paint();
    zone->MoveWindow(0, 0, 400, 400);
    zone->SetText(Sheet({{"Haut\n"}, {"Bas"}}), 1);
    Paint();
    const auto low = Drawn("Bas");
    ASSERT_TRUE(low);
    // Inner height 384, text 32: "Bas" at 8 + 176 + 16, outside the first bitmap's 176 pixels.
    EXPECT_EQ(low->rect.top, 200);
}

TEST_F(TextZoneTest, LinesWrapIntoTheZoneAndLineFormatsHoldNoFlag) {
    // 16-pixel font: 8 pixels a character; 384 inner pixels hold 48 characters.
    std::string longLine;
    for (int i = 0; i < 12; ++i)
        longLine += (i ? " mot" : "mot") + std::to_string(i % 10) + "xx";
    zone->SetText(Sheet({{longLine + "\n"}, {"Fin"}}), 1);
    Paint();
    ASSERT_TRUE(Drawn("Fin"));
    // The first line wraps onto two lines: "Fin" is the third line of a 48-pixel text.
    EXPECT_EQ(Drawn("Fin")->rect.top, 8 + (160 - 48) / 2 + 32);
    int large = 1, italic = 1, bold = 1;
    zone->GetLineFormat(large, italic, bold, 0);
    EXPECT_EQ(large + italic + bold, 0);
}

} // namespace
