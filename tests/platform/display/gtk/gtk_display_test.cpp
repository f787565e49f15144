// The GTK display on an X server of the test's own: keys pressed through the server reach the
// screens, the screens show on it, and the HTML windows run their pages in WebKit.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "forms/dialogs.h"
#include "framework/dc.h"
#include "framework/frame.h"
#include "gtk_test.h"
#include "runtime/clock.h"
#include "runtime/desktop.h"
#include "runtime/text.h"
#include "support/installation.h"
#include "support/screen.h"
#include "win/key_rule.h"
#include "win/menu.h"
#include "win/modal_wait.h"
#include "win/stop_signals.h"
#include "winlib/htmlwindow.h"
#include "winlib/webvu.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using gtk_test::kWaitMs;

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A process started by a test of this program on the server that test owns takes it.
        const char* given = std::getenv(gtk_test::kGivenDisplayVariable);
        std::string error;
        if (!given) {
            ASSERT_TRUE(m_Server.Start(static_cast<int>(kWaitMs), error)) << error;
        }
        ::setenv("DISPLAY", given ? given : m_Server.Display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("GDK_BACKEND", "x11", 1);
    }
    void TearDown() override { m_Server.Stop(5000); }
    // Ends the server under the display (the display's end, in a process of its own).
    void EndServer() { m_Server.Stop(5000); }

private:
    XvfbServer m_Server;
};

[[maybe_unused]] ::testing::Environment* const g_xvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

class GtkDisplayTest : public gtk_test::DisplayTest {
protected:
    // Gives the display's top-level window the keyboard through the server.
    bool Focus() { return input.Focus(display->XWindowId()); }

    gtk_test::ServerInput input;
};

// A window of the size of the display that keeps its keys, characters and clicks.
class InputWindow : public TWindow {
public:
    InputWindow() : TWindow(nullptr, "input") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {
            OnMessage<WM_KEYDOWN, &InputWindow::Key>(),
            OnMessage<WM_CHAR, &InputWindow::Char>(),
            OnMessage<WM_LBUTTONDOWN, &InputWindow::Click>(),
            OnMessage<rt::win::WM_KEYWHILEBUSY, &InputWindow::BusyKey>(),
        };
        return SearchTable(table, info) || TWindow::Find(info);
    }
    LRESULT Key(WPARAM vk, LPARAM) {
        if (vk != VK_SHIFT && vk != VK_CONTROL) keys.push_back(static_cast<UINT>(vk));
        return 0;
    }
    // A key typed while the program is busy: this window acts on none.
    LRESULT BusyKey(WPARAM vk, LPARAM) {
        if (vk != VK_SHIFT && vk != VK_CONTROL) busyKeys.push_back(static_cast<UINT>(vk));
        return rt::win::KeyDroppedWhileBusy;
    }
    LRESULT Char(WPARAM ch, LPARAM) {
        chars += static_cast<char>(ch);
        return 0;
    }
    void Paint(TDC& dc, bool, TRect&) override {
        if (green) dc.FillRect(TRect(0, 0, 800, 600), TBrush(TColor(0, 160, 0)));
    }
    bool green = false;
    LRESULT Click(WPARAM, LPARAM lp) {
        clicks.push_back({static_cast<int>(lp & 0xFFFF), static_cast<int>((lp >> 16) & 0xFFFF)});
        return 0;
    }
    std::vector<UINT> keys;
    std::vector<UINT> busyKeys;
    std::string chars;
    std::vector<std::pair<int, int>> clicks;
};

class ClickedChild : public InputWindow {
public:
    explicit ClickedChild(TWindow* parent) {
        SetParent(parent);
        Attr.Style = WS_CHILD | WS_VISIBLE;
        Attr.X = 100;
        Attr.Y = 50;
        Attr.W = 200;
        Attr.H = 100;
        EnableAutoCreate(true);
    }
};

bool Near(uint32_t pixel, uint32_t rgb) {
    auto channel = [](uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    for (int shift : {0, 8, 16})
        if (std::abs(channel(pixel, shift) - channel(rgb, shift)) > 8) return false;
    return true;
}

// Pixels of a rectangle of the picture that match a colour, and light ones (text on dark).
int CountPixels(const rt::Picture& p, int left, int top, int right, int bottom,
                const std::function<bool(uint32_t)>& f) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, p.height); ++y)
        for (int x = std::max(0, left); x < std::min(right, p.width); ++x)
            if (f(p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)])) ++n;
    return n;
}

bool IsLight(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 170 && ((pixel >> 8) & 0xFF) > 170 && (pixel & 0xFF) > 170;
}

TEST_F(GtkDisplayTest, TheScreenShowsItsKeyBarAndTakesF2FromTheServer) {
    auto* screen =
        new TT2KBoxWindow(nullptr, "Contrôle des clés", "Sous-titre", {"Appuyez sur F2 pour continuer."}, "");
    screen->Attr.X = screen->Attr.Y = 0;
    screen->Attr.W = 800;
    screen->Attr.H = 600;
    screen->affichagePrev(1);
    screen->setFTextKey(1, "Suivant", 1);
    screen->setFTextKey(2, "Oui", 1);
    ASSERT_TRUE(screen->Create());
    screen->ShowWindow(SW_SHOW);
    screen->UpdateWindow();
    ASSERT_TRUE(display->Present(kWaitMs));

    ASSERT_TRUE(Focus());
    ASSERT_TRUE(input.Keys({"F2"}));
    int key = T2K_NO_KEY;
    EXPECT_TRUE(screen::RunUntil(
        [&] {
            if (key == T2K_NO_KEY) key = screen->getKey();
            return key != T2K_NO_KEY;
        },
        kWaitMs));
    EXPECT_EQ(key, 113);

    ASSERT_TRUE(display->Present(kWaitMs));
    rt::Picture shot;
    ASSERT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-keybar.png")));
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    // The title band on top, the white main zone, and the dark key bar along the bottom whose
    // boxes of F1, F2 and F3 hold their labels and whose rest is empty.
    EXPECT_GT(CountPixels(shot, 0, 0, 800, 20, [](uint32_t p) { return Near(p, 0x004884); }), 800 * 20 / 2);
    EXPECT_GT(CountPixels(shot, 0, 100, 800, 500, [](uint32_t p) { return Near(p, 0xFFFFFF); }), 800 * 400 / 2);
    constexpr int barTop = 600 - 36;
    EXPECT_GT(CountPixels(shot, 0, barTop, 800, 600, [](uint32_t p) { return Near(p, 0x30343C); }), 800 * 36 / 2);
    TClientDC dc(screen->GetHandle());
    std::vector<TT2KWindow::KeyCell> cells = screen->KeyBarLayout(dc);
    ASSERT_EQ(cells.size(), 3u);
    int end = 0;
    for (const TT2KWindow::KeyCell& cell : cells) {
        EXPECT_EQ(cell.position, &cell - cells.data());
        EXPECT_GT(CountPixels(shot, cell.rect.left + 1, barTop + 3, cell.rect.right - 1, 600 - 3, IsLight), 20)
            << "the label of F" << cell.position + 1;
        end = cell.rect.right;
    }
    EXPECT_EQ(CountPixels(shot, end + 2, barTop + 3, 800, 600 - 3, IsLight), 0) << "no other key is on the bar";
    delete screen;
}

TEST_F(GtkDisplayTest, KeysAndClicksOfTheServerBecomeTheWindowsInput) {
    InputWindow window;
    auto* child = new ClickedChild(&window);
    ASSERT_TRUE(window.Create());
    window.SetFocus();
    // Keys reach a window only once it is painted: the test's own loop paints nothing before the
    // server's keys come.
    ::UpdateWindow(window.GetHandle());
    ::UpdateWindow(child->GetHandle());
    ASSERT_TRUE(display->Present(kWaitMs));
    ASSERT_TRUE(Focus());
    ASSERT_TRUE(input.Keys({"F1", "F12", "Return", "Escape", "Left", "Up", "Right", "Down", "a", "shift+b", "5"}));
    ASSERT_TRUE(input.ClickAt(150, 80));
    ASSERT_TRUE(input.ClickAt(20, 500));
    // The server delivers its input in order: once the last click is in, every key before it is.
    EXPECT_TRUE(screen::RunUntil([&] { return window.clicks.size() == 1 && child->clicks.size() == 1; }, kWaitMs));
    std::vector<UINT> expected{112, 123, 13, 27, 37, 38, 39, 40, 65, 66, 53};
    EXPECT_EQ(window.keys, expected);
    EXPECT_EQ(window.chars, "\r\x1b"
                            "aB5");
    EXPECT_EQ(child->clicks, (std::vector<std::pair<int, int>>{{50, 30}}));
    EXPECT_EQ(window.clicks, (std::vector<std::pair<int, int>>{{20, 500}}));
}

// A window of the size of the display that keeps the left button's messages, in order.
class ButtonWindow : public TWindow {
public:
    ButtonWindow() : TWindow(nullptr, "buttons") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {
            OnMessage<WM_LBUTTONDOWN, &ButtonWindow::Down>(),
            OnMessage<WM_LBUTTONUP, &ButtonWindow::Up>(),
            OnMessage<WM_LBUTTONDBLCLK, &ButtonWindow::Double>(),
        };
        return SearchTable(table, info) || TWindow::Find(info);
    }
    LRESULT Down(WPARAM, LPARAM lp) { return Note("down", lp); }
    LRESULT Up(WPARAM, LPARAM lp) { return Note("up", lp); }
    LRESULT Double(WPARAM, LPARAM lp) { return Note("double", lp); }
    LRESULT Note(const char* what, LPARAM lp) {
        buttons.push_back(std::string(what) + " " + std::to_string(lp & 0xFFFF) + "," +
                          std::to_string((lp >> 16) & 0xFFFF));
        return 0;
    }
    std::vector<std::string> buttons;
};

// A double-click through the server reaches the window as the window system gives it: press,
// release, double-click, release; its second press is the double-click alone. A click elsewhere
// after it is a click of its own.
TEST_F(GtkDisplayTest, ADoubleClickOfTheServerIsAPressAReleaseADoubleClickAndARelease) {
    ButtonWindow window;
    ASSERT_TRUE(window.Create());
    ::UpdateWindow(window.GetHandle());
    ASSERT_TRUE(display->Present(kWaitMs));
    ASSERT_TRUE(input.DoubleClickAt(150, 80));
    ASSERT_TRUE(input.ClickAt(400, 300));
    // The server delivers its input in order: once the last release is in, every button before it is.
    EXPECT_TRUE(
        screen::RunUntil([&] { return window.buttons.size() >= 6 && window.buttons.back() == "up 400,300"; }, kWaitMs));
    EXPECT_EQ(window.buttons, (std::vector<std::string>{"down 150,80", "up 150,80", "double 150,80", "up 150,80",
                                                        "down 400,300", "up 400,300"}));
}

// A frame that keeps its placement puts the program's window on the desktop where it was, and
// finds it where the user moved it since.
TEST_F(GtkDisplayTest, TheProgramsWindowGoesWhereItIsPlacedAndIsFoundWhereTheUserMovedIt) {
    InputWindow window;
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(display->Present(kWaitMs));
    const unsigned long xid = display->XWindowId();
    // The server tells nothing to the window system when the window has moved: look again now
    // and then.
    auto eventually = [](const std::function<bool()>& met) {
        const uint64_t deadline = rt::NowMs() + kWaitMs;
        while (!met()) {
            if (rt::NowMs() > deadline) return false;
            screen::RunFor(50);
        }
        return true;
    };
    rt::MoveProgramWindow(200, 100);
    int x = -1;
    int y = -1;
    EXPECT_TRUE(eventually([&] { return input.Position(xid, x, y) && x == 200 && y == 100; })) << x << "," << y;
    ASSERT_TRUE(input.Move(xid, 300, 150));
    EXPECT_TRUE(eventually([&] {
        rt::ProgramWindowPosition(x, y);
        return x == 300 && y == 150;
    })) << x
        << "," << y;
    int left = -1;
    int top = -1;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(rt::DesktopArea(left, top, width, height));
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_GT(width, 0);
}

// A loop that never waits, as the live parameters read the vehicle back to back, only peeks the
// queue between two pieces of work: the server's keys reach it, and what it draws shows.
TEST_F(GtkDisplayTest, ALoopThatOnlyPeeksTakesTheServersKeysAndShowsWhatItDraws) {
    InputWindow window;
    ASSERT_TRUE(window.Create());
    window.SetFocus();
    ::UpdateWindow(window.GetHandle());
    ASSERT_TRUE(display->Present(kWaitMs));
    ASSERT_TRUE(Focus());
    ASSERT_TRUE(input.Keys({"F1"}));
    // The loop's work changes what the window shows, as a new value of a parameter does.
    window.green = true;
    window.Invalidate();
    auto green = [](uint32_t p) { return Near(p, 0x00A000); };
    bool shown = false;
    const uint64_t deadline = rt::NowMs() + kWaitMs;
    for (int cycle = 0; (!shown || window.keys.empty()) && rt::NowMs() < deadline; ++cycle) {
        rt::win::RunWaitingMessages();
        rt::Picture shot;
        if (!shown && cycle % 50 == 0 && display->Screenshot(shot, ""))
            shown = CountPixels(shot, 0, 0, 800, 600, green) > 800 * 600 / 2;
    }
    EXPECT_EQ(window.keys, std::vector<UINT>{112});
    EXPECT_TRUE(shown) << "the drawing reached the screen";
}

// A key the server gives while the program is busy (a busy wait, then the pumps of the busy work)
// is offered to the screen it was typed on, which does not take it, and reaches no window; the
// screen goes away and the work shows another, which the key never reaches: only a key typed once
// it waits is its.
TEST_F(GtkDisplayTest, AKeyTypedWhileBusyReachesNoLaterScreen) {
    auto typedOn = std::make_unique<InputWindow>();
    ASSERT_TRUE(typedOn->Create());
    typedOn->SetFocus();
    ::UpdateWindow(typedOn->GetHandle());
    ASSERT_TRUE(display->Present(kWaitMs));
    ASSERT_TRUE(Focus());
    InputWindow built;
    {
        const rt::win::Busy busy;
        ASSERT_TRUE(input.Keys({"F1"}));
        rt::win::WaitFor vehicle;
        vehicle.label = "the vehicle";
        vehicle.busy = true;
        vehicle.deadlineMs = static_cast<UINT>(kWaitMs);
        vehicle.done = [&typedOn] { return !typedOn->busyKeys.empty(); };
        vehicle.tickMs = 10;
        vehicle.tick = [] { return true; };
        EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Done) << "the key came in";
        for (int i = 0; i < 50; ++i)
            rt::win::RunWaitingMessages();
        EXPECT_EQ(typedOn->keys, std::vector<UINT>{});
        EXPECT_EQ(typedOn->busyKeys, std::vector<UINT>{112});
        typedOn->Destroy();
        typedOn.reset();
        ASSERT_TRUE(built.Create());
        built.SetFocus();
        rt::win::RunWaitingMessages();
    }
    EXPECT_FALSE(screen::RunUntil([&] { return !built.keys.empty(); }, 300));
    ASSERT_TRUE(input.Keys({"F3"}));
    EXPECT_TRUE(screen::RunUntil([&] { return !built.keys.empty(); }, kWaitMs));
    EXPECT_EQ(built.keys, std::vector<UINT>{114});
}

// A wait whose tick is due again and again, each tick costing more than its period (15 ms every
// 10 ms, as a transfer's turn that would wait for its news): the key the server gives meanwhile
// reaches the screen it was typed on, and what the window draws meanwhile shows on the server,
// both while the ticks go on. A timer is the lowest of messages: were it not, neither would come
// before the wait's deadline, however long it is (the ticks are always due), so that the deadline
// is the one bound, far above what a loaded machine takes.
TEST_F(GtkDisplayTest, AWaitWhoseTickIsAlwaysDueStillTakesTheServersKeysAndShowsItsDrawing) {
    InputWindow window;
    ASSERT_TRUE(window.Create());
    window.SetFocus();
    ASSERT_TRUE(display->Present(kWaitMs));
    ASSERT_TRUE(Focus());
    auto green = [](uint32_t p) { return Near(p, 0x00A000); };
    int ticks = 0;
    uint64_t newsAt = 0, keyAt = 0, shownAt = 0;
    rt::win::WaitFor wait;
    wait.label = "a costly tick";
    wait.busy = true;
    wait.deadlineMs = 30000;
    wait.tickMs = 10;
    wait.tick = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (++ticks == 10) {
            // The technician types, and the window has something new to show.
            EXPECT_TRUE(input.Keys({"F1"}));
            window.green = true;
            window.Invalidate();
            newsAt = rt::NowMs();
        }
        rt::Picture shot;
        if (newsAt && !shownAt && ticks % 5 == 0 && display->Screenshot(shot, "") &&
            CountPixels(shot, 0, 0, 800, 600, green) > 800 * 600 / 2)
            shownAt = rt::NowMs();
        return true;
    };
    wait.done = [&] {
        if (newsAt && !keyAt && !window.busyKeys.empty()) keyAt = rt::NowMs();
        return keyAt && shownAt;
    };
    EXPECT_EQ(rt::win::ModalWait(wait), rt::win::WaitEnd::Done) << "the ticks went on to the deadline";
    EXPECT_EQ(window.busyKeys, std::vector<UINT>{112});
    ASSERT_NE(keyAt, 0u) << "the key never came";
    ASSERT_NE(shownAt, 0u) << "the drawing never showed";
}

TEST_F(GtkDisplayTest, SystemMessageBoxesAreAnsweredByKeys) {
    InputWindow window;
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(display->Present(kWaitMs));
    // Keys typed once the box is drawn reach it: F1 is not one of its keys, Enter closes it. (No
    // box takes a key typed before it was drawn.)
    ASSERT_TRUE(Focus());
    static gtk_test::ServerInput* typist;
    static HWND owner;
    static bool typed;
    typist = &input;
    owner = window.GetHandle();
    typed = false;
    ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        const HWND box = rt::win::KeyTarget();
        if (typed || !box || box == owner || !rt::win::WhollyDrawn(box)) return;
        typed = true;
        ::KillTimer(nullptr, id);
        EXPECT_TRUE(typist->Keys({"F1", "Return"}));
    });
    EXPECT_EQ(MessageBoxA(window.GetHandle(), "Le calculateur est prêt.", "Information", MB_OK), IDOK);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(window.IsWindowEnabled());
    EXPECT_EQ(GetActiveWindow(), window.GetHandle());
}

TEST_F(GtkDisplayTest, TheHtmlWindowRunsItsPageInTheView) {
    inst.WriteFile("PAGES/mesure.htm",
                   "<html><head><meta charset=\"windows-1252\"></head><body style=\"background:#00C000\">"
                   "<p id=\"p\">...</p><script>\n"
                   "window.rzValue = 6 * 7;\n"
                   "document.getElementById('p').textContent = 'Mesure prête';\n"
                   "</script></body></html>\n");
    auto* page = new CHtmlWindow(nullptr, "Mesures", "gauche", "droite", "");
    ASSERT_TRUE(page->Create());
    page->createHTMLControl();
    page->showWindow(1);
    EXPECT_EQ(page->openFile("PAGES\\absente.htm"), 0);
    ASSERT_EQ(page->openFile("PAGES\\MESURE.HTM"), 1);
    // Scripts asked for while the page loads run once it has loaded.
    page->executeScript("window.rzValue += 1;", "javascript");
    std::string value;
    ASSERT_TRUE(display->EvaluateScript(page->GetHandle(), "String(window.rzValue)", value, kWaitMs));
    EXPECT_EQ(value, "43");
    ASSERT_TRUE(display->EvaluateScript(page->GetHandle(), "document.getElementById('p').textContent", value, kWaitMs));
    EXPECT_EQ(value, rt::Cp1252ToUtf8("Mesure prête"));
    page->executeScript("window.rzValue = 'vb';", "vbscript");
    page->refreshHTML();
    ASSERT_TRUE(display->EvaluateScript(page->GetHandle(), "String(window.rzValue)", value, kWaitMs));
    EXPECT_EQ(value, "42");

    // The page covers the main zone of the window, between its title band and its key bar.
    rt::Picture shot;
    TRect zone = page->getClientArea();
    auto green = [](uint32_t p) { return Near(p, 0x00C000); };
    uint64_t deadline = rt::NowMs() + kWaitMs;
    int shown = 0;
    while (rt::NowMs() < deadline) {
        ASSERT_TRUE(display->Present(kWaitMs));
        ASSERT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-html.png")));
        shown = CountPixels(shot, zone.left, zone.top, zone.right, zone.bottom, green);
        if (shown > zone.Width() * zone.Height() * 9 / 10) break;
        screen::RunUntil([] { return false; }, 50);
    }
    EXPECT_GT(shown, zone.Width() * zone.Height() * 9 / 10);
    EXPECT_EQ(CountPixels(shot, 0, 0, 800, zone.top, green), 0);
    EXPECT_EQ(CountPixels(shot, 0, zone.bottom, 800, 600, green), 0);
    delete page;
}

// The HTML control of the parameter windows shows a blank page at once, then the live page once
// it is built, refreshed; the values pushed into it from then on reach the page that was given,
// whether the blank page had finished loading or not.
TEST_F(GtkDisplayTest, TheHtmlControlRunsTheScriptsInThePageGivenAfterTheBlankOne) {
    inst.WriteFile("PAGES/direct.htm", "<html><head><meta charset=\"windows-1252\"><script>\n"
                                       "function updateValueEx(i, t) {\n"
                                       "  document.getElementById('valeur-' + i).textContent = t;\n"
                                       "  window.rzPushes = (window.rzPushes || 0) + 1;\n"
                                       "}\n"
                                       "</script></head><body><p id=\"valeur-0\"></p><p id=\"valeur-1\"></p>"
                                       "</body></html>\n");
    for (bool blankLoaded : {true, false}) {
        SCOPED_TRACE(blankLoaded ? "the blank page loaded first" : "the blank page still loading");
        InputWindow window;
        ASSERT_TRUE(window.Create());
        WrapperCtrlHtml control;
        ASSERT_EQ(control.CreerCtrl(10, 10, 600, 400, window.GetHandle()), 1);
        ASSERT_EQ(control.OuvrirFichier("about:blank"), 1);
        control.AfficherCtrl();
        std::string value;
        if (blankLoaded) {
            ASSERT_TRUE(display->EvaluateScript(window.GetHandle(), "document.readyState", value, kWaitMs));
            EXPECT_EQ(value, "complete");
        }
        ASSERT_EQ(control.OuvrirFichier("PAGES\\DIRECT.HTM"), 1);
        control.AfficherCtrl();
        control.Refresh();
        control.execScript("updateValueEx('0', '780');", "javascript");
        control.execScript("updateValueEx('1', 'Relâché');", "javascript");
        ASSERT_TRUE(display->EvaluateScript(window.GetHandle(),
                                            "document.getElementById('valeur-0').textContent + '|' + "
                                            "document.getElementById('valeur-1').textContent + '|' + window.rzPushes",
                                            value, kWaitMs));
        EXPECT_EQ(value, rt::Cp1252ToUtf8("780|Relâché|2"));
        // Once loaded, a value goes into the page at once.
        control.execScript("updateValueEx('0', '812');", "javascript");
        ASSERT_TRUE(display->EvaluateScript(window.GetHandle(), "document.getElementById('valeur-0').textContent",
                                            value, kWaitMs));
        EXPECT_EQ(value, "812");
    }
}

// A frame with a menu bar whose titles and items are clicked through the server.
class MenuFrame : public TFrameWindow {
public:
    explicit MenuFrame(TWindow* client) : TFrameWindow(nullptr, "Atelier", client) {
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = 800;
        Attr.H = 600;
    }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnCommand<11, &MenuFrame::Open>()};
        return SearchTable(table, info) || TFrameWindow::Find(info);
    }
    void Open() { ++opened; }
    int opened = 0;
};

HMENU BuildClickedMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 11, "&Ouvrir");
    AppendMenuA(file, MF_STRING, 12, "Fermer");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Fichier");
    return bar;
}

TEST_F(GtkDisplayTest, TheMenuBarIsDrawnAndItsClicksSendTheCommand) {
    TFrameWindow::RegisterMenuResource(4343, &BuildClickedMenu);
    auto* client = new InputWindow();
    MenuFrame frame(client);
    ASSERT_TRUE(frame.Create());
    frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(frame.AssignMenu(4343));
    ASSERT_TRUE(display->Present(kWaitMs));
    std::vector<rt::win::MenuCell> bar = rt::win::MenuBarCells(frame.GetHandle());
    ASSERT_EQ(bar.size(), 1u);
    const RECT title = bar[0].rect;
    int x = (title.left + title.right) / 2, y = (title.top + title.bottom) / 2;
    ASSERT_TRUE(input.ClickAt(x, y));
    EXPECT_TRUE(screen::RunUntil([] { return rt::win::OpenMenuLists().size() == 1; }, kWaitMs));
    ASSERT_EQ(rt::win::OpenMenuLists().size(), 1u);
    const rt::win::MenuList list = rt::win::OpenMenuLists()[0];

    ASSERT_TRUE(display->Present(kWaitMs));
    rt::Picture shot;
    ASSERT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-menu.png")));
    // The light band above the client, its open title marked, and the list below it.
    RECT band = rt::win::MenuBarRect(frame.GetHandle());
    auto light = [](uint32_t p) { return Near(p, 0xE0E4E8); };
    EXPECT_GT(CountPixels(shot, title.right, band.top, band.right, band.bottom, light),
              (band.right - title.right) * (band.bottom - band.top) / 2);
    EXPECT_GT(CountPixels(shot, title.left, title.top, title.right, title.bottom,
                          [](uint32_t p) { return Near(p, 0x4080C0); }),
              0);
    EXPECT_GT(CountPixels(shot, list.rect.left, list.rect.top, list.rect.right, list.rect.bottom, light),
              (list.rect.right - list.rect.left) * (list.rect.bottom - list.rect.top) / 2);

    const RECT item = list.cells[0].rect;
    ASSERT_TRUE(input.ClickAt((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    EXPECT_TRUE(screen::RunUntil([&] { return frame.opened == 1; }, kWaitMs));
    EXPECT_TRUE(rt::win::OpenMenuLists().empty());
    EXPECT_TRUE(client->clicks.empty()) << "the menu's clicks stay the menu's";
}

} // namespace

namespace {

// The display server goes away under the program (the X server ends, the session closes): the
// program is not ended at once; every loop quits as on a hang-up, and the end goes on in order
// without the display. In a process of its own (its own server too): once gone, the display
// cannot be opened again in the process.
TEST(GtkDisplayDeathTest, TheDisplaysEndQuitsTheLoopsAsAHangUpDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string error;
            rt::UseVirtualClock(false);
            std::unique_ptr<GtkDisplay> display = GtkDisplay::Open(error);
            if (!display) std::_Exit(4);
            rt::SetDisplayBackend(display.get());
            InputWindow window;
            window.Create();
            if (!display->Present(kWaitMs)) std::_Exit(5);
            static_cast<XvfbEnvironment*>(g_xvfb)->EndServer();
            // A timer, so that a loop the display's end did not reach still ends (with another
            // status).
            const uint64_t deadline = rt::NowMs() + kWaitMs;
            ::SetTimer(nullptr, 0, 200, nullptr);
            MSG msg;
            while (::GetMessageA(&msg, nullptr, 0, 0)) {
                if (rt::NowMs() > deadline) std::_Exit(6);
                ::DispatchMessageA(&msg);
            }
            // The end goes on without the display: windows destroyed, the display let go.
            window.Destroy(0);
            rt::SetDisplayBackend(nullptr);
            display.reset();
            std::fprintf(stderr, "ended in order%s\n", rt::win::QuitBySignal() ? " on the hang-up" : "");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "the display is gone; the program ends(.|\n)*ended in order on the hang-up");
}

// The same end while a wait's tick is due again and again, each tick costing more than its period:
// the display's end is heard at once, not when the wait would end.
TEST(GtkDisplayDeathTest, TheDisplaysEndQuitsAWaitWhoseTickIsAlwaysDue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string error;
            rt::UseVirtualClock(false);
            std::unique_ptr<GtkDisplay> display = GtkDisplay::Open(error);
            if (!display) std::_Exit(4);
            rt::SetDisplayBackend(display.get());
            InputWindow window;
            window.Create();
            if (!display->Present(kWaitMs)) std::_Exit(5);
            int ticks = 0;
            uint64_t endedAt = 0;
            rt::win::WaitFor wait;
            wait.label = "a costly tick";
            wait.busy = true;
            wait.deadlineMs = 20000;
            wait.tickMs = 10;
            wait.tick = [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                if (++ticks == 10) {
                    static_cast<XvfbEnvironment*>(g_xvfb)->EndServer();
                    endedAt = rt::NowMs();
                }
                return true;
            };
            const rt::win::WaitEnd end = rt::win::ModalWait(wait);
            const uint64_t heardMs = rt::NowMs() - endedAt;
            window.Destroy(0);
            rt::SetDisplayBackend(nullptr);
            display.reset();
            std::fprintf(stderr, "wait ended %s after %llu ms\n",
                         end == rt::win::WaitEnd::Quit ? "by the quit" : "otherwise",
                         static_cast<unsigned long long>(heardMs));
            std::_Exit(end == rt::win::WaitEnd::Quit && endedAt && heardMs < 3000 ? 0 : 7);
        },
        ::testing::ExitedWithCode(0), "the display is gone; the program ends(.|\n)*wait ended by the quit");
}

} // namespace
