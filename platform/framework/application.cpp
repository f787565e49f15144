/*
 * Runs the program around one main window and keeps a list of live application objects that the
 * static lookups share. Constructors append to the list and destructors remove from it, so the
 * newest one still alive is the current one. Run builds and shows the window, handles messages
 * until the quit message, then passes the exit code through TermInstance.
 */
#include "framework/application.h"

#include "framework/frame.h"
#include "win/modal_wait.h"

#include <algorithm>
#include <vector>

namespace {
// Built during the first application constructor, so it is ready for global application objects
// and outlives them at exit.
std::vector<TApplication*>& LiveApplications() {
    static std::vector<TApplication*> apps;
    return apps;
}
} // namespace

bool TMsgThread::PumpWaitingMessages() { return rt::win::RunWaitingMessages(); }

int TMsgThread::MessageLoop() {
    MSG msg{};
    // Not the modal wait: the program's own loop runs until the quit message and answers its code.
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

TApplication::TApplication(const char* name) : TModule(name ? name : "") { LiveApplications().push_back(this); }

TApplication::~TApplication() {
    // Deleted while this object is still listed, so a WindowGone call made during the deletion can
    // find it.
    delete m_pMainWindow;
    m_pMainWindow = nullptr;
    auto& apps = LiveApplications();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
}

TApplication* TApplication::Current() {
    auto& apps = LiveApplications();
    if (!apps.empty()) return apps.back();
    // Its constructor adds it to the list, so later calls find it there until a newer application
    // takes over.
    static TApplication* fallback = new TApplication("default");
    return fallback;
}

bool TApplication::IsAlive(const TApplication* app) {
    auto& apps = LiveApplications();
    return app && std::find(apps.begin(), apps.end(), app) != apps.end();
}

void TApplication::WindowGone(TWindow* window) {
    for (TApplication* app : LiveApplications())
        if (static_cast<TWindow*>(app->m_pMainWindow) == window) app->m_pMainWindow = nullptr;
}

TFrameWindow* TApplication::SetMainWindow(TFrameWindow* window) {
    TFrameWindow* previous = m_pMainWindow;
    m_pMainWindow = window;
    return previous;
}

void TApplication::InitMainWindow() { SetMainWindow(new TFrameWindow(nullptr, GetName().c_str())); }

void TApplication::InitInstance() {
    InitMainWindow();
    if (m_pMainWindow && m_pMainWindow->Create()) m_pMainWindow->ShowWindow(nCmdShow);
}

int TApplication::Run() {
    InitInstance();
    return TermInstance(MessageLoop());
}
