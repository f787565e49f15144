// The progress bar, read from what it drew.
#include "base/CProgBar.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

using Item = HeadlessDisplay::DrawnItem;

// The progress colour of the screens, on which its white text reads.
constexpr TColor kBar(0, 128, 64);
constexpr TColor kBack(255, 255, 255);
constexpr TColor kTicks(0x808080);

// Gives each test a bar 200 wide and 20 high with its text shown. Tests change the bar, call
// Paint, and pick the drawn items by kind and colour. Item positions count from the left edge of
// the bar, not of the parent.
class ProgBarTest : public ScreenTest {
protected:
    void SetUp() override {
        // Windows does not paint a child of a hidden parent, so the parent has to be visible.
        parent.Attr.Style = WS_POPUP | WS_VISIBLE;
        parent.Attr.W = 400;
        parent.Attr.H = 100;
        ASSERT_TRUE(parent.Create());
        bar = new CProgBar(&parent, 215, 10, 10, 200, 20, kBack, 1);
        bar->SetShowText(1);
        ASSERT_TRUE(bar->Create());
        bar->SetBarColor(kBar);
    }
    // Invalidate marks the whole bar and UpdateWindow paints it at once, so the items are there to
    // read when this returns.
    std::vector<Item> Paint() {
        bar->Invalidate(true);
        bar->UpdateWindow();
        return Display().WindowItems(bar->GetHandle());
    }
    static std::vector<Item> Of(const std::vector<Item>& items, Item::Kind kind, TColor color) {
        std::vector<Item> out;
        for (const Item& i : items)
            if (i.kind == kind && i.color == color.GetValue()) out.push_back(i);
        return out;
    }

    TWindow parent{nullptr, "test"};
    CProgBar* bar = nullptr;
};

TEST_F(ProgBarTest, AnEmptyBarShowsZeroInTheBarColour) {
    std::vector<Item> items = Paint();
    EXPECT_TRUE(Of(items, Item::Fill, kBar).empty());
    auto texts = Of(items, Item::Text, kBar);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "0%");
    EXPECT_TRUE(Of(items, Item::Text, kBack).empty());
}

TEST_F(ProgBarTest, HalfABarSplitsItsTextBetweenTheTwoColours) {
    bar->SetPosition(50);
    std::vector<Item> items = Paint();
    auto fills = Of(items, Item::Fill, kBar);
    ASSERT_EQ(fills.size(), 1u);
    // Position 50 of 100 on a width of 200 puts the edge of the filling at 100.
    EXPECT_EQ(fills[0].rect.left, 0);
    EXPECT_EQ(fills[0].rect.right, 100);
    EXPECT_EQ(fills[0].rect.Height(), 20);
    auto overEmpty = Of(items, Item::Text, kBar);
    auto overFilled = Of(items, Item::Text, kBack);
    ASSERT_EQ(overEmpty.size(), 1u);
    ASSERT_EQ(overFilled.size(), 1u);
    EXPECT_EQ(overEmpty[0].text, "50%");
    // Equal margins make left and right add up to the width: a text from 85 to 115 gives 200.
    EXPECT_EQ(overEmpty[0].rect.left + overEmpty[0].rect.right, 200) << "centred";
    EXPECT_LT(overFilled[0].rect.left, 100);
    EXPECT_EQ(overFilled[0].rect.right, 100) << "the part over the filled bar ends with it";
}

TEST_F(ProgBarTest, AFullBarShowsItsTextOnlyInTheBackgroundColour) {
    bar->SetPosition(100);
    std::vector<Item> items = Paint();
    EXPECT_EQ(Of(items, Item::Fill, kBar).at(0).rect.right, 200);
    EXPECT_TRUE(Of(items, Item::Text, kBar).empty());
    EXPECT_EQ(Of(items, Item::Text, kBack).at(0).text, "100%");
}

TEST_F(ProgBarTest, TheValueText) {
    struct Case {
        int timeFormat;
        int range;
        int position;
        std::string text;
    } cases[] = {
        {1, 3600, 125, "02:05"}, {1, 3600, 0, "00:00"}, {1, 7200, 3599, "59:59"},
        {0, 100, 33, "33%"},      {0, 3, 1, "33%"},      {0, 0, 0, "0%"},
    };
    // With the time format, 125 seconds are 2 times 60 plus 5, shown as 02:05. Otherwise the text
    // is a percentage cut to a whole number, so 1 of 3 gives 33. A range of 0 must give 0% and not
    // divide by zero.
    for (const Case& c : cases) {
        bar->SetTimeFormat(c.timeFormat);
        bar->SetRange(c.range);
        // Going back to 0 first keeps the position of the previous case out of this one.
        bar->SetPosition(0);
        bar->SetPosition(c.position);
        std::vector<std::string> texts;
        for (const Item& i : Paint())
            if (i.kind == Item::Text) texts.push_back(i.text);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], c.text) << c.position << "/" << c.range;
    }
}

TEST_F(ProgBarTest, GraduationsDivideTheBar) {
    struct Case {
        int ticks;
        std::vector<int> xs;
    } cases[] = {{4, {50, 100, 150}}, {1, {}}, {0, {}}, {3, {67, 133}}};
    // Four parts of 200 put lines at 50, 100 and 150, with none at the ends. Three parts give 66.7
    // and 133.3, rounded to 67 and 133.
    for (const Case& c : cases) {
        bar->SetTicks(c.ticks);
        std::vector<int> xs;
        for (const Item& i : Of(Paint(), Item::Line, kTicks)) xs.push_back(i.rect.left);
        EXPECT_EQ(xs, c.xs) << c.ticks;
    }
}

TEST_F(ProgBarTest, PositionsOutsideTheRangeAndBackwardStepsChangeNothing) {
    bar->SetPosition(40);
    bar->SetPosition(101);
    bar->SetPosition(-1);
    EXPECT_EQ(bar->GetPosition(), 40);
    RECT update;
    // Painting empties the update region, so GetUpdateRect then tells whether the next step asked
    // for a repaint.
    Paint();
    bar->StepBy(-5, 0);
    EXPECT_EQ(bar->GetPosition(), 40);
    EXPECT_FALSE(GetUpdateRect(bar->GetHandle(), &update, FALSE));
    bar->StepBy(0, 1);
    EXPECT_EQ(bar->GetPosition(), 40);
    EXPECT_TRUE(GetUpdateRect(bar->GetHandle(), &update, FALSE)) << "a zero step repaints";
    // From 40, a step of 61 would reach 101. It is refused whole and not cut down to 100, while 60
    // lands exactly on the end.
    bar->StepBy(61, 0);
    EXPECT_EQ(bar->GetPosition(), 40);
    bar->StepBy(60, 0);
    EXPECT_EQ(bar->GetPosition(), 100);
}

TEST_F(ProgBarTest, TheBorderPenIsTheWidthHalvedAndDoubled) {
    EXPECT_EQ(bar->GetBorderWidth(), 0);
    // Halving drops the remainder: 3 becomes 1 and then 2, and the width of 1 used in the fixture
    // becomes 0.
    for (auto [width, pen] : {std::pair{3, 2}, {4, 4}, {0, 0}, {2, 2}}) {
        CProgBar other(&parent, 216, 0, 0, 50, 10, kBack, width);
        EXPECT_EQ(other.GetBorderWidth(), pen) << width;
    }
}

} // namespace
