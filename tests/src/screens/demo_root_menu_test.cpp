// The dispatcher on the demo installation in a main window of its own: the root menu, its
// arrows, the language choice and the printing.
#include "cards/ScreenRequests.h"
#include "com/COM_Manager.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/controls.h"
#include "main_window_fixture.h"
#include "phrases/phrases.h"
#include "screens/TEvText.h"
#include "winlib/languewindow.h"

#include <gtest/gtest.h>

namespace {

// Lets the main window's clock drive a real VOQ_Manager on the demo installation. At a tick the
// window asks this link whether the dispatcher is ready and, if so, has it run one cycle, which
// puts a cell or a menu on the screen; the test answers it with keys and waits for the next one.
// The link owns neither pointer, and a null voq means not ready, which keeps RunDispatcherCycle
// from using it.
class DemoDispatcher : public EngineClockLink {
public:
    TEvMainWindow* GetMainWindow() const override { return main; }
    void ForgetMainWindow(TEvMainWindow*) override { main = nullptr; }
    bool IsDispatcherReady() const override { return voq != nullptr; }
    void RunDispatcherCycle(TEvMainWindow* window) override { voq->OneRun(window); }
    TEvMainWindow* main = nullptr;
    VOQ_Manager* voq = nullptr;
};

class DemoRootMenuTest : public ScreenTest {
protected:
    void SetUp() override {
        // The demo files must be in place before Init() reads the installation.
        inst.CopyDemo();
        g_bSessionTraceStarted = 0;
        frame = new TFrameWindow(nullptr, "RZ2000");
        frame->Attr.W = 800;
        frame->Attr.H = 600;
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new TEvMainWindow(frame, "Diagnostic");
        ASSERT_TRUE(main->Create());
        frame->SetClientWindow(main);
        voq = std::make_unique<VOQ_Manager>();
        ASSERT_EQ(voq->Init(), 1);
        link.main = main;
        link.voq = voq.get();
        TEvMainWindow::SetEngineClockLink(&link);
        // The timer starts last, when the link already holds both the window and an initialised
        // dispatcher.
        main->InitTimer();
    }
    void TearDown() override {
        // The link goes first so that no tick during the teardown can reach the dispatcher, which
        // is destroyed after the windows.
        TEvMainWindow::SetEngineClockLink(nullptr);
        delete frame;
        voq.reset();
        COM_Manager_Factory::freeInstance();
        // The test switches the language, and the loaded phrases would otherwise carry over to the
        // next test.
        rt::ResetPhrases();
        g_bSessionTraceStarted = 0;
    }
    std::string MenuLine(int i) {
        std::string text;
        main->m_pListBox->GetString(text, i);
        return text;
    }
    // A pending kind of 2 is a menu, 1 a text cell and 0 nothing to answer. The count is checked
    // too, so that the lines can be read at once.
    bool MenuShown() { return main->m_iPendingKind == 2 && main->m_pListBox->GetCount() > 0; }

    DemoDispatcher link;
    std::unique_ptr<VOQ_Manager> voq;
    TFrameWindow* frame = nullptr;
    TEvMainWindow* main = nullptr;
};

TEST_F(DemoRootMenuTest, ArrowsLanguageAndPrinting) {
    // The welcome cell, then the root menu.
    ASSERT_TRUE(RunUntil([&] { return main->m_iPendingKind != 0; }, 10000));
    // The root menu may also come directly, so the welcome cell is checked and answered only if it
    // is the one on show.
    if (main->m_iPendingKind == 1) {
        EXPECT_EQ(*main->GetTextZone()->GetSheet().Lines[0],
                  "Bienvenue dans la démonstration de l'outil de diagnostic.");
        main->EvKeyDown(VK_RETURN, 1, 0);
    }
    ASSERT_TRUE(RunUntil([&] { return MenuShown(); }, 10000));
    ASSERT_EQ(main->m_pListBox->GetCount(), 5);
    EXPECT_EQ(MenuLine(0), "Choix du type.");
    int bold = 0, italic = 0, large = 0, underline = 0;
    TColor colour;
    ASSERT_TRUE(main->m_pListBox->GetFormat(1, bold, italic, large, underline, colour));
    EXPECT_EQ(italic, 1);
    EXPECT_EQ(bold, 0);

    main->EvKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(main->m_pListBox->GetSelIndex(), 1);
    main->EvKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(main->m_pListBox->GetSelIndex(), 0);

    // F11: English.
    WhenOnTop<TEvTraceLangue>([](TEvTraceLangue& w) {
        // The language is found by its name, so the test does not depend on its place in the list.
        for (int i = 0; i < w.Get_nb_item(); ++i)
            if (w.GetItem(i) == "English") w.SetSelIndex(i);
    });
    Press(VK_RETURN);
    // The choice and the Enter key are queued beforehand because this call does not return until
    // the language window has closed. The dictionary file and the phrases have changed by then.
    main->EvKeyDown(VK_F11, 1, 0);
    EXPECT_EQ(inst.ReadFile("EXE/dico.txt"), "Dico=THESAUGB.DBZ");
    EXPECT_EQ(GetDicoPhrase(1742), "Type choice");
    // The menu was answered with PREV: the engine shows the screen before it.
    ASSERT_TRUE(RunUntil([&] { return main->m_iPendingKind == 1; }, 10000));
    std::string shown = *main->GetTextZone()->GetSheet().Lines[0];
    EXPECT_FALSE(shown.empty());

    // F8: the screen on show goes to the printer.
    main->EvKeyDown(VK_F8, 1, 0);
    // The assertion stops the test here if nothing was printed, since back() on an empty list is
    // undefined.
    ASSERT_FALSE(Display().PrintJobs().empty());
    bool printed = false;
    for (const auto& line : Display().PrintJobs().back().lines)
        printed = printed || line.text.find(shown) == 0;
    // A printed line matches when it begins with the text on show, so anything after it is
    // accepted.
    EXPECT_TRUE(printed) << shown;
}

} // namespace
