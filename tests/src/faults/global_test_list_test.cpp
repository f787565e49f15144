/*
 * Checks the list of global-test families and the screen base that holds such a list. The list is
 * drawn straight onto a bare window, and the tests read back the texts, fills and lines that the
 * headless display recorded for it. The screen base is driven through small concrete subclasses by
 * key presses and mouse messages, and its results are read from the screen and from the status
 * object given to it. Selection has to be enabled on a screen before arrows and clicks change the
 * chosen family.
 */
#include "faults/CGlobalTestList.h"
#include "faults/CTestGlobalBase.h"

#include "base/CProgBar.h"
#include "cards/GlobalTestAnswers.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/scrollbar.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "src/faults/global_test_support.h"
#include "support/screen.h"
#include "win/key_rule.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The colours expected for a greyed family without a picture: the frame lines in the darker grey,
// the square in the lighter one.
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kLightGrey = 0xC0C0C0;
// Grey text, darkened by the display as far as it must to read on its background.
bool GreyText(uint32_t c) {
    // The three colour bytes must be equal and lie between 0x50 and 0x80. So 0x606060 passes,
    // while black and the light grey 0xC0C0C0 do not.
    const uint32_t r = c & 0xFF;
    return r == ((c >> 8) & 0xFF) && r == ((c >> 16) & 0xFF) && r >= 0x50 && r <= 0x80;
}

// A window to draw a list on.
class Host : public TWindow {
public:
    Host() : TWindow(nullptr, "host") {
        Attr.Style = WS_POPUP;
        Attr.W = 640;
        Attr.H = 480;
    }
};

// A concrete global-test screen that counts the reactions to its keys.
class Screen : public CTestGlobalBase {
public:
    using CTestGlobalBase::CTestGlobalBase;
    // The overrides down to pushLectZI do no real work: they report success, and the two push
    // functions also count their calls, so a test can tell that a key reached its handler exactly
    // once.
    void initKeys() override {}
    int loadItems() override { return 1; }
    int updateItem(int) override { return 1; }
    int pushPrint() override { return ++prints, 1; }
    int pushLectZI() override { return ++rereads, 1; }
    bool Find(TEventInfo& info) override {
        // The two mouse messages are sent to the base class handlers; whatever the table does not
        // hold goes on to the window class below.
        static const TResponseTableEntry table[] = {
            OnLButtonUp<&CTestGlobalBase::EvLButtonUp>(),
            OnLButtonDblClk<&CTestGlobalBase::EvLButtonDblClk>(),
        };
        return SearchTable(table, info) || TT2KWindow::Find(info);
    }
    int prints = 0;
    int rereads = 0;
};

// The same screen with the mouse's table that the program's screens have.
class MouseScreen : public Screen {
public:
    using Screen::Screen;
    bool Find(TEventInfo& info) override { return FindWithMouse(info); }
};

class GlobalTestListTest : public ScreenTest {
protected:
    void SetUp() override {
        host.Create();
        host.ShowWindow(SW_SHOW);
    }
    std::vector<std::string> Texts() { return Display().WindowTexts(host.GetHandle()); }
    bool Shows(const std::string& text) {
        // The whole text has to match, so a label that was cut or joined with another would not
        // count as shown.
        auto texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The height of each line of the families, measured in a tall zone.
    std::vector<int> Heights(SetOfResultatsTestGlobal& set) {
        // Measuring uses a window of its own, since building a list also draws it. On the shared
        // host those texts would be found by the checks that follow.
        Host other;
        other.Create();
        TClientDC dc(other.GetHandle());
        // The zone is 4000 high so that the families have room to be laid out, whatever the size
        // of the window.
        CGlobalTestList list(dc, TRect(0, 0, 600, 4000), &set);
        std::vector<int> heights;
        for (int i = 0; i < list.getLineCount(); ++i)
            heights.push_back(list.getLineHeight(i));
        return heights;
    }
    Host host;
};

TEST_F(GlobalTestListTest, NoFamilyListed) {
    SetOfResultatsTestGlobal set;
    set.Add(gt::Family("INJ", "", 0));
    set.Add(gt::Family("ABS", "", 0));
    TClientDC dc(host.GetHandle());
    // The zone does not start at the window's corner, so a fill placed at 0,0 by mistake would not
    // pass the comparison of its four sides.
    const TRect zone(10, 20, 400, 300);
    CGlobalTestList list(dc, zone, &set);
    EXPECT_EQ(list.getLineCount(), 0);
    const uint32_t background = ZORVANE_GlobalExternalData::gObj()->getDataServer()->getColor(15);
    bool filled = false;
    for (const auto& item : Display().WindowItems(host.GetHandle())) {
        // With no family listed not a single text may be drawn, but the zone still has to be
        // filled with the background colour.
        EXPECT_NE(item.kind, HeadlessDisplay::DrawnItem::Text);
        if (item.kind == HeadlessDisplay::DrawnItem::Fill && item.color == background && item.rect.left == zone.left &&
            item.rect.top == zone.top && item.rect.right == zone.right && item.rect.bottom == zone.bottom)
            filled = true;
    }
    EXPECT_TRUE(filled);
    // Choosing and moving on an empty list must change nothing: the highlighted family stays -1
    // and the first visible line stays 0.
    list.selectFamily(dc, 0);
    EXPECT_EQ(list.getHighlightedFamily(), -1);
    list.moveUp(dc);
    list.moveDown(dc);
    list.selectLast(dc);
    EXPECT_EQ(list.getHighlightedFamily(), -1);
    EXPECT_EQ(list.getFirstVisibleLine(), 0);
}

TEST_F(GlobalTestListTest, LineAsTallAsTheSpaceLeftIsNotDrawn) {
    SetOfResultatsTestGlobal set;
    set.Add(gt::Family("INJ", "Injection"));
    set.Add(gt::Family("ABS", "Freinage"));
    set.Add(gt::Family("BSI", "Boitier"));
    const std::vector<int> h = Heights(set);
    TClientDC dc(host.GetHandle());
    {
        // After the first line exactly h[1] is left for the second one, and that is not enough: a
        // line must be lower than the space left to be drawn. One pixel more in the next block and
        // it appears.
        CGlobalTestList list(dc, TRect(0, 0, 600, h[0] + h[1]), &set);
        EXPECT_TRUE(Shows("Injection"));
        EXPECT_FALSE(Shows("Freinage"));
        EXPECT_FALSE(Shows("Boitier"));
    }
    {
        CGlobalTestList list(dc, TRect(0, 0, 600, h[0] + h[1] + 1), &set);
        EXPECT_TRUE(Shows("Injection"));
        EXPECT_TRUE(Shows("Freinage"));
        EXPECT_FALSE(Shows("Boitier"));
    }
}

TEST_F(GlobalTestListTest, HighlightScrolls) {
    SetOfResultatsTestGlobal set;
    for (const char* name : {"F0", "F1", "F2", "F3", "F4", "F5"})
        set.Add(gt::Family(name));
    const std::vector<int> h = Heights(set);
    TClientDC dc(host.GetHandle());
    // Room for two lines and a half.
    CGlobalTestList list(dc, TRect(0, 0, 600, h[0] * 5 / 2), &set);
    EXPECT_EQ(list.isTallerThanZone(), 1);
    list.setHighlight(dc, 4);
    EXPECT_EQ(list.getFirstVisibleLine(), 3);
    TRect rect;
    EXPECT_TRUE(list.getLineRect(dc, 4, rect));
    EXPECT_FALSE(list.getLineRect(dc, 5, rect));
    EXPECT_FALSE(list.getLineRect(dc, 2, rect));
    EXPECT_TRUE(Shows("Famille F4"));
    EXPECT_FALSE(Shows("Famille F2"));
    // Back above the visible lines: that line becomes the first one.
    list.setHighlight(dc, 1);
    EXPECT_EQ(list.getFirstVisibleLine(), 1);
    EXPECT_EQ(list.getHighlightedFamily(), 1);
    list.moveDown(dc);
    EXPECT_EQ(list.getFirstVisibleLine(), 1);
    EXPECT_EQ(list.getHighlightedLine(), 2);

    // A zone lower than any line: the highlighted line becomes the first visible one.
    CGlobalTestList small(dc, TRect(0, 0, 600, h[0] - 5), &set);
    small.setHighlight(dc, 3);
    EXPECT_EQ(small.getFirstVisibleLine(), 3);
    small.selectLast(dc);
    EXPECT_EQ(small.getFirstVisibleLine(), 5);
    EXPECT_EQ(small.getHighlightedFamily(), 5);
}

TEST_F(GlobalTestListTest, EmptyTextLinesTakeNoHeight) {
    std::string label;
    for (int i = 0; i < 40; ++i)
        label += "mot ";
    SetOfResultatsTestGlobal set;
    // The four families have the same label, with neither, one or both of the further texts
    // filled.
    const char* texts[][2] = {{"", ""}, {"second", ""}, {"", "third"}, {"second", "third"}};
    for (auto& t : texts) {
        ResultatTestGlobal* family = gt::Family("F", label);
        family->zi = t[0];
        family->defaut_local = t[1];
        set.Add(family);
    }
    const std::vector<int> h = Heights(set);
    EXPECT_GT(h[1], h[0]);
    EXPECT_GT(h[2], h[0]);
    // The third text adds the same height whether the second is there or not. If an empty second
    // text still took room, the two differences would not agree.
    EXPECT_EQ(h[3] - h[1], h[2] - h[0]);
}

TEST_F(GlobalTestListTest, GreyedFamilyWithoutPicture) {
    SetOfResultatsTestGlobal set;
    ResultatTestGlobal* family = gt::Family("INJ", "Injection");
    // The error flag is what greys the family. The picture path leads nowhere, so a framed square
    // is drawn in its place.
    family->erreur_zi = 1;
    family->image = "C:\\nowhere\\INJ.BMP";
    family->zi = "Erreur de lecture";
    set.Add(family);
    set.Add(gt::Family("ABS", "Freinage"));
    TClientDC dc(host.GetHandle());
    CGlobalTestList list(dc, TRect(0, 0, 600, 400), &set);
    // The flags begin as false, so a label that was not drawn at all fails in the same way as one
    // drawn in the wrong colour.
    bool lightSquare = false, greyFrame = false, greyLabel = false, greySecond = false, otherGrey = false;
    for (const auto& item : Display().WindowItems(host.GetHandle())) {
        if (item.kind == HeadlessDisplay::DrawnItem::Fill && item.color == kLightGrey) lightSquare = true;
        if (item.kind == HeadlessDisplay::DrawnItem::Line && item.color == kGrey) greyFrame = true;
        if (item.kind != HeadlessDisplay::DrawnItem::Text) continue;
        if (item.text == "Injection") greyLabel = GreyText(item.color);
        if (item.text == "Erreur de lecture") greySecond = GreyText(item.color);
        // The second family has no error and must keep its normal colour, which shows that the
        // greying does not spread to its neighbour.
        if (item.text == "Freinage" && GreyText(item.color)) otherGrey = true;
    }
    EXPECT_TRUE(lightSquare);
    EXPECT_TRUE(greyFrame);
    EXPECT_TRUE(greyLabel);
    EXPECT_TRUE(greySecond);
    EXPECT_FALSE(otherGrey);
}

// ---------------------------------------------------------------- the screen base

class GlobalTestBaseTest : public ScreenTest {
protected:
    // The order of adding fixes the indexes used below: INJ is 0, ABS 1, BSI 2 and AIRBAG 3.
    void SetUp() override {
        for (const char* name : {"INJ", "ABS", "BSI", "AIRBAG"})
            set.Add(gt::Family(name));
    }
    std::unique_ptr<Screen> Make() {
        // The screen is given pointers to the set and the status of the fixture. Both are members,
        // so they outlive a screen made inside a test body.
        auto screen = std::make_unique<Screen>(nullptr, "Test global", "", &set);
        screen->Create();
        screen->setStatus(&status);
        screen->ShowWindow(SW_SHOW);
        return screen;
    }
    SetOfResultatsTestGlobal set;
    StatusTestGlobal status;
};

TEST_F(GlobalTestBaseTest, ProgressBar) {
    auto screen = Make();
    ASSERT_NE(screen->getProgressBar(), nullptr);
    // With nothing to read the bar is shown full, at 1 of 1, instead of having an empty range.
    screen->InitProgressBar(0, 0);
    EXPECT_EQ(screen->getNothingToRead(), 1);
    EXPECT_EQ(screen->getProgressBar()->GetRange(), 1);
    EXPECT_EQ(screen->getProgressBar()->GetPosition(), 1);
    screen->InitProgressBar(16, 4);
    EXPECT_EQ(screen->getNothingToRead(), 0);
    EXPECT_EQ(screen->getProgressBar()->GetPosition(), 0);
    screen->UpdateProgressBar(15);
    // A lower value after a higher one is ignored: the bar stays at 15 and does not run backwards.
    screen->UpdateProgressBar(4);
    EXPECT_EQ(screen->getProgressBar()->GetPosition(), 15);
}

TEST_F(GlobalTestBaseTest, ActiveFamily) {
    // AIRBAG is hidden before the screen is made, as the list takes the families in when it is
    // built.
    set[3]->affiche = 0;
    auto screen = Make();
    ASSERT_NE(screen->getList(), nullptr);
    EXPECT_EQ(screen->getActiveItem(), 0);
    // -1 stands for the last listed family. Index 3 is hidden, so the choice falls on 2.
    screen->setActiveFamily(-1);
    EXPECT_EQ(screen->getActiveItem(), 2); // the last listed family
    screen->setActiveFamily(1);
    EXPECT_EQ(screen->getActiveItem(), 1);
    EXPECT_EQ(status.item_choisi, 1);
    screen->setActiveFamily(3);
    // Asking for a family that is not listed clears the choice and the highlight instead of
    // keeping the old one.
    EXPECT_EQ(screen->getActiveItem(), -1);
    EXPECT_EQ(screen->getList()->getHighlightedLine(), -1);

    SetOfResultatsTestGlobal empty;
    // With an empty set no list is created, and the zone text is the dictionary phrase in
    // capitals. Code that uses getList must therefore allow for null.
    Screen none(nullptr, "", "", &empty);
    none.Create();
    EXPECT_EQ(none.getList(), nullptr);
    EXPECT_EQ(none.getActiveItem(), -1);
    EXPECT_EQ(none.getZoneText(), rt::Upper(GetDicoPhrase(66207)));
}

TEST_F(GlobalTestBaseTest, SelectionActionsWaitForEnableSelection) {
    auto screen = Make();
    SetOfKey keys;
    for (int code : {Key::_PREV, Key::_VALID, Key::_RESTART, Key::_ACCESSCHEMA, Key::_PRINT})
        keys.Add(code);
    screen->setRequestedKeys(&keys);
    Press(VK_DOWN);
    Press(VK_F9);
    // The presses are handled while the messages run, so the check waits for that time. The arrow
    // must have had its chance before the unchanged item means anything.
    RunFor(100);
    EXPECT_EQ(screen->getActiveItem(), 0);
    // The mouse on the third line walks no arrow either.
    TRect third;
    {
        // The device context lives in this block alone and is released before the mouse messages
        // are sent.
        TClientDC dc(screen->GetHandle());
        ASSERT_TRUE(screen->getList()->getLineRect(dc, 2, third));
    }
    // The low word carries x and the high word y. A line at left 10 and top 40 gives x 15 and y
    // 42, packed as (42 << 16) | 15.
    const LPARAM at = static_cast<LPARAM>(((third.top + 2) << 16) | ((third.left + 5) & 0xFFFF));
    screen->SendMessageA(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(screen->getActiveItem(), 0);

    screen->enableSelection();
    EXPECT_EQ(screen->getSelectionMode(), 1);
    EXPECT_TRUE(screen->IsKeyVisible(7)); // F8
    EXPECT_TRUE(screen->IsKeyVisible(8)); // F9
    Press(VK_DOWN);
    RunFor(100);
    EXPECT_EQ(screen->getActiveItem(), 1);
    screen->SendMessageA(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(screen->getActiveItem(), 2);
    // Three steps up from the third line are one more than there is room for: the choice stops at
    // 0 and does not wrap to the end.
    Press(VK_UP);
    Press(VK_UP);
    Press(VK_UP);
    RunFor(100);
    EXPECT_EQ(screen->getActiveItem(), 0);
}

TEST_F(GlobalTestBaseTest, WaitMessageKeys) {
    auto screen = Make();
    SetOfKey keys;
    for (int code : {Key::_PREV, Key::_VALID, Key::_RESTART, Key::_PRINT, Key::_LECTZI})
        keys.Add(code);
    screen->setRequestedKeys(&keys);
    screen->enableSelection();
    // F11 is offered only where the complete reading is allowed: latch it by hand.
    screen->setFKey(10, 60, 1);
    // The keys are queued before waitMessage is called, and that single call works through them.
    // F8 and F11 are handled inside the wait and do not end it, nor does a restart that is
    // declined.
    Press(VK_F8);
    Press(VK_F11);
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F4); // declined
    // The second F7 has to reach the screen and not the box that is just closing, so it waits
    // until the screen is on top again.
    Display().WaitFor("the screen on top again", [&] { return screen::TopWindow() == screen.get(); });
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3); // confirmed
    EXPECT_EQ(screen->waitMessage(), 1);
    EXPECT_EQ(screen->prints, 1);
    EXPECT_EQ(screen->rereads, 1);
    // The confirmed restart is what ends the wait, and the key goes into the status. The counters
    // at 1 show that print and reading ran once on the way.
    EXPECT_EQ(status.hit_key.code, Key::_RESTART);

    // The previous key ends the wait at once, with no box to confirm it.
    Press(VK_F1);
    EXPECT_EQ(screen->waitMessage(), 1);
    EXPECT_EQ(status.hit_key.code, Key::_PREV);
}

TEST_F(GlobalTestBaseTest, LectZiKeyNeedsTheSettingAndNoReport) {
    inst.WriteSetup("ActivateLectDefComplete=1");
    // The setting is on here, so the report in place is what hides the key. In the second half the
    // report is gone and the setting is off. Either one is enough to hide it.
    CGestionPVN::setInstance(new gt::RecordingReport(1));
    auto screen = Make();
    SetOfKey keys;
    keys.Add(Key::_LECTZI);
    screen->setRequestedKeys(&keys);
    screen->enableSelection();
    EXPECT_FALSE(screen->IsKeyVisible(10));
    CGestionPVN::freeInstance();
    inst.WriteSetup("ActivateLectDefComplete=0");
    // The setting was changed while the screen was up, so the keys are worked out again before the
    // check.
    screen->setKeys();
    EXPECT_FALSE(screen->IsKeyVisible(10));
}

// Clicks given as the mouse gives them: each that does nothing on the screen is said once, at its
// release, with why (the lines not yet to be chosen, outside them, on the line highlighted); one
// on another line, and a double-click, which is Enter, say nothing.
TEST_F(GlobalTestBaseTest, EachClickThatDoesNothingIsSaidOnce) {
    auto screen = std::make_unique<MouseScreen>(nullptr, "Test global", "", &set);
    screen->Create();
    screen->setStatus(&status);
    screen->ShowWindow(SW_SHOW);
    screen->UpdateWindow();
    RunFor(50);
    // A click is only meaningful once the window is wholly drawn, so this is asserted before the
    // points are computed.
    ASSERT_TRUE(rt::win::WhollyDrawn(screen->GetHandle())) << "a click would reach it";
    const auto line = [&](int index) {
        TClientDC dc(screen->GetHandle());
        TRect r;
        EXPECT_TRUE(screen->getList()->getLineRect(dc, index, r));
        // The point lies a little inside the corner of the line, so it hits the line and not its
        // border or a neighbour.
        return POINT{r.left + 5, r.top + 2};
    };
    const TRect text = screen->getTextZone();
    struct Case {
        const char* name;
        std::function<void()> before;
        POINT at;
        bool twice;
        // The reason each line gives, one a click that does nothing.
        std::vector<std::string> why;
        int activeAfter;
    };
    // The cases share one screen and run in order. Selection is enabled by the second and stays
    // on, and the chosen line left by one is the start of the next: it is 0 until the fourth case
    // moves it to 2, which the double-click then finds highlighted.
    const Case cases[] = {
        {"on a line before the lines are to be chosen",
         nullptr,
         line(2),
         false,
         {"its lines are not to be chosen now"},
         0},
        {"outside the lines",
         [&] { screen->enableSelection(); },
         POINT{text.left + 5, text.top + 5},
         false,
         {"clicked outside its lines"},
         0},
        {"on the line highlighted", nullptr, line(0), false, {"its line clicked is already the chosen one"}, 0},
        {"on another line", nullptr, line(2), false, {}, 2},
        // Its first click does nothing; the double-click is Enter, its release nothing more.
        {"a double-click on the line highlighted",
         nullptr,
         line(2),
         true,
         {"its line clicked is already the chosen one"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Most cases need no preparation and hold an empty function, which must not be called.
        if (c.before) c.before();
        screen->UpdateWindow();
        const std::vector<std::string> said = ClickSaid(screen->GetHandle(), c.at, c.twice);
        // The number of messages must agree before the reasons are read by the same index; for a
        // click that takes effect both lists are empty.
        ASSERT_EQ(said.size(), c.why.size()) << ::testing::PrintToString(said);
        for (size_t i = 0; i < said.size(); ++i) {
            // The message has to name the point that was clicked, and the blank after it keeps a y
            // of 4 from matching 42.
            EXPECT_NE(said[i].find("click at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " "),
                      std::string::npos)
                << said[i];
            EXPECT_NE(said[i].find(" by MouseScreen \""), std::string::npos) << said[i];
            EXPECT_NE(said[i].find(", does nothing: " + c.why[i]), std::string::npos) << said[i];
        }
        EXPECT_EQ(screen->getActiveItem(), c.activeAfter);
    }
}

} // namespace
