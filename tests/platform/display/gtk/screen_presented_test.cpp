// A window counts as drawn once its picture is on the screen, not once the program has painted
// it: a key pressed before the frame holding the painting reached the display server answers
// nothing, however late the program takes it; the X server's stamp of the key says when it was
// pressed. A page that never comes is given up at its bound, or at once when its web process
// ends: its window then shows a line saying so and takes its keys.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "framework/dc.h"
#include "framework/window.h"
#include "gtk_test.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "support/installation.h"
#include "support/screen.h"
#include "win/key_rule.h"
#include "winlib/htmlwindow.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

using gtk_test::kWaitMs;

class ScreenPresentedTest : public gtk_test::DisplayTest {
protected:
    gtk_test::ServerInput input;
};

// A window of the display's size that keeps the keys it receives and counts its paintings.
class KeptKeys : public TWindow {
public:
    KeptKeys() : TWindow(nullptr, "keys") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnMessage<WM_KEYDOWN, &KeptKeys::Key>()};
        return SearchTable(table, info) || TWindow::Find(info);
    }
    LRESULT Key(WPARAM vk, LPARAM) {
        keys.push_back(static_cast<UINT>(vk));
        return 0;
    }
    void Paint(TDC& dc, bool, TRect&) override {
        ++paints;
        dc.FillRect(TRect(0, 0, 800, 600), TBrush(paints % 2 ? TColor(0, 160, 0) : TColor(0, 0, 160)));
    }
    std::vector<UINT> keys;
    int paints = 0;
};

// Shows the window, waits until it is on the screen and gives the display the keyboard.
void ShowOnTheScreen(KeptKeys& window, gtk_test::ServerInput& input, GtkDisplay& display) {
    ASSERT_TRUE(window.Create());
    window.SetFocus();
    ASSERT_TRUE(screen::RunUntil([&] { return rt::win::WhollyDrawn(window.GetHandle()); }, kWaitMs));
    ASSERT_TRUE(input.Focus(display.XWindowId()));
}

// The window's new screen is painted, but GTK holds the frame from the screen (updates frozen):
// F2 typed meanwhile answers nothing, even though the program painted before it; F3 typed once
// the frame is on the screen reaches it.
TEST_F(ScreenPresentedTest, AWindowWhosePaintingIsHeldFromTheScreenTakesNoKeyUntilPresented) {
    KeptKeys window;
    ShowOnTheScreen(window, input, *display);
    GdkWindow* top = Toplevel();
    ASSERT_NE(top, nullptr);
    gdk_window_freeze_updates(top);
    const int paints = window.paints;
    rt::win::NewScreen(window.GetHandle());
    ASSERT_TRUE(screen::RunUntil([&] { return window.paints > paints; }, kWaitMs));
    // What GTK has to do now, done: the frame stays held.
    for (int i = 0; i < 100 && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(rt::win::WhollyDrawn(window.GetHandle())) << "painted is not on the screen";
    ASSERT_TRUE(input.Keys({"F2"}));
    // The server hands its input in order: F2 is in once a key sent after it is.
    ASSERT_TRUE(screen::RunUntil([] { return !rt::win::InputPending(); }, kWaitMs));
    gdk_window_thaw_updates(top);
    ASSERT_TRUE(screen::RunUntil([&] { return rt::win::WhollyDrawn(window.GetHandle()); }, kWaitMs));
    ASSERT_TRUE(input.Keys({"F3"}));
    EXPECT_TRUE(screen::RunUntil([&] { return !window.keys.empty(); }, kWaitMs));
    EXPECT_EQ(window.keys, std::vector<UINT>{VK_F3});
}

// GTK's events held back while the program did not look: kept by a handler of the test's own in
// place of GTK's, then handed on.
std::vector<GdkEvent*> g_Held;
void HoldKeys(GdkEvent* event, gpointer) {
    if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE)
        g_Held.push_back(gdk_event_copy(event));
    else
        gtk_main_do_event(event);
}

// F2 pressed while the window showed its old screen, handed to the program only once its new one
// is on the screen (a loaded machine): the key's X stamp, earlier than the drawing, drops it. F3
// pressed then reaches it.
TEST_F(ScreenPresentedTest, AKeyPressedBeforeTheDrawingAndHandedOnAfterIsDropped) {
    KeptKeys window;
    ShowOnTheScreen(window, input, *display);
    // A first key: the display knows the server's clock from it.
    ASSERT_TRUE(input.Keys({"a"}));
    ASSERT_TRUE(screen::RunUntil([&] { return !window.keys.empty(); }, kWaitMs));
    window.keys.clear();
    gdk_event_handler_set(&HoldKeys, nullptr, nullptr);
    ASSERT_TRUE(input.Keys({"F2"}));
    // The keys held go through no queue: the display is waited on for them.
    const uint64_t deadline = rt::NowMs() + kWaitMs;
    while (g_Held.size() < 2 && rt::NowMs() < deadline)
        display->WaitForInput(rt::NowMs() + 50);
    const bool held = g_Held.size() == 2;
    // Received: the new screen comes after the key was pressed, by the program's clock too.
    const uint64_t received = rt::NowMs();
    while (rt::NowMs() <= received)
        display->WaitForInput(received + 1);
    rt::win::NewScreen(window.GetHandle());
    const bool drawn = screen::RunUntil([&] { return rt::win::WhollyDrawn(window.GetHandle()); }, kWaitMs);
    gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
    ASSERT_TRUE(held);
    ASSERT_TRUE(drawn);
    for (GdkEvent* event : g_Held) {
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_Held.clear();
    // F3 comes after F2 in the queue: F2 is judged first.
    ASSERT_TRUE(input.Keys({"F3"}));
    EXPECT_TRUE(screen::RunUntil([&] { return !window.keys.empty(); }, kWaitMs));
    EXPECT_EQ(window.keys, std::vector<UINT>{VK_F3});
}

using gtk_test::WebProcesses;

// A page whose script never ends never loads. Its window takes F1 while the page is on its way,
// at once; the page is given up at its bound, and the window shows the line and takes F1. The page
// asked for again, its web process ends: the line comes at once, and F7 is taken.
TEST_F(ScreenPresentedTest, APageThatNeverLoadsIsGivenUpAndItsWindowTakesF1AndF7) {
    inst.WriteFile("PAGES/hung.htm", "<html><body><p>avant</p><script>for (;;) {}</script></body></html>\n");
    auto* page = new CHtmlWindow(nullptr, "Compte-rendu", "", "", "");
    page->affichagePrev(1);
    page->affichageRestart(__FILE__, __LINE__, 1, 0);
    ASSERT_TRUE(page->Create());
    page->createHTMLControl();
    page->showWindow(1);
    page->SetFocus();
    const uint64_t asked = rt::NowMs();
    ASSERT_EQ(page->openFile("PAGES\\hung.htm"), 1);
    ::UpdateWindow(page->GetHandle());
    ASSERT_TRUE(display->Present(kWaitMs));
    ASSERT_TRUE(input.Focus(display->XWindowId()));
    rt::Picture shot;
    EXPECT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-page-on-its-way.png")));
    ASSERT_TRUE(input.Keys({"F1"}));
    int key = T2K_NO_KEY;
    EXPECT_TRUE(screen::RunUntil(
        [&] {
            if (key == T2K_NO_KEY) key = page->getKey();
            return key != T2K_NO_KEY;
        },
        kWaitMs));
    EXPECT_EQ(key, VK_F1) << "F1 pressed while the page was on its way";
    EXPECT_EQ(page->Page().Shown(), rt::HtmlShown::OnItsWay) << "F1 taken only once the page was given up";
    const auto givenUp = [page] { return rt::win::WhollyDrawn(page->GetHandle()); };
    ASSERT_TRUE(screen::RunUntil(givenUp, kWaitMs + rt::kPageBoundMs));
    EXPECT_GE(rt::NowMs() - asked, rt::kPageBoundMs);
    ASSERT_TRUE(display->Present(kWaitMs));
    EXPECT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-page-not-shown.png")));
    ASSERT_TRUE(input.Keys({"F1"}));
    key = T2K_NO_KEY;
    EXPECT_TRUE(screen::RunUntil(
        [&] {
            if (key == T2K_NO_KEY) key = page->getKey();
            return key != T2K_NO_KEY;
        },
        kWaitMs));
    EXPECT_EQ(key, VK_F1);

    ASSERT_EQ(page->openFile("PAGES\\hung.htm"), 1);
    EXPECT_FALSE(givenUp());
    const uint64_t again = rt::NowMs();
    ASSERT_TRUE(screen::RunUntil([] { return !WebProcesses().empty(); }, kWaitMs));
    for (pid_t pid : WebProcesses())
        ::kill(pid, SIGKILL);
    ASSERT_TRUE(screen::RunUntil(givenUp, kWaitMs));
    EXPECT_LT(rt::NowMs() - again, rt::kPageBoundMs) << "given up at its bound, not at its process's end";
    ASSERT_TRUE(input.Keys({"F7"}));
    key = T2K_NO_KEY;
    EXPECT_TRUE(screen::RunUntil(
        [&] {
            if (key == T2K_NO_KEY) key = page->getKey();
            return key != T2K_NO_KEY;
        },
        kWaitMs));
    EXPECT_EQ(key, VK_F7);
    delete page;
}

} // namespace
