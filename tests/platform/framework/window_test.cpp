// Framework windows: response tables, ownership, self-deletion, dialogs, the application.
#include "framework/application.h"
#include "framework/frame.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// A visible popup window, so that a test can create it without a parent. Its table answers two
// messages and leaves the rest to TWindow.
class Base : public TWindow {
public:
    explicit Base(TWindow* parent = nullptr) : TWindow(parent, "base") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 300;
        Attr.H = 200;
    }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {
            OnMessage<WM_USER + 1, &Base::One>(),
            OnMessage<WM_USER + 2, &Base::Two>(),
        };
        return SearchTable(table, info) || TWindow::Find(info);
    }
    LRESULT One(WPARAM w, LPARAM) { return 100 + static_cast<LRESULT>(w); }
    // Returns int32_t where the other handlers return LRESULT; the table takes both.
    int32_t Two(WPARAM, LPARAM) { return 2; }
};

class Derived : public Base {
public:
    using Base::Base;
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {
            OnMessage<WM_USER + 2, &Derived::OwnTwo>(),
            OnMessage<WM_USER + 3, &Derived::Three>(),
        };
        // The search stops at the first table with an entry, so WM_USER + 2 gives 22 and not 2,
        // while WM_USER + 1 falls through to Base and gives 100 + 5.
        return SearchTable(table, info) || Base::Find(info);
    }
    LRESULT OwnTwo(WPARAM, LPARAM) { return 22; }
    // The value has bit 32 set above a low part of 3, so cutting the result to 32 bits shows as
    // exactly 3.
    LRESULT Three(WPARAM, LPARAM) { return static_cast<LRESULT>(0x1'0000'0003LL); }
};

TEST(ResponseTable, SearchesTheClassThenItsBases) {
    TestInstallation inst;
    Derived w;
    ASSERT_TRUE(w.Create());
    struct Case {
        UINT msg;
        LRESULT expected;
    } cases[] = {
        {WM_USER + 1, 105}, // the base's entry
        {WM_USER + 2, 22},  // the class's own entry comes first
        {WM_USER + 3, 3},   // results are 32 bits
        {WM_USER + 4, 0},   // no entry: default processing
    };
    for (const Case& c : cases) EXPECT_EQ(w.SendMessageA(c.msg, 5, 0), c.expected) << c.msg;
}

// Deletes itself from its own key handler, as a screen that ends the program does.
class SelfDeleting : public TWindow {
public:
    explicit SelfDeleting(TWindow* parent, int* deleted) : TWindow(parent, "self"), m_pDeleted(deleted) {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 100;
        Attr.H = 100;
    }
    // The count is kept outside the object, where a test can still read it once the window is
    // gone.
    ~SelfDeleting() override { ++*m_pDeleted; }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnKeyDown<&SelfDeleting::EvKeyDown>()};
        return SearchTable(table, info) || TWindow::Find(info);
    }
    void EvKeyDown(UINT key, UINT, UINT) {
        // The window must come from new, and nothing may touch its members after this point.
        if (key == VK_F1) delete this;
    }

private:
    int* m_pDeleted;
};

class FrameworkTest : public ScreenTest {};

TEST_F(FrameworkTest, AWindowThatDeletesItselfInItsKeyHandlerIsGoneSafely) {
    Base owner;
    ASSERT_TRUE(owner.Create());
    int deleted = 0;
    auto* w = new SelfDeleting(&owner, &deleted);
    ASSERT_TRUE(w->Create());
    // Kept apart because the pointer is no longer valid after the key, while the handle can still
    // be asked about.
    HWND handle = w->GetHandle();
    EXPECT_EQ(GetFocus(), handle);
    Press(VK_F1);
    EXPECT_TRUE(RunUntil([&] { return deleted == 1; }, 1000));
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(owner.GetChildren().empty());
    EXPECT_EQ(GetFocus(), owner.GetHandle()) << "the focus goes back to the owner";
}

TEST_F(FrameworkTest, AParentDeletesItsChildrenAndCreatesThemWithItself) {
    int deleted = 0;
    HWND childHandle = nullptr;
    {
        Base parent;
        auto* child = new SelfDeleting(&parent, &deleted);
        // Create is not called on the child: the parent makes it along with itself, so the style
        // has to be set before that.
        child->Attr.Style = WS_CHILD | WS_VISIBLE;
        ASSERT_TRUE(parent.Create());
        childHandle = child->GetHandle();
        EXPECT_TRUE(IsWindow(childHandle)) << "made before the parent was created: created with it";
        EXPECT_EQ(GetParent(childHandle), parent.GetHandle());
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(IsWindow(childHandle));
}

// A frame that holds the keyboard when its client comes hands the keys to the client; a frame
// without the focus takes nothing from another window.
TEST_F(FrameworkTest, AClientSetOnAFocusedFrameGetsTheKeys) {
    int deleted = 0;
    TFrameWindow frame(nullptr, "Atelier");
    frame.Attr.W = 400;
    frame.Attr.H = 300;
    ASSERT_TRUE(frame.Create());
    frame.ShowWindow(SW_SHOW);
    frame.SetFocus();
    ASSERT_EQ(GetFocus(), frame.GetHandle());
    auto* client = new SelfDeleting(&frame, &deleted);
    ASSERT_TRUE(client->Create());
    // Creating the visible client took the focus. It goes back to the frame, so that
    // SetClientWindow finds the frame holding the keyboard.
    frame.SetFocus();
    frame.SetClientWindow(client);
    EXPECT_EQ(GetFocus(), client->GetHandle());
    Press(VK_F1);
    EXPECT_TRUE(RunUntil([&] { return deleted == 1; }, 1000)) << "the key reached the client";

    Base other;
    ASSERT_TRUE(other.Create());
    other.SetFocus();
    auto* second = new SelfDeleting(&frame, &deleted);
    ASSERT_TRUE(second->Create());
    // Again the new window took the focus on creation; this time another window must hold it when
    // the client is set, and must keep it.
    other.SetFocus();
    frame.SetClientWindow(second);
    EXPECT_EQ(GetFocus(), other.GetHandle());
}

class OkDialog : public TDialog {
public:
    explicit OkDialog(TWindow* parent) : TDialog(parent, 21000) {}
};

TEST_F(FrameworkTest, ModalDialogDisablesItsOwnerAndAnswersHowItWasClosed) {
    Base owner;
    ASSERT_TRUE(owner.Create());
    OkDialog dialog(&owner);
    bool ownerDisabled = false;
    std::string loops;
    // Set up before Execute, which returns only when the dialog is closed. The state of the owner
    // and of the loops is noted before IDOK ends the dialog.
    WhenOnTop<OkDialog>([&](OkDialog& d) {
        ownerDisabled = !owner.IsWindowEnabled();
        loops = rt::win::DescribeLoops();
        d.SendMessageA(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_NE(loops.find("modal OkDialog"), std::string::npos) << loops;
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(GetActiveWindow(), owner.GetHandle());
}

TEST_F(FrameworkTest, ModalDialogEndsWithCancelWhenTheLoopsEnd) {
    Base owner;
    ASSERT_TRUE(owner.Create());
    OkDialog dialog(&owner);
    // The quit arrives while the dialog's own loop runs; Execute must then return, with IDCANCEL,
    // and enable the owner again.
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

class App : public TApplication {
public:
    App() : TApplication("Atelier") {}
    // The main window does not exist before Run, so the test below reaches it from a step carried
    // out during the run.
    void InitMainWindow() override { SetMainWindow(new TFrameWindow(nullptr, "Atelier", new Base())); }
};

TEST_F(FrameworkTest, ApplicationRunsUntilItsMainWindowIsClosed) {
    App app;
    TRect clientArea;
    TRect frameClient;
    Display().Do("close the frame", [&] {
        TFrameWindow* frame = app.GetMainWindow();
        // This rectangle is in screen coordinates and the frame's client rectangle starts at (0,
        // 0), so the latter is moved by the client origin before the two are compared. Both are
        // copied because the windows are gone after Run.
        clientArea = frame->GetClientWindow()->GetWindowRect();
        frameClient = frame->GetClientRect();
        TPoint origin(0, 0);
        frame->ClientToScreen(origin);
        frameClient.Offset(origin.x, origin.y);
        // Posted rather than sent, so the frame closes after this step has finished with it.
        frame->PostMessageA(WM_CLOSE);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(clientArea, frameClient) << "the client fills the frame";
    // The search ignores case, so finding nothing means that the frame is gone, not that the
    // spelling differs.
    EXPECT_EQ(FindWindowA(nullptr, "atelier"), nullptr);
}

TEST_F(FrameworkTest, FindWindowLooksForTopLevelTitlesWithoutCase) {
    Base w;
    w.SetCaption("RZ2000");
    ASSERT_TRUE(w.Create());
    EXPECT_EQ(FindWindowA(nullptr, "rz2000"), w.GetHandle());
    // The caption was replaced above, so this match comes from the window's class name, which is
    // that of the C++ class.
    EXPECT_EQ(FindWindowA("Base", nullptr), w.GetHandle());
    EXPECT_EQ(FindWindowA(nullptr, "inter"), nullptr);
}

} // namespace
