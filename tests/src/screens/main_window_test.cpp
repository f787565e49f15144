// The main window: titles, the window over it, the picture pop-up, its life as the frame's client.
#include "cards/ScreenRequests.h"
#include "main_window_fixture.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

namespace {

using MainWindowTitlesTest = MainWindowTest;

// GetScreenTitles joins the lines with one blank and then trims both ends. For "  A " and " B  "
// this leaves "A   B": one inner blank from each part plus the separator. The result is 1 only
// when both titles have text. With the target set to 1 the requests are ignored and the title is
// "RZ2000".
TEST_F(MainWindowTitlesTest, TitlesComeFromTheHeldRequests) {
    struct Case {
        const char* label;
        int target;
        bool bigTitle;
        std::string first, second;
        std::vector<std::string> treeLines;
        int rightToLeft;
        std::string title, subtitle;
        int both;
    } cases[] = {
        {"no requests", 0, false, "", "", {}, 0, "", "", 0},
        {"tree title only", 0, false, "", "", {"Injection", "Lecture"}, 0, "", "Injection Lecture", 0},
        {"A and B", 0, true, "A", "B", {"X"}, 0, "A B", "X", 1},
        {"B and A right to left", 0, true, "A", "B", {"X"}, 1, "B A", "X", 1},
        {"outer blanks go, inner stay", 0, true, "  A ", " B  ", {}, 0, "A   B", "", 0},
        {"X, empty line, Y", 0, false, "", "", {" X", "", "Y "}, 0, "", "X  Y", 0},
        {"a GDI target", 1, true, "A", "B", {"X"}, 0, "RZ2000", "", 0},
    };
    for (const Case& c : cases) {
        ZORVANE_GlobalExternalData::gObj()->getDataServer()->setTarget(c.target);
        // The window owns one reference to each held request, so the old ones are released before
        // the pointers are cleared. Clearing first would leak them.
        GivenParam::Release(main->m_pBigTitleRequest);
        GivenParam::Release(main->m_pTreeTitleRequest);
        main->m_pBigTitleRequest = nullptr;
        main->m_pTreeTitleRequest = nullptr;
        if (c.bigTitle) {
            // A new request starts with one reference, which becomes the window's own, so no
            // AddRef is needed here.
            main->m_pBigTitleRequest = new ParamBigTitle;
            main->m_pBigTitleRequest->min_type = c.first;
            main->m_pBigTitleRequest->chassis_number = c.second;
        }
        // An empty list means no request at all, a null pointer, and not a request without lines.
        if (!c.treeLines.empty()) {
            main->m_pTreeTitleRequest = new ParamTitleTree;
            for (const std::string& l : c.treeLines) main->m_pTreeTitleRequest->title_lines.Add(l);
        }
        main->m_bRightToLeft = c.rightToLeft;
        // Filled beforehand to prove that both texts are overwritten, even when the result is
        // empty.
        std::string title = "old", subtitle = "old";
        EXPECT_EQ(main->GetScreenTitles(title, subtitle), c.both) << c.label;
        EXPECT_EQ(title, c.title) << c.label;
        EXPECT_EQ(subtitle, c.subtitle) << c.label;
    }
}

TEST_F(MainWindowTest, JoinTitleLinesAppendsWithOneBlankBetweenLines) {
    ListString lines;
    lines.Add(std::string("X"));
    lines.Add(std::string(""));
    lines.Add(std::string("Y"));
    // The starting text must survive, since JoinTitleLines appends. The empty middle line still
    // gets its separator, which gives the two blanks between X and Y.
    std::string out = "avant:";
    main->JoinTitleLines(lines, out);
    EXPECT_EQ(out, "avant:X  Y");
    main->ShowTreeTitle(lines);
}

// The main window holds at most one window over it. Registering null or the same window again
// returns 1. Registering another while one is still there destroys the old one, logs it and
// returns 0, yet the new one is registered.
TEST_F(MainWindowTest, OneWindowIsRegisteredOverTheMainWindow) {
    EXPECT_EQ(main->NouveauWinOverMainWin(nullptr), 1);
    EXPECT_EQ(main->GetWinOverMainWin(), nullptr);
    auto* first = new TStandardTextWindow(main, "", "", "", "un", "", "");
    auto* second = new TStandardTextWindow(main, "", "", "", "deux", "", "");
    // The token outlives the window, so it can be read after the window is destroyed, when the
    // pointer itself must no longer be used.
    auto firstLife = first->LifeToken();
    EXPECT_EQ(main->NouveauWinOverMainWin(first), 1);
    EXPECT_EQ(main->NouveauWinOverMainWin(first), 1) << "the same window again changes nothing";
    EXPECT_TRUE(*firstLife);
    EXPECT_EQ(main->NouveauWinOverMainWin(second), 0);
    EXPECT_FALSE(*firstLife);
    EXPECT_NE(inst.Debug().find("pas détruit la précédente"), std::string::npos);
    EXPECT_EQ(main->GetWinOverMainWin(), second);
    EXPECT_EQ(main->NouveauWinOverMainWin(nullptr), 1);
    EXPECT_EQ(main->GetWinOverMainWin(), nullptr);
    // With no window registered there is nothing to destroy, and the call still reports success.
    EXPECT_EQ(main->DetruireWinOverMainWin(), 1);
}

// Cards belong to the list they came from and the main window only borrows them, while held
// requests are counted references that its destructor must give back.
TEST_F(MainWindowTest, TheDestructorLeavesTheCardsAliveAndReleasesTheHeldRequests) {
    List_IdCard cards;
    for (int code : {1, 30, 33}) {
        auto* card = new IdCard;
        card->addressee = IdCard::SCREEN;
        card->request = new GivenParam;
        card->request->code = code;
        cards.Add(card);
    }
    // Gives the main window pointers to the same three cards; the local list remains their owner.
    cards.Select_Cards_For(main->m_oScreenCards, IdCard::SCREEN);
    main->m_pTreeTitleRequest = static_cast<ParamTitleTree*>(GivenParam::AddRef(new ParamTitleTree));
    // The count goes from 1 at creation to 2 with the AddRef above and 3 here. The destructor
    // takes one away, so 2 are left to check and release below.
    GivenParam* shared = GivenParam::AddRef(main->m_pTreeTitleRequest);
    main->m_pAttenteCard = cards[1];
    auto* over = new TStandardTextWindow(main, "", "", "", "", "", "");
    main->NouveauWinOverMainWin(over);
    auto overLife = over->LifeToken();
    delete frame;
    // TearDown deletes the frame too; null makes that second delete harmless.
    frame = nullptr;
    EXPECT_FALSE(*overLife);
    EXPECT_EQ(dispatcher.main, nullptr) << "the application forgets its main window";
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getMainWindow(), nullptr);
    ASSERT_EQ(cards.GetItemsInContainer(), 3);
    // Reading the addressee after the window is gone shows that the cards were neither deleted nor
    // altered.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cards[i]->addressee, IdCard::SCREEN);
    EXPECT_EQ(shared->ref_count, 2);
    GivenParam::Release(shared);
    GivenParam::Release(shared);
}

TEST_F(MainWindowTest, APictureLessPopUpPaintsNothingAndGivesTheFocusBack) {
    TPopUpDib* popup = main->m_pPopUpDib;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetDib(), nullptr);
    EXPECT_EQ(popup->Attr.Style, WS_POPUP | WS_CAPTION);
    popup->ShowWindow(SW_SHOWNA);
    popup->Invalidate(true);
    popup->UpdateWindow();
    for (const auto& item : Display().WindowItems(popup->GetHandle()))
        EXPECT_NE(item.kind, HeadlessDisplay::DrawnItem::Picture);
    popup->SetFocus();
    // The pop-up does not keep the focus it is given, so keys go on reaching the main window.
    EXPECT_EQ(GetFocus(), main->GetHandle());
}

TEST_F(MainWindowTest, EndingTheWindowQuitsOnlyWhenTheQuitFlagIsSet) {
    for (int quit : {0, 1}) {
        // The first pass uses the frame from the fixture and deletes it, so the second has to
        // build a new one. Zero runs first, so a quit posted by the other pass cannot disturb its
        // result.
        if (!frame) SetUp();
        main->m_bQuit = quit;
        delete frame;
        frame = nullptr;
        EXPECT_EQ(rt::win::QuitPosted(), quit == 1) << quit;
    }
}

// A main window that ends itself inside its key handler, as a confirmed exit does.
class SelfEndingMainWindow : public TEvMainWindow {
public:
    using TEvMainWindow::TEvMainWindow;
    void ToucheFonctionEvent(int key) override {
        // Once this returns the object no longer exists, so the code that called the handler must
        // not touch its members again.
        if (key == VK_F10) delete this;
    }
};

// Built without the fixture because the client must be the class that deletes itself. The frame
// has to drop its client pointer, and the dispatcher its own, while the key is still being
// handled.
TEST(MainWindowLifeTest, DeletedInItsKeyHandlerTheFrameLivesOnWithoutIt) {
    TestInstallation inst;
    FakeDispatcher dispatcher;
    auto* frame = new TFrameWindow(nullptr, "RZ2000");
    frame->Attr.X = frame->Attr.Y = 0;
    frame->Attr.W = 800;
    frame->Attr.H = 600;
    ASSERT_TRUE(frame->Create());
    frame->ShowWindow(SW_SHOW);
    auto* main = new SelfEndingMainWindow(frame, "Diagnostic");
    ASSERT_TRUE(main->Create());
    frame->SetClientWindow(main);
    dispatcher.main = main;
    TEvMainWindow::SetEngineClockLink(&dispatcher);
    main->InitTimer();
    auto life = main->LifeToken();
    main->SetFocus();
    inst.Display().PressKey(VK_F10);
    // The key is only queued by PressKey; running the loop delivers it. The token tells when the
    // window is gone.
    EXPECT_TRUE(screen::RunUntil([&] { return !*life; }, 1000));
    EXPECT_EQ(frame->GetClientWindow(), nullptr);
    EXPECT_EQ(dispatcher.main, nullptr);
    int cycles = dispatcher.cycles;
    screen::RunFor(500);
    EXPECT_EQ(dispatcher.cycles, cycles) << "the clock went with the window";
    // Resizing and focusing the frame are events it would pass on to its client, so a stale
    // pointer would show up here.
    frame->MoveWindow(0, 0, 640, 480, true);
    frame->SetFocus();
    screen::RunFor(100);
    delete frame;
    TEvMainWindow::SetEngineClockLink(nullptr);
    CModeRZ2000::FreeInstance();
}

} // namespace
