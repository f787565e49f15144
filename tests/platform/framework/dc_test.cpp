// Device contexts: text layout with the fixed metrics, clipping, off-screen drawing, bitmaps.
#include "framework/dc.h"
#include "framework/window.h"
#include "runtime/text.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// Paints what the test asks.
class Canvas : public TWindow {
public:
    Canvas() : TWindow(nullptr, "canvas") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 400;
        Attr.H = 300;
    }
    void Paint(TDC& dc, bool, TRect&) override {
        if (m_Paint) m_Paint(dc);
    }
    // Called at each paint, if set. A test sets it before Create so that the first paint already
    // uses it.
    std::function<void(TDC&)> m_Paint;
};

class DcTest : public ScreenTest {
protected:
    // Keeps the order in which the display lists the items, which lets the tests index the texts
    // and join them back together.
    std::vector<HeadlessDisplay::DrawnItem> Texts(HWND h) {
        std::vector<HeadlessDisplay::DrawnItem> out;
        for (auto& i : Display().WindowItems(h))
            if (i.kind == HeadlessDisplay::DrawnItem::Text) out.push_back(i);
        return out;
    }
};

TEST_F(DcTest, DrawTextLaysOutWithTheFixedMetrics) {
    // Font height 16: each character is 8 pixels wide.
    struct Case {
        const char* name;
        std::string text;
        UINT format;
        TRect rect;
        // The number of lines times 16. The broken word fits 5 characters in 40 pixels: two lines
        // of a, then b, so 48. The path fits 8 in 64 pixels: "in", "/x/abcde", "fgh.pdf.", again
        // 48.
        int height;
        // The right edge follows the widest line. For the word wrap, 60 pixels hold 7 characters:
        // "aaa bbb" takes 56, so the edge is 10 + 56 = 66. In a single line the line break counts
        // as a character, 3 x 8 = 24, and a prefix ampersand takes no width unless DT_NOPREFIX is
        // given.
        TRect measured;
    } cases[] = {
        {"one line", "abc", DT_LEFT, TRect(0, 0, 100, 50), 16, TRect(0, 0, 24, 16)},
        {"lines", "ab\ncdef", DT_LEFT, TRect(0, 0, 100, 50), 32, TRect(0, 0, 32, 32)},
        {"word wrap", "aaa bbb ccc", DT_WORDBREAK, TRect(10, 0, 70, 50), 32, TRect(10, 0, 66, 32)},
        {"long word alone", "aaaaaaaaaa b", DT_WORDBREAK, TRect(0, 0, 40, 50), 32, TRect(0, 0, 80, 32)},
        {"long word broken", "aaaaaaaaaa b", DT_WORDBREAK | DT_EDITCONTROL, TRect(0, 0, 40, 50), 48,
         TRect(0, 0, 40, 48)},
        {"path broken", "in /x/abcdefgh.pdf.", DT_WORDBREAK | DT_EDITCONTROL, TRect(0, 0, 64, 50), 48,
         TRect(0, 0, 64, 48)},
        {"single line", "a\nb", DT_SINGLELINE, TRect(0, 0, 100, 50), 16, TRect(0, 0, 24, 16)},
        {"prefix", "&Fichier", DT_LEFT, TRect(0, 0, 100, 50), 16, TRect(0, 0, 56, 16)},
        {"no prefix", "&Fichier", DT_NOPREFIX, TRect(0, 0, 100, 50), 16, TRect(0, 0, 64, 16)},
    };
    Canvas w;
    ASSERT_TRUE(w.Create());
    TClientDC dc(w.GetHandle());
    for (Case& c : cases) {
        // DT_CALCRECT writes the measured size into the rectangle, hence a copy for each case.
        TRect r = c.rect;
        EXPECT_EQ(dc.DrawText(c.text, -1, r, c.format | DT_CALCRECT), c.height) << c.name;
        EXPECT_EQ(r, c.measured) << c.name;
        // Without DT_CALCRECT the same height comes back, but the caller's rectangle must stay as
        // it was.
        TRect unchanged = c.rect;
        EXPECT_EQ(dc.DrawText(c.text, -1, unchanged, c.format), c.height) << c.name;
        EXPECT_EQ(unchanged, c.rect) << c.name;
    }
}

// A word too wide for its line, cut as an edit control cuts it, is cut between two characters: a
// letter the program kept for the display (a name in any script) stays whole on its line.
TEST_F(DcTest, AWordCutAsAnEditControlCutsItKeepsEachKeptLetterWhole) {
    const std::string letter = rt::Utf8ToCp1252Kept("\xD0\x96");
    const std::string word = "a" + letter + letter + letter + "b";
    Canvas w;
    w.m_Paint = [&word, &letter](TDC& dc) {
        dc.SetBkMode(TRANSPARENT);
        // Two kept letters and a half wide (the headless display measures bytes): the first line
        // cut where the bytes run out would end inside the third one.
        TRect r(0, 0, static_cast<int>(letter.size()) * 8 * 5 / 2, 200);
        dc.DrawText(word, -1, r, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    };
    ASSERT_TRUE(w.Create());
    // The paint happens while messages are handled, so there is nothing to look at before this.
    RunFor(10);
    std::string joined;
    for (const auto& t : Texts(w.GetHandle())) {
        // A letter cut in two would no longer convert and would show as a question mark. Joining
        // the lines then proves that no byte was lost or repeated at the cuts.
        EXPECT_EQ(rt::Cp1252ToUtf8(t.text).find('?'), std::string::npos) << t.text;
        joined += t.text;
    }
    EXPECT_EQ(joined, word);
}

TEST_F(DcTest, DrawTextAlignsAndPaintsOnlyInsideTheClip) {
    Canvas w;
    w.m_Paint = [](TDC& dc) {
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText("centre", -1, TRect(0, 0, 200, 40), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.DrawText("droite", -1, TRect(0, 50, 200, 90), DT_RIGHT);
        // The clip is narrowed only after the first two texts, since "droite" starts at 152,
        // beyond its right edge of 100. The text at 300 lies wholly outside and must leave no
        // item.
        dc.IntersectClipRect(TRect(0, 0, 100, 100));
        dc.TextOut(300, 10, "outside");
    };
    ASSERT_TRUE(w.Create());
    RunFor(10);
    auto texts = Texts(w.GetHandle());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "centre");
    // Six characters take 48 pixels: centred, (200 - 48) / 2 = 76 across and (40 - 16) / 2 = 12
    // down; aligned right, 200 - 48 = 152.
    EXPECT_EQ(texts[0].rect.left, 76);
    EXPECT_EQ(texts[0].rect.top, 12);
    EXPECT_EQ(texts[1].text, "droite");
    EXPECT_EQ(texts[1].rect.left, 152);
}

TEST_F(DcTest, WhatIsPaintedOverIsForgottenAndRepaintingReplacesTheScreen) {
    Canvas w;
    std::string text = "premier";
    w.m_Paint = [&](TDC& dc) { dc.TextOut(10, 10, text); };
    ASSERT_TRUE(w.Create());
    RunFor(10);
    text = "second";
    // The paint function holds the string by reference, so the repaint draws the new text, and the
    // old one must not remain among the window's items.
    w.Invalidate(true);
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()), std::vector<std::string>{"second"});
    EXPECT_NE(ScreenText().find("[Canvas \"canvas\"]\n  second\n"), std::string::npos) << ScreenText();
}

TEST_F(DcTest, MemoryDrawingIsCopiedOntoTheWindow) {
    Canvas w;
    w.m_Paint = [](TDC& dc) {
        TMemoryDC mem(dc);
        TBitmap bitmap(dc, 100, 40);
        mem.SelectObject(bitmap);
        mem.FillRect(TRect(0, 0, 100, 40), TBrush(TColor::LtGray));
        mem.TextOut(5, 5, "hors écran");
        dc.BitBlt(TRect(50, 60, 150, 100), mem, TPoint(0, 0));
        // The bitmap is declared after the memory context and so is destroyed before it; it has to
        // be deselected first.
        mem.RestoreBitmap();
    };
    ASSERT_TRUE(w.Create());
    RunFor(10);
    auto texts = Texts(w.GetHandle());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "hors écran");
    // The text at (5, 5) in the bitmap moves with the copy to (50, 60), giving (55, 65).
    EXPECT_EQ(texts[0].rect.left, 55);
    EXPECT_EQ(texts[0].rect.top, 65);
}

TEST_F(DcTest, SaveAndRestoreGiveBackTheDrawingState) {
    Canvas w;
    ASSERT_TRUE(w.Create());
    TClientDC dc(w.GetHandle());
    dc.SetTextColor(TColor::LtRed);
    int saved = dc.SaveDC();
    dc.SetTextColor(TColor::LtBlue);
    // Both the colour and the clip change after SaveDC, so the restore has to bring back the two
    // together.
    dc.IntersectClipRect(TRect(0, 0, 10, 10));
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetTextColor(), TColor::LtRed);
    TRect clip;
    dc.GetClipBox(clip);
    EXPECT_EQ(clip, w.GetClientRect());
}

TEST(Color, IsAWindowsColourValue) {
    // Red is the lowest byte and blue the third: 192 is 0xC0, so pure blue gives 0xC00000. Read
    // the other way, 0x123456 has 0x12 as its blue.
    EXPECT_EQ(TColor(0, 0, 192).GetValue(), 0xC00000u);
    EXPECT_EQ(TColor(0, 180, 180).GetValue(), 0xB4B400u);
    EXPECT_EQ(TColor(192, 192, 0).GetValue(), 0x00C0C0u);
    EXPECT_EQ(TColor::LtRed, TColor(255, 0, 0));
    EXPECT_EQ(TColor::Gray.Red(), 128);
    EXPECT_EQ(TColor(0x123456).Blue(), 0x12);
}

} // namespace
