// The list cursor marks (shared, counted pictures) and the text drawn in a rectangle.
#include "forms/cursors.h"
#include "forms/drawtext.h"
#include "framework/window.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// A plain window that paints nothing itself, so the items found on it are those the tests draw.
class Canvas : public TWindow {
public:
    Canvas() : TWindow(nullptr, "canvas") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 400;
        Attr.H = 300;
    }
};

using Item = HeadlessDisplay::DrawnItem;

class FormsDrawingTest : public ScreenTest {
protected:
    void SetUp() override { ASSERT_TRUE(w.Create()); }
    // Keeps the items of one kind in the order the display holds them, which lets the tests tell
    // the first picture or line from the next.
    std::vector<Item> Items(Item::Kind kind) {
        std::vector<Item> out;
        for (auto& i : Display().WindowItems(w.GetHandle()))
            if (i.kind == kind) out.push_back(i);
        return out;
    }
    Canvas w;
};

TEST_F(FormsDrawingTest, CursorMarksAreSharedUntilTheLastUserGivesThemBack) {
    // The count of users belongs to the class and outlives a test, so each test must give back
    // what it takes for this to start at 0.
    ASSERT_EQ(CListBoxLeftCursorLoader::getUsers(), 0);
    CListBoxLeftCursorLoader* a = CListBoxLeftCursorLoader::getInstance();
    CListBoxLeftCursorLoader* b = CListBoxLeftCursorLoader::getInstance();
    CListBoxRightCursorLoader* r = CListBoxRightCursorLoader::getInstance();
    EXPECT_EQ(a, b);
    // Each getInstance call adds a user even when it returns the same object, so a and b need two
    // releases.
    EXPECT_EQ(CListBoxLeftCursorLoader::getUsers(), 2);
    EXPECT_GT(a->getWidth(), 0);
    EXPECT_GT(a->getHeight(), 0);
    EXPECT_EQ(r->getHeight(), a->getHeight());

    TClientDC dc(w.GetHandle());
    a->insertBitmap(dc, 20, 30);
    r->insertBitmap(dc, TPoint(200, 30), TPoint(0, 0));
    auto pictures = Items(Item::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].text, "curseur_gauche");
    EXPECT_EQ(pictures[0].rect.left, 20);
    EXPECT_EQ(pictures[0].rect.top, 30);
    EXPECT_EQ(pictures[0].rect.Width(), a->getWidth());
    EXPECT_EQ(pictures[1].text, "curseur_droit");
    EXPECT_EQ(pictures[1].rect.left, 200);

    // After the first release one user remains, and a must not be used once the second has brought
    // the count to 0.
    CListBoxLeftCursorLoader::releaseInstance();
    EXPECT_EQ(CListBoxLeftCursorLoader::getUsers(), 1);
    CListBoxLeftCursorLoader::releaseInstance();
    CListBoxLeftCursorLoader::releaseInstance(); // one too many changes nothing
    EXPECT_EQ(CListBoxLeftCursorLoader::getUsers(), 0);
    CListBoxRightCursorLoader::releaseInstance();
    EXPECT_EQ(CListBoxRightCursorLoader::getUsers(), 0);
}

TEST_F(FormsDrawingTest, TextInRectangleMeasuresWrapsAndFollowsTheLayoutWord) {
    // Font height 16: each character is 8 pixels wide.
    struct Case {
        const char* name;
        std::string text;
        uint16_t layout;
        int rtl;
        int height;     // measured
        int firstLeft;  // where the first line is drawn
        int firstTop;
    } cases[] = {
        {"wrapped at the width", "aaaa bbbb cccc", 0, 0, 32, 10, 20},
        {"right to left", "aaaa", 0, 1, 16, 110 - 32, 20},
        {"right aligned value", "aaaa", DT_WORDBREAK | DT_RIGHT, 0, 16, 110 - 32, 20},
        {"right aligned mirrored", "aaaa", DT_WORDBREAK | DT_RIGHT, 1, 16, 10, 20},
        {"single line centred", "aaaa bbbb cccc", DT_SINGLELINE | DT_VCENTER, 0, 16, 10, 20 + (60 - 16) / 2},
    };
    // Worked on the 100 pixel wide rectangle: the 14 characters of the first text take 112 pixels,
    // so they wrap into two lines of 16, a height of 32. The text aaaa takes 32 pixels, so aligned
    // right it starts at 110 - 32 = 78. Right to left reading swaps the sides, which brings the
    // right aligned text back to 10. The centred line starts at 20 + (60 - 16) / 2 = 42.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TClientDC dc(w.GetHandle());
        dc.SelectObject(TFont("Sans", 16));
        TRect rect(10, 20, 110, 80);
        int height = -1, state = -1;
        // With 1 as the fourth argument the text is only measured, and the height comes back both
        // as the result and through the height argument. With 0, below, it is drawn.
        EXPECT_EQ(DrawTextInRect(dc, c.text, rect, 1, c.layout, height, state, c.rtl), c.height);
        EXPECT_EQ(height, c.height);
        EXPECT_TRUE(Items(Item::Text).empty()) << "measuring draws nothing";
        DrawTextInRect(dc, c.text, rect, 0, c.layout, height, state, c.rtl);
        auto texts = Items(Item::Text);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].rect.left, c.firstLeft);
        EXPECT_EQ(texts[0].rect.top, c.firstTop);
        // Covers the whole client area so that the text of this case is gone from the display's
        // items before the next case checks that measuring draws nothing.
        dc.FillRect(w.GetClientRect(), TBrush(TColor::White));
    }
}

} // namespace
