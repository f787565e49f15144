/*
 * Runs the two kinds of top-level window: frames that keep one client window stretched over their
 * client area, and dialogs that can block their caller until closed. A frame may get its client
 * and menu before or after its window exists; SetupWindow applies whatever was stored early, and
 * size and focus events then pass on to the client. A dialog run through Execute disables its
 * owner, waits for Destroy to set the end flag, and returns the stored result. Menus come from a
 * table shared by all frames and are built on first request.
 */
#include "framework/frame.h"

#include "win/menu.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <map>

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient, TModule* module)
    : TWindow(parent, title, module), m_bShrinkToClient(shrinkToClient) {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
    EnableAutoCreate(false);
    if (clientWnd) SetClientWindow(clientWnd);
}

TWindow* TFrameWindow::SetClientWindow(TWindow* clientWnd) {
    TWindow* previous = m_pClient;
    m_pClient = clientWnd;
    if (!clientWnd) return previous;
    // WS_POPUP and WS_CHILD exclude each other, so a window constructed as a popup must lose the
    // one bit before it gains the other.
    clientWnd->Attr.Style = (clientWnd->Attr.Style & ~WS_POPUP) | WS_CHILD | WS_VISIBLE;
    clientWnd->SetParent(this);
    clientWnd->EnableAutoCreate(true);
    // Changing Attr does not alter a window that already exists, so the live style gets the same
    // change here.
    if (HWND h = clientWnd->GetHandle()) {
        LONG style = GetWindowLongA(h, GWL_STYLE);
        SetWindowLongA(h, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~WS_POPUP) | WS_CHILD));
        ::ShowWindow(h, SW_SHOWNA);
    }
    if (GetHandle()) {
        if (!clientWnd->GetHandle()) clientWnd->Create();
        PlaceClient();
        // A frame holding the keyboard hands it to its new client, as it does on every focus.
        if (::GetFocus() == GetHandle() && clientWnd->GetHandle() && clientWnd->IsWindowVisible())
            clientWnd->SetFocus();
    }
    return previous;
}

void TFrameWindow::ChildRemoved(TWindow* child) {
    if (child == m_pClient) m_pClient = nullptr;
}

bool TFrameWindow::AssignMenu(int menuResId) {
    m_iMenuResId = menuResId;
    if (!GetHandle()) return true;
    return SetMenu(MenuOfResource(menuResId));
}

bool TFrameWindow::SetMenu(HMENU menu) {
    if (!GetHandle()) return false;
    // Forgetting the resource keeps SetupWindow from putting the removed menu back if the frame is
    // created again.
    if (!menu) m_iMenuResId = 0;
    return ::SetMenu(GetHandle(), menu) != FALSE;
}

HMENU TFrameWindow::GetMenu() const { return GetHandle() ? ::GetMenu(GetHandle()) : nullptr; }

namespace {
struct MenuResource {
    HMENU (*build)() = nullptr;
    HMENU menu = nullptr;
};
// A static inside the function is built on first use, so registration works even from another
// file's static initialiser.
std::map<int, MenuResource>& MenuResources() {
    static std::map<int, MenuResource> resources;
    return resources;
}
} // namespace

void TFrameWindow::RegisterMenuResource(int resId, HMENU (*build)()) { MenuResources()[resId].build = build; }

HMENU TFrameWindow::MenuOfResource(int resId) {
    MenuResource& r = MenuResources()[resId];
    // Windows destroys a menu together with the window it is attached to, so a cached handle can
    // be stale; IsMenu detects that and the menu is built anew.
    if (!r.menu || !::IsMenu(r.menu)) r.menu = r.build ? r.build() : ::CreateMenu();
    return r.menu;
}

int TFrameWindow::ResourceOfMenu(HMENU menu) {
    for (const auto& [id, r] : MenuResources())
        if (menu && r.menu == menu) return id;
    return 0;
}

void TFrameWindow::SetupWindow() {
    // The menu bar takes height from the client area, so it goes on before the client is created
    // and placed.
    if (m_iMenuResId) ::SetMenu(GetHandle(), MenuOfResource(m_iMenuResId));
    TWindow::SetupWindow();
    if (m_pClient && !m_pClient->GetHandle()) m_pClient->Create();
    PlaceClient();
}

void TFrameWindow::PlaceClient() {
    if (!m_pClient || !m_pClient->GetHandle() || !GetHandle()) return;
    TRect r = GetClientRect();
    m_pClient->SetWindowPos(nullptr, r, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TFrameWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnSize<&TFrameWindow::EvSize>(),
        OnSetFocus<&TFrameWindow::EvSetFocus>(),
    };
    return SearchTable(table, info) || TWindow::Find(info);
}

void TFrameWindow::EvSize(UINT, const TSize&) { PlaceClient(); }

void TFrameWindow::EvSetFocus(HWND) {
    if (m_pClient && m_pClient->GetHandle() && m_pClient->IsWindowVisible()) m_pClient->SetFocus();
}

// --- Dialogs ---

TDialog::TDialog(TWindow* parent, int resId, TModule* module) : TWindow(parent, nullptr, module), m_iResId(resId) {
    Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    Attr.W = 420;
    Attr.H = 240;
    TRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Centres on the owner if it has a window, else on the screen. An owner at left 100 and 800
    // wide gives X = 100 + (800 - 420) / 2 = 290.
    if (parent && parent->GetHandle()) area = parent->GetWindowRect();
    Attr.X = area.left + (area.Width() - Attr.W) / 2;
    Attr.Y = area.top + (area.Height() - Attr.H) / 2;
    EnableAutoCreate(false);
}

int TDialog::Execute() {
    m_bModal = true;
    m_bEnded = false;
    m_iResult = IDCANCEL;
    // The token is held outside the object, so it can still be read after the wait if the dialog
    // was deleted meanwhile.
    auto life = LifeToken();
    // Created hidden, so that the owner is already disabled when the dialog appears.
    Attr.Style &= ~WS_VISIBLE;
    if (!Create()) {
        m_bModal = false;
        return -1;
    }
    m_hOwner = GetParentO() ? GetParentO()->GetHandle() : nullptr;
    // Only an owner that was enabled is enabled again later; one disabled by somebody else stays
    // so.
    m_bOwnerWasEnabled = m_hOwner && ::IsWindowEnabled(m_hOwner);
    if (m_bOwnerWasEnabled) ::EnableWindow(m_hOwner, FALSE);
    ::ShowWindow(GetHandle(), SW_SHOW);
    // Destroy may already have run during Create or ShowWindow, in which case there is nothing to
    // wait for.
    if (!m_bEnded) {
        rt::win::WaitFor how;
        how.label = "modal " + GetClassName();
        how.window = GetHandle();
        how.alive = life;
        how.modal = true;
        how.done = [this] { return m_bEnded; };
        rt::win::ModalWait(how);
    }
    // The object is gone, so no member may be touched from here on.
    if (!*life) return IDCANCEL;
    // Needed when the wait ended without Destroy; after Destroy it does nothing, because the flag
    // is already cleared.
    ReleaseOwner();
    if (GetHandle()) TWindow::Destroy(m_iResult);
    m_bModal = false;
    return m_iResult;
}

void TDialog::ReleaseOwner() {
    if (m_bOwnerWasEnabled && ::IsWindow(m_hOwner)) ::EnableWindow(m_hOwner, TRUE);
    m_bOwnerWasEnabled = false;
}

void TDialog::Destroy(int retVal) {
    // Only the first call sets the result. The owner is enabled before the window goes, since
    // Windows cannot hand activation back to a disabled owner.
    if (m_bModal && !m_bEnded) {
        m_iResult = retVal;
        m_bEnded = true;
        ReleaseOwner();
        // Wakes the modal loop, which looks at the end after each message.
        ::PostMessageA(nullptr, WM_NULL, 0, 0);
    }
    TWindow::Destroy(retVal);
}

void TDialog::CloseWindow(int retVal) {
    if (CanClose()) Destroy(retVal);
}

bool TDialog::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnCommand<IDOK, &TDialog::CmOk>(),
        OnCommand<IDCANCEL, &TDialog::CmCancel>(),
        OnClose<&TDialog::EvClose>(),
    };
    return SearchTable(table, info) || TWindow::Find(info);
}

void TDialog::CmOk() { CloseWindow(IDOK); }
// Cancelling skips CanClose, which only CloseWindow asks, so a refusal there blocks OK but not
// Cancel or the close box.
void TDialog::CmCancel() { Destroy(IDCANCEL); }
void TDialog::EvClose() { CmCancel(); }
