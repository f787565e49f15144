#pragma once
// The application object: builds the main window, runs the message loop, and pumps the
// messages already waiting for those who ask.
#include "framework/window.h"

#include <string>

class TFrameWindow;

class TMsgThread {
public:
    virtual ~TMsgThread() = default;
    // Dispatches every message already waiting (no wait); true when there was one.
    bool PumpWaitingMessages();
    // Gets, translates and dispatches messages until the quit message; answers its exit code.
    virtual int MessageLoop();
};

class TApplication : public TModule, public TMsgThread {
public:
    explicit TApplication(const char* name = nullptr);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The application of the windows made from now on (a default one when none was built).
    static TApplication* Current();

    // Builds the main window (the default: a frame titled with the application's name).
    virtual void InitMainWindow();
    // Builds, creates and shows the main window.
    virtual void InitInstance();
    virtual int TermInstance(int status) { return status; }
    // InitInstance, then the message loop until the quit message; answers the exit code.
    virtual int Run();

    TFrameWindow* GetMainWindow() const { return m_pMainWindow; }
    // The application owns its main window and deletes it with itself; answers the previous one.
    TFrameWindow* SetMainWindow(TFrameWindow* window);
    // A window is being deleted: the applications that had it as main window forget it.
    static void WindowGone(TWindow* window);
    // False once that application object is gone.
    static bool IsAlive(const TApplication* app);

    int nCmdShow = SW_SHOW;

private:
    TFrameWindow* m_pMainWindow = nullptr;
    TApplication* m_pPrevious;
};
