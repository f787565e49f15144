#include "shell/mirvanWindow.h"

#include "forms/globaldata.h"
#include "forms/setup.h"
#include "runtime/profile.h"

#include <string>

namespace {
constexpr const char* kSection = "Window";
} // namespace

std::string mirvanWindow::PlacementFile() {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    return folder + "SVGDATA.INI";
}

mirvanWindow::mirvanWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool fullScreen,
                           bool shrinkToClient, TModule* module)
    : TFrameWindow(parent, title, clientWnd, shrinkToClient, module), m_bFullScreen(fullScreen ? 1 : 0) {
    // A fixed size: no sizing border, no maximise box.
    Attr.Style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    if (m_bFullScreen) {
        Attr.Style |= WS_MAXIMIZE;
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = screenW;
        Attr.H = screenH;
        return;
    }
    const std::string file = PlacementFile();
    int x = static_cast<int>(GetPrivateProfileIntA(kSection, "X", 50, file.c_str()));
    int y = static_cast<int>(GetPrivateProfileIntA(kSection, "Y", 50, file.c_str()));
    if (x >= screenW) x = 50;
    if (y >= screenH) y = 50;
    const CGDIDataServer* design = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    Attr.X = x;
    Attr.Y = y;
    Attr.W = design->getSize(7);
    Attr.H = design->getSize(8);
}

mirvanWindow::~mirvanWindow() {
    if (m_bFullScreen) return;
    TRect r(Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H);
    if (GetHandle()) r = GetWindowRect();
    const std::string file = PlacementFile();
    WritePrivateProfileStringA(kSection, "W", std::to_string(r.Width()).c_str(), file.c_str());
    WritePrivateProfileStringA(kSection, "H", std::to_string(r.Height()).c_str(), file.c_str());
    WritePrivateProfileStringA(kSection, "X", std::to_string(r.left).c_str(), file.c_str());
    WritePrivateProfileStringA(kSection, "Y", std::to_string(r.top).c_str(), file.c_str());
}

TWindow* mirvanWindow::SetClientWindow(TWindow* clientWnd) {
    TWindow* previous = TFrameWindow::SetClientWindow(clientWnd);
    if (GetHandle()) ::SetActiveWindow(GetHandle());
    return previous;
}

void mirvanWindow::SetupWindow() {
    // There is no system menu to grey its Close entry: WM_CLOSE is ignored instead.
    TFrameWindow::SetupWindow();
}

bool mirvanWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnClose<&mirvanWindow::EvClose>(),
        OnMessage<WM_MENU_DEVELOPPEUR, &mirvanWindow::EvMenuDeveloppeur>(),
        OnMessage<WM_SESSION_VCI, &mirvanWindow::EvSessionVci>(),
    };
    return SearchTable(table, info) || TFrameWindow::Find(info);
}

void mirvanWindow::EvClose() {}

LRESULT mirvanWindow::EvMenuDeveloppeur(WPARAM, LPARAM) {
    RECT r = GetClientRect();
    if (GetMenu()) {
        SetMenu(nullptr);
    } else {
        AssignMenu(IDM_MENU_DEVELOPPEUR);
        SetMenuDescr(TMenuDescr(IDM_MENU_DEVELOPPEUR, GetModule()));
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongA(GetHandle(), GWL_STYLE));
    ::AdjustWindowRect(&r, style, GetMenu() != nullptr);
    TPoint topLeft(r.left, r.top);
    TPoint bottomRight(r.right, r.bottom);
    ClientToScreen(topLeft);
    ClientToScreen(bottomRight);
    SetWindowPos(nullptr, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return 0;
}

LRESULT mirvanWindow::EvSessionVci(WPARAM wParam, LPARAM lParam) {
    if (TWindow* client = GetClientWindow()) client->SendMessageA(WM_SESSION_VCI_CLIENT, wParam, lParam);
    return 0;
}
