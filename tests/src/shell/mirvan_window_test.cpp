#include "shell/mirvanWindow.h"

#include "runtime/desktop.h"
#include "support/installation.h"
#include "win/winsys.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A client that keeps the VCI notifications it receives.
class Client : public TWindow {
public:
    Client() : TWindow(nullptr, "client") {}
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnMessage<0x807, &Client::EvSession>()};
        return SearchTable(table, info) || TWindow::Find(info);
    }
    LRESULT EvSession(WPARAM wParam, LPARAM lParam) {
        received.push_back({wParam, lParam});
        return 0;
    }
    std::vector<std::pair<WPARAM, LPARAM>> received;
};

class MirvanWindowTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PathPreservedFiles=SAVE\\\n");
        rt::win::SetScreenSize(1024, 768);
        std::filesystem::create_directories(inst.Root() + "/SAVE");
    }
    // Where the program's window was placed on the desktop.
    static std::pair<int, int> OnDesktop() {
        int x = 0;
        int y = 0;
        rt::ProgramWindowPosition(x, y);
        return {x, y};
    }
    std::unique_ptr<mirvanWindow> Placed() {
        auto frame = std::make_unique<mirvanWindow>(nullptr, "0.1", nullptr, false);
        EXPECT_TRUE(frame->Create());
        return frame;
    }
};

} // namespace

// A placed frame fills the program's window, and that window lies on the desktop where it was,
// whole.
TEST_F(MirvanWindowTest, APlacedFrameOpensWhereItWasAndAtTheDesignSize) {
    struct Case {
        const char* file; // null: no SVGDATA.INI
        int x, y;
    };
    const Case cases[] = {
        {nullptr, 50, 50},
        {"[Window]\r\nX=120\r\nY=80\r\nW=300\r\nH=200\r\n", 120, 80},
        {"[Window]\r\nX=1024\r\nY=768\r\n", 50, 50},
        {"[Window]\r\nX=1023\r\nY=767\r\n", 224, 168}, // moved in: the whole frame shows
        {"[Window]\r\nX=-10\r\nY=-5\r\n", 0, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(inst.Root() + "/SAVE/SVGDATA.INI");
        if (c.file) inst.WriteFile("SAVE/SVGDATA.INI", c.file);
        auto frame = Placed();
        TRect r = frame->GetWindowRect();
        EXPECT_EQ(OnDesktop(), std::make_pair(c.x, c.y)) << (c.file ? c.file : "none");
        EXPECT_EQ(r, TRect(0, 0, 800, 600)) << "W and H of the file never size the frame";
    }
}

// The frame's place and size against the desktop's room: the design size at most the room's, the
// place moved in until the whole frame lies in the room.
TEST(MirvanWindowPlacement, TheFrameFitsTheDesktopItOpensOn) {
    using P = mirvanWindow::Placement;
    struct Case {
        const char* what;
        RECT room;
        P wanted; // the place kept (50, 50 when none is) and the design size
        P placed;
    };
    const Case cases[] = {
        {"none kept, large desktop", {0, 0, 1920, 1080}, {50, 50, 800, 600}, {50, 50, 800, 600}},
        {"kept, large desktop", {0, 0, 1920, 1080}, {300, 200, 800, 600}, {300, 200, 800, 600}},
        {"none kept, 640x480", {0, 0, 640, 480}, {50, 50, 800, 600}, {0, 0, 640, 480}},
        {"kept, 640x480", {0, 0, 640, 480}, {300, 200, 800, 600}, {0, 0, 640, 480}},
        {"none kept, 800x600", {0, 0, 800, 600}, {50, 50, 800, 600}, {0, 0, 800, 600}},
        {"partly off right and bottom", {0, 0, 1024, 768}, {1000, 700, 800, 600}, {224, 168, 800, 600}},
        {"partly off left and top", {0, 0, 1024, 768}, {-799, -599, 800, 600}, {0, 0, 800, 600}},
        {"wholly off right and bottom", {0, 0, 1024, 768}, {1024, 768, 800, 600}, {50, 50, 800, 600}},
        {"wholly off left and top", {0, 0, 1024, 768}, {-800, -600, 800, 600}, {50, 50, 800, 600}},
        {"wholly off, small desktop", {0, 0, 640, 480}, {5000, -5000, 800, 600}, {0, 0, 640, 480}},
        {"a panel above", {0, 30, 1024, 768}, {50, 0, 800, 600}, {50, 30, 800, 600}},
        {"a panel above, 640x480", {0, 30, 640, 480}, {50, 50, 800, 600}, {0, 30, 640, 450}},
        {"a panel at the left", {60, 0, 1024, 768}, {50, 50, 800, 600}, {60, 50, 800, 600}},
        {"second monitor", {1920, 0, 3200, 1024}, {2000, 100, 800, 600}, {2000, 100, 800, 600}},
        {"extreme places", {0, 0, 640, 480}, {INT_MIN, INT_MAX, 800, 600}, {0, 0, 640, 480}},
        {"no room", {0, 0, 0, 0}, {50, 50, 800, 600}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mirvanWindow::FitOnDesktop(c.wanted, c.room), c.placed) << c.what;
}

// A kept place under a panel (the usable area smaller than the screen) is on the screen: it is
// moved in as little as needed; only one wholly off the screen starts again from 50.
TEST(MirvanWindowPlacement, AKeptPlaceUnderAPanelIsMovedIn) {
    using P = mirvanWindow::Placement;
    const RECT screen{0, 0, 1024, 768};
    const rt::FrameExtents framed{1, 1, 24, 5};
    struct Case {
        const char* what;
        RECT room;
        rt::FrameExtents frame;
        P wanted;
        P placed;
    };
    const Case cases[] = {
        {"under a panel below", {0, 0, 1024, 740}, {}, {50, 767, 800, 600}, {50, 140, 800, 600}},
        {"under a panel below, framed", {0, 0, 1024, 740}, framed, {50, 767, 800, 600}, {50, 111, 800, 600}},
        {"on a panel above", {0, 30, 1024, 768}, {}, {50, 10, 800, 600}, {50, 30, 800, 600}},
        {"under a panel at the right", {0, 0, 964, 768}, {}, {1000, 100, 800, 600}, {164, 100, 800, 600}},
        {"on the panel's last pixel", {0, 0, 1024, 740}, framed, {1023, 767, 800, 600}, {222, 111, 800, 600}},
        {"wholly off below the screen", {0, 0, 1024, 740}, {}, {50, 768, 800, 600}, {50, 50, 800, 600}},
        {"wholly off right of the screen", {0, 0, 964, 768}, {}, {1024, 100, 800, 600}, {50, 100, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mirvanWindow::FitOnDesktop(c.wanted, c.room, c.frame, &screen), c.placed) << c.what;
}

// The frame opens on the screen the display tells: a place kept under its panel is moved in.
TEST_F(MirvanWindowTest, APlaceKeptUnderThePanelIsMovedIn) {
    rt::DesktopWindow desktop;
    desktop.width = 1024;
    desktop.height = 740;
    desktop.screenWidth = 1024;
    desktop.screenHeight = 768;
    rt::SetDesktopWindow(std::move(desktop));
    std::filesystem::remove(inst.Root() + "/SAVE/SVGDATA.INI");
    inst.WriteFile("SAVE/SVGDATA.INI", "[Window]\r\nX=50\r\nY=767\r\n");
    {
        auto frame = Placed();
        EXPECT_EQ(OnDesktop(), std::make_pair(50, 140));
    }
    rt::SetDesktopWindow({});
}

// Under a window manager the program's window has a frame around it: a title bar and borders. The
// place is the frame's corner; the window shrinks and the place moves in until the whole frame,
// title bar included, lies in the room.
TEST(MirvanWindowPlacement, TheWholeFrameOfTheWindowManagerFitsTheDesktop) {
    using P = mirvanWindow::Placement;
    const rt::FrameExtents titleBar{0, 0, 24, 0};
    const rt::FrameExtents framed{1, 1, 24, 5}; // borders, a title bar and a handle below
    struct Case {
        const char* what;
        RECT room;
        rt::FrameExtents frame;
        P wanted;
        P placed;
    };
    const Case cases[] = {
        {"640x480, a title bar, none kept", {0, 0, 640, 480}, titleBar, {50, 50, 800, 600}, {0, 0, 640, 456}},
        {"640x480, a title bar, kept", {0, 0, 640, 480}, titleBar, {300, 200, 800, 600}, {0, 0, 640, 456}},
        {"640x480, framed, none kept", {0, 0, 640, 480}, framed, {50, 50, 800, 600}, {0, 0, 638, 451}},
        {"640x480, framed, kept", {0, 0, 640, 480}, framed, {300, 200, 800, 600}, {0, 0, 638, 451}},
        {"640x480, framed, kept off the screen", {0, 0, 640, 480}, framed, {5000, -5000, 800, 600}, {0, 0, 638, 451}},
        {"800x600, a title bar, none kept", {0, 0, 800, 600}, titleBar, {50, 50, 800, 600}, {0, 0, 800, 576}},
        {"800x600, a title bar, kept", {0, 0, 800, 600}, titleBar, {120, 80, 800, 600}, {0, 0, 800, 576}},
        {"800x600, framed, none kept", {0, 0, 800, 600}, framed, {50, 50, 800, 600}, {0, 0, 798, 571}},
        {"800x600, framed, kept", {0, 0, 800, 600}, framed, {120, 80, 800, 600}, {0, 0, 798, 571}},
        {"800x600, framed, kept off the screen", {0, 0, 800, 600}, framed, {800, 600, 800, 600}, {0, 0, 798, 571}},
        {"800x600, framed, a panel above", {0, 30, 800, 600}, framed, {50, 50, 800, 600}, {0, 30, 798, 541}},
        {"1024x768, framed, none kept", {0, 0, 1024, 768}, framed, {50, 50, 800, 600}, {50, 50, 800, 600}},
        {"1024x768, framed, kept: moved in", {0, 0, 1024, 768}, framed, {300, 200, 800, 600}, {222, 139, 800, 600}},
        {"1024x768, framed, kept wholly off", {0, 0, 1024, 768}, framed, {-802, -629, 800, 600}, {50, 50, 800, 600}},
        {"1024x768, framed, a border on", {0, 0, 1024, 768}, framed, {-801, -628, 800, 600}, {0, 0, 800, 600}},
        {"1024x768, no frame", {0, 0, 1024, 768}, {}, {300, 200, 800, 600}, {224, 168, 800, 600}},
        {"a frame larger than the room", {0, 0, 20, 20}, {15, 15, 15, 15}, {50, 50, 800, 600}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const P placed = mirvanWindow::FitOnDesktop(c.wanted, c.room, c.frame);
        EXPECT_EQ(placed, c.placed) << c.what;
        if (c.room.right - c.room.left < c.frame.left + c.frame.right) continue;
        // The whole frame lies in the room.
        EXPECT_GE(placed.x, c.room.left) << c.what;
        EXPECT_GE(placed.y, c.room.top) << c.what;
        EXPECT_LE(placed.x + c.frame.left + placed.w + c.frame.right, c.room.right) << c.what;
        EXPECT_LE(placed.y + c.frame.top + placed.h + c.frame.bottom, c.room.bottom) << c.what;
    }
}

// The frame the display reports shapes the placed frame: on a 640x480 and an 800x600 desktop with a
// title bar and borders, the program's window shrinks so that its frame shows whole, and the place
// kept is the frame's corner.
TEST_F(MirvanWindowTest, UnderAWindowManagerThePlacedFrameShowsWholeWithItsTitleBar) {
    struct Case {
        int width, height;
        const char* file; // null: no SVGDATA.INI
        TRect window;     // the program's window, placed at 0, 0
    };
    const Case cases[] = {
        {640, 480, nullptr, TRect(0, 0, 638, 451)},
        {640, 480, "[Window]\r\nX=300\r\nY=200\r\n", TRect(0, 0, 638, 451)},
        {800, 600, nullptr, TRect(0, 0, 798, 571)},
        {800, 600, "[Window]\r\nX=120\r\nY=80\r\n", TRect(0, 0, 798, 571)},
        {800, 600, "[Window]\r\nX=-5000\r\nY=9000\r\n", TRect(0, 0, 798, 571)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + (c.file ? c.file : "none kept"));
        rt::DesktopWindow desktop;
        desktop.width = c.width;
        desktop.height = c.height;
        desktop.frame = {1, 1, 24, 5};
        rt::SetDesktopWindow(std::move(desktop));
        rt::win::SetScreenSize(c.window.Width(), c.window.Height()); // the display's window inside its frame
        std::filesystem::remove(inst.Root() + "/SAVE/SVGDATA.INI");
        if (c.file) inst.WriteFile("SAVE/SVGDATA.INI", c.file);
        {
            auto frame = Placed();
            EXPECT_EQ(OnDesktop(), std::make_pair(0, 0));
            EXPECT_EQ(frame->GetWindowRect(), c.window);
        }
        const std::string size = "W=" + std::to_string(c.window.Width()) + "\r\nH=" + std::to_string(c.window.Height());
        EXPECT_EQ(inst.ReadFile("SAVE/SVGDATA.INI"),
                  c.file ? "[Window]\r\nX=0\r\nY=0\r\n" + size + "\r\n" : "[Window]\r\n" + size + "\r\nX=0\r\nY=0\r\n");
    }
    rt::SetDesktopWindow({});
}

// On a 640x480 desktop the frame opens whole, at the desktop's size, with or without a place kept;
// it keeps that size when the developer menu comes and goes.
TEST_F(MirvanWindowTest, OnASmallDesktopThePlacedFrameOpensWhole) {
    rt::DesktopWindow desktop;
    desktop.width = 640;
    desktop.height = 480;
    rt::SetDesktopWindow(std::move(desktop));
    rt::win::SetScreenSize(640, 480); // the program's window, no larger than the desktop
    for (const char* file : {static_cast<const char*>(nullptr), "[Window]\r\nX=300\r\nY=200\r\n"}) {
        SCOPED_TRACE(file ? file : "none kept");
        std::filesystem::remove(inst.Root() + "/SAVE/SVGDATA.INI");
        if (file) inst.WriteFile("SAVE/SVGDATA.INI", file);
        {
            auto frame = Placed();
            EXPECT_EQ(OnDesktop(), std::make_pair(0, 0));
            EXPECT_EQ(frame->GetWindowRect(), TRect(0, 0, 640, 480));
            const TRect client = frame->GetClientRect();
            frame->SendMessageA(0x784);
            EXPECT_EQ(frame->GetWindowRect(), TRect(0, 0, 640, 480)) << "the menu bar comes off the client";
            frame->SendMessageA(0x784);
            EXPECT_EQ(frame->GetWindowRect(), TRect(0, 0, 640, 480));
            EXPECT_EQ(frame->GetClientRect(), client);
        }
        EXPECT_EQ(inst.ReadFile("SAVE/SVGDATA.INI"), file ? "[Window]\r\nX=0\r\nY=0\r\nW=640\r\nH=480\r\n"
                                                          : "[Window]\r\nW=640\r\nH=480\r\nX=0\r\nY=0\r\n");
    }
    rt::SetDesktopWindow({});
}

TEST_F(MirvanWindowTest, AFrameWhollyOffTheScreenComesBackAndIsSavedOnIt) {
    struct Case {
        const char* x;
        const char* y;
        int left, top;
    };
    const Case cases[] = {
        {"-100000", "80", 50, 80},
        {"120", "-100000", 120, 50},
        {"0x80000000", "80", 50, 80},
        {"120", "0x80000000", 120, 50},
        {"-800", "-600", 50, 50},
        {"-2147483648", "-2147483648", 50, 50},
        {"-799", "-599", 0, 0},                                // partly on the screen: moved in
        {"-0x-8000000000000000", "0x-8000000000000000", 0, 0}, // no sign after "0x"
    };
    for (const Case& c : cases) {
        const std::string file = std::string("[Window]\r\nX=") + c.x + "\r\nY=" + c.y + "\r\n";
        inst.WriteFile("SAVE/SVGDATA.INI", file);
        {
            auto frame = Placed();
            EXPECT_EQ(OnDesktop(), std::make_pair(c.left, c.top)) << file;
        }
        EXPECT_EQ(inst.ReadFile("SAVE/SVGDATA.INI"), "[Window]\r\nX=" + std::to_string(c.left) +
                                                         "\r\nY=" + std::to_string(c.top) + "\r\nW=800\r\nH=600\r\n")
            << file;
    }
}

TEST_F(MirvanWindowTest, OnlyAPlacedFrameSavesItsPlacement) {
    {
        auto frame = Placed();
        rt::MoveProgramWindow(30, 40); // the user moves the program's window
    }
    EXPECT_EQ(inst.ReadFile("SAVE/SVGDATA.INI"), "[Window]\r\nW=800\r\nH=600\r\nX=30\r\nY=40\r\n");

    std::filesystem::remove(inst.Root() + "/SAVE/SVGDATA.INI");
    {
        mirvanWindow frame(nullptr, "0.1", nullptr, true);
        ASSERT_TRUE(frame.Create());
        TRect r = frame.GetWindowRect();
        EXPECT_EQ(r, TRect(0, 0, 1024, 768)) << "maximised";
    }
    EXPECT_FALSE(inst.Exists("SAVE/SVGDATA.INI"));
}

TEST_F(MirvanWindowTest, TheFrameIgnoresClosingAndPassesTheVciSession) {
    auto frame = Placed();
    auto* client = new Client();
    frame->SetClientWindow(client);
    frame->SendMessageA(WM_CLOSE);
    EXPECT_TRUE(frame->IsWindow());
    EXPECT_EQ(frame->SendMessageA(0x806, 1, 77), 0);
    frame->SendMessageA(0x806, 0, 0);
    EXPECT_EQ(client->received, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 77}, {0, 0}}));
}

TEST_F(MirvanWindowTest, TheDeveloperMenuComesAndGoesAroundTheSameClientArea) {
    auto frame = Placed();
    const TRect client = frame->GetClientRect();
    const TRect outer = frame->GetWindowRect();
    TPoint origin(0, 0);
    frame->ClientToScreen(origin);

    EXPECT_EQ(frame->SendMessageA(0x784), 0);
    ASSERT_NE(frame->GetMenu(), nullptr);
    EXPECT_EQ(frame->GetMenuDescr().Id, 100);
    EXPECT_EQ(frame->GetClientRect(), client);
    EXPECT_EQ(frame->GetWindowRect().Height(), outer.Height() + 20) << "the frame grows by the menu bar";
    EXPECT_EQ(frame->GetWindowRect().top, outer.top);

    frame->SendMessageA(0x784);
    EXPECT_EQ(frame->GetMenu(), nullptr);
    EXPECT_EQ(frame->GetClientRect(), client);
    EXPECT_EQ(frame->GetWindowRect(), outer);
    TPoint again(0, 0);
    frame->ClientToScreen(again);
    EXPECT_EQ(again, origin);
}

TEST_F(MirvanWindowTest, TheDeveloperMenuNeverPushesTheFramePastTheScreen) {
    // The screen is the program's window; a placed frame fills it from its top left corner.
    struct Case {
        bool placed;
        int screenHeight;
        int grows; // what the frame grows by with the menu bar (20 high)
    } cases[] = {{true, 768, 20}, {true, 608, 8}, {true, 600, 0}, {false, 768, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placed ? "placed" : "maximised") + " on a screen " + std::to_string(c.screenHeight) +
                     " high");
        rt::win::SetScreenSize(1024, c.screenHeight);
        auto frame = std::make_unique<mirvanWindow>(nullptr, "0.1", nullptr, !c.placed);
        ASSERT_TRUE(frame->Create());
        const TRect outer = frame->GetWindowRect();
        const TRect client = frame->GetClientRect();
        frame->SendMessageA(0x784);
        EXPECT_EQ(frame->GetWindowRect().Height(), outer.Height() + c.grows);
        EXPECT_LE(frame->GetWindowRect().bottom, c.screenHeight);
        EXPECT_EQ(frame->GetClientRect().Height(), client.Height() - 20 + c.grows) << "the rest comes off the client";
        frame->SendMessageA(0x784);
        EXPECT_EQ(frame->GetWindowRect(), outer);
        EXPECT_EQ(frame->GetClientRect(), client);
        frame->Destroy(0);
    }
    std::filesystem::remove(inst.Root() + "/SAVE/SVGDATA.INI");
}
