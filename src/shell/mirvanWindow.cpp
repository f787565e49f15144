/*
 * Runs the program's outer frame: it works out where the frame opens, refuses the user's attempts
 * to close it, and carries out the developer menu's commands. The constructor reads the kept place
 * through PlacementFile, fits it with FitOnDesktop and moves the program's window; the destructor
 * writes the place back to the same file, and a full-screen frame skips both. Messages and menu
 * commands come in through Find, whose table picks the handler. EvMenuDeveloppeur puts the menu
 * bar on and off, and EvGetMinMaxInfo bounds the resulting size with the width and height the
 * constructor stored. The coding-window commands are macro-made handlers that share three helpers
 * for calling the interface and showing failures.
 */
#include "shell/mirvanWindow.h"

#include "base/DebugPrintf.h"
#include "com/COM_Manager.h"
#include "forms/coding_dialog.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/network.h"
#include "framework/application.h"
#include "runtime/debug.h"
#include "runtime/desktop.h"
#include "runtime/display.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "screens/TEvDialBatt.h"
#include "shell/DevMenu.h"
#include "shell/mirvanAboutDlg.h"
#include "win/children.h"
#include "winlib/filedialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <string>
#include <vector>

namespace {
// Shared by the constructor, which reads the place, and the destructor, which writes it: both must
// use the same section or the place is lost between runs.
constexpr const char* kSection = "Window";
} // namespace

// Joins the setup's folder and the file name as they are. No separator is added, so the setup
// value has to end with one.
std::string mirvanWindow::PlacementFile() {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    return folder + "SVGDATA.INI";
}

// Settles style, place and size in Attr before any window exists, so that creation picks them up.
// The full-screen branch returns early and leaves m_iPlacedWidth and m_iPlacedHeight at 0;
// EvGetMinMaxInfo does not use them in that mode.
mirvanWindow::mirvanWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool fullScreen, bool shrinkToClient,
                           TModule* module)
    : TFrameWindow(parent, title, clientWnd, shrinkToClient, module), m_bFullScreen(fullScreen ? 1 : 0) {
    // Ties the menu's number to the function that builds it, which is what lets EvMenuDeveloppeur
    // ask for the menu later by number alone. No bar is attached here.
    RegisterMenuResource(IDM_MENU_DEVELOPPEUR, &BuildDevMenu);
    // A fixed size: no sizing border, no maximise box.
    Attr.Style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    // A full-screen frame neither reads the placement file nor moves the program's window; the
    // destructor makes the same test, so a full-screen run leaves the last kept place as it was.
    if (m_bFullScreen) {
        Attr.Style |= WS_MAXIMIZE;
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = screenW;
        Attr.H = screenH;
        return;
    }
    // The frame fills the program's window, which the desktop shows where it was at the end of
    // the last run, whole, with the window manager's frame around it.
    const std::string file = PlacementFile();
    // The width and height come from the design data, not from the placement file: only X and Y
    // are read back, each 50 when its key is absent.
    const CGDIDataServer* design = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    const Placement wanted{static_cast<int>(GetPrivateProfileIntA(kSection, "X", 50, file.c_str())),
                           static_cast<int>(GetPrivateProfileIntA(kSection, "Y", 50, file.c_str())), design->getSize(7),
                           design->getSize(8)};
    // The whole primary screen is the starting value, and it stands if DesktopArea leaves the
    // variables as they are.
    int left = 0;
    int top = 0;
    int width = screenW;
    int height = screenH;
    rt::DesktopArea(left, top, width, height);
    // Begins as a copy of the usable area, so if DesktopScreen changes nothing the screen and the
    // room are the same rectangle.
    int screenLeft = left;
    int screenTop = top;
    int screenWidth = width;
    int screenHeight = height;
    rt::DesktopScreen(screenLeft, screenTop, screenWidth, screenHeight);
    const RECT screen{screenLeft, screenTop, screenLeft + screenWidth, screenTop + screenHeight};
    // DesktopArea and DesktopScreen give a corner and a size, while RECT wants edges: left 100
    // with width 1820 becomes right 1920. The usable area limits the size and the place; the whole
    // screen serves just to decide whether the kept place is out of sight.
    const Placement placed =
        FitOnDesktop(wanted, RECT{left, top, left + width, top + height}, rt::ProgramWindowFrame(), &screen);
    // The kept coordinates belong to the program's window on the desktop, so that window is what
    // moves. The frame itself sits at 0, 0 inside it.
    rt::MoveProgramWindow(placed.x, placed.y);
    Attr.X = 0;
    Attr.Y = 0;
    // The fitted size is also stored as the smallest size EvGetMinMaxInfo will allow, so it must
    // be the size after fitting and not the design size.
    Attr.W = m_iPlacedWidth = placed.w;
    Attr.H = m_iPlacedHeight = placed.h;
}

// Works on its own copy of the wanted placement, which the lambda changes through references and
// which is then returned. Example across, with room and screen 0 to 1920, a width of 1024 and a
// frame of 5 on both sides: a kept x of 1900 is still on the screen and moves in to 1920 - 1024 -
// 10 = 886, while a kept x of 2000 is off it and becomes 50.
mirvanWindow::Placement mirvanWindow::FitOnDesktop(Placement wanted, const RECT& room, const rt::FrameExtents& frame,
                                                   const RECT* screen) {
    // Each axis alone: the place kept, then the size and the place fitted to the room. The place is
    // the frame's corner; the frame adds `before` and `after` around the window's size. Only a
    // place wholly off the screen starts again: one under a panel is moved in as little as needed.
    const RECT& whole = screen ? *screen : room;
    // One axis at a time: low and high bound the room, screenLow and screenHigh the screen. The
    // order matters: the off-screen test needs the size as wanted, and the last possible place
    // needs the size as fitted.
    auto fit = [](int& at, int& size, LONG low, LONG high, LONG screenLow, LONG screenHigh, int before, int after) {
        // Sums are made in 64 bits, since a kept coordinate may be any number found in the file
        // and could overflow an int once the size is added. A reversed room counts as empty.
        const long long roomSize = std::max<long long>(0, static_cast<long long>(high) - low);
        // Negative frame extents count as 0, so they cannot make the window larger than the room.
        const long long border = std::max(0, before) + static_cast<long long>(std::max(0, after));
        // An edge that just touches counts as off the screen: with a size of 1024, a border of 10
        // and a screen starting at 0, -1034 gives 0 and restarts at 50, whereas -1000 leaves 34
        // pixels showing and is later moved to 0.
        if (at >= screenHigh || static_cast<long long>(at) + size + border <= screenLow) at = 50;
        // A room narrower than the border gives a size of 0, not a negative one.
        size = static_cast<int>(std::clamp<long long>(size, 0, std::max<long long>(0, roomSize - border)));
        // Kept at low or above because std::clamp requires its lower bound not to exceed its upper
        // one. When the frame fills the room, or is larger than it, the place becomes low.
        const long long last = std::max<long long>(low, low + roomSize - size - border);
        at = static_cast<int>(std::clamp<long long>(at, low, last));
    };
    fit(wanted.x, wanted.w, room.left, room.right, whole.left, whole.right, frame.left, frame.right);
    fit(wanted.y, wanted.h, room.top, room.bottom, whole.top, whole.bottom, frame.top, frame.bottom);
    return wanted;
}

// Saves the placement of a windowed run. The file's path is looked up in the setup again, so the
// setup has to be still readable when the frame is destroyed.
mirvanWindow::~mirvanWindow() {
    if (m_bFullScreen) return;
    // Attr supplies the size when the window was never created or its handle is already gone; a
    // live window gives its real rectangle, which includes a menu bar if one is showing.
    TRect r(Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H);
    if (GetHandle()) r = GetWindowRect();
    // The frame's place is the program's window's place on the desktop, where the user may have
    // moved it.
    int x = 0;
    int y = 0;
    // The frame's own rectangle would not do for the place, as the constructor hands X and Y back
    // to MoveProgramWindow; they have to come from the same window.
    rt::ProgramWindowPosition(x, y);
    const std::string file = PlacementFile();
    WritePrivateProfileStringA(kSection, "W", std::to_string(r.Width()).c_str(), file.c_str());
    WritePrivateProfileStringA(kSection, "H", std::to_string(r.Height()).c_str(), file.c_str());
    WritePrivateProfileStringA(kSection, "X", std::to_string(x).c_str(), file.c_str());
    WritePrivateProfileStringA(kSection, "Y", std::to_string(y).c_str(), file.c_str());
}

// The base class makes the exchange and the former client is returned to the caller. The frame is
// activated again after the change, which needs a handle: a client set before creation skips that
// step.
TWindow* mirvanWindow::SetClientWindow(TWindow* clientWnd) {
    TWindow* previous = TFrameWindow::SetClientWindow(clientWnd);
    if (GetHandle()) ::SetActiveWindow(GetHandle());
    return previous;
}

void mirvanWindow::SetupWindow() {
    // There is no system menu to grey its Close entry: WM_CLOSE is ignored instead.
    TFrameWindow::SetupWindow();
}

// Looks up the handler for a message or a menu command. A new developer command needs an entry
// here under the same number as its menu item, or the search falls through to TFrameWindow.
bool mirvanWindow::Find(TEventInfo& info) {
    // Static, so the table is built on the first call and reused for later messages.
    static const TResponseTableEntry table[] = {
        OnClose<&mirvanWindow::EvClose>(),
        OnMessage<WM_GETMINMAXINFO, &mirvanWindow::EvGetMinMaxInfo>(),
        OnMessage<WM_MENU_DEVELOPPEUR, &mirvanWindow::EvMenuDeveloppeur>(),
        OnMessage<WM_SESSION_VCI, &mirvanWindow::EvSessionVci>(),
        OnCommand<144, &mirvanWindow::OnIhmTelePvnCreateInstance>(),
        OnCommand<145, &mirvanWindow::OnIhmTelePvnDeleteInstance>(),
        OnCommand<119, &mirvanWindow::OnIhmTelePvnCreate>(),
        OnCommand<120, &mirvanWindow::OnIhmTelePvnDestroy>(),
        OnCommand<128, &mirvanWindow::OnIhmTelePvnAddItem1>(),
        OnCommand<131, &mirvanWindow::OnIhmTelePvnAddItem2>(),
        OnCommand<132, &mirvanWindow::OnIhmTelePvnAddItem3>(),
        OnCommand<135, &mirvanWindow::OnIhmTelePvnAddItem4>(),
        OnCommand<136, &mirvanWindow::OnIhmTelePvnAddItem5>(),
        OnCommand<123, &mirvanWindow::OnIhmTelePvnUpdateItem1>(),
        OnCommand<124, &mirvanWindow::OnIhmTelePvnUpdateItem2>(),
        OnCommand<125, &mirvanWindow::OnIhmTelePvnUpdateItem3>(),
        OnCommand<126, &mirvanWindow::OnIhmTelePvnUpdateItem4>(),
        OnCommand<127, &mirvanWindow::OnIhmTelePvnUpdateItem5>(),
        OnCommand<121, &mirvanWindow::OnIhmTelePvnSelectItem1>(),
        OnCommand<122, &mirvanWindow::OnIhmTelePvnSelectItem2>(),
        OnCommand<137, &mirvanWindow::OnIhmTelePvnSelectItem3>(),
        OnCommand<139, &mirvanWindow::OnIhmTelePvnSelectItem4>(),
        OnCommand<143, &mirvanWindow::OnIhmTelePvnSelectItem5>(),
        OnCommand<146, &mirvanWindow::OnIhmTelePvnShowHelp>(),
        OnCommand<147, &mirvanWindow::OnIhmTelePvnHideHelp>(),
        OnCommand<149, &mirvanWindow::OnIhmTelePvnContextSetCountry>(),
        OnCommand<150, &mirvanWindow::OnIhmTelePvnContextSetEcu>(),
        OnCommand<151, &mirvanWindow::OnIhmTelePvnContextSetParams>(),
        OnCommand<156, &mirvanWindow::OnIhmTelePvnContextSetVIN>(),
        OnCommand<160, &mirvanWindow::OnIhmTelePvnContextSetOPR>(),
        OnCommand<164, &mirvanWindow::OnIhmTelePvnContextSetTypeMoteur>(),
        OnCommand<167, &mirvanWindow::OnIhmTelePvnContextSetKM>(),
        OnCommand<152, &mirvanWindow::OnIhmTelePvnContextGetCountry>(),
        OnCommand<153, &mirvanWindow::OnIhmTelePvnContextGetEcu>(),
        OnCommand<154, &mirvanWindow::OnIhmTelePvnContextGetParams>(),
        OnCommand<161, &mirvanWindow::OnIhmTelePvnContextGetVIN>(),
        OnCommand<162, &mirvanWindow::OnIhmTelePvnContextGetOPR>(),
        OnCommand<163, &mirvanWindow::OnIhmTelePvnContextGetTypeMoteur>(),
        OnCommand<168, &mirvanWindow::OnIhmTelePvnContextGetKM>(),
        OnCommand<155, &mirvanWindow::OnIhmTelePvnContextResetAll>(),
        OnCommand<159, &mirvanWindow::OnIhmTelePvnContextResetParams>(),
        OnCommand<166, &mirvanWindow::OnIhmTelePvnContextResetKM>(),
        OnCommand<148, &mirvanWindow::OnZorvaneAideTlcd>(),
        OnCommand<106, &mirvanWindow::OnMirvanBatterie>(),
        OnCommand<118, &mirvanWindow::OnMirvanIsCDIndependant>(),
        OnCommand<114, &mirvanWindow::CmFileExecute>(),
        OnCommand<2009, &mirvanWindow::CmHelpAbout>(),
        OnCommand<115, &mirvanWindow::OnZorvaneTestWindow>(),
        OnCommand<116, &mirvanWindow::OnZorvaneBoiteTeleMessage>(),
        OnCommand<113, &mirvanWindow::OnZorvaneBoiteTeleButton>(),
        OnCommand<142, &mirvanWindow::OnZorvaneBoiteTeleListBox>(),
        OnCommand<111, &mirvanWindow::OnZorvaneShowTeleDialog>(),
        OnCommand<117, &mirvanWindow::OnZorvaneDlgTeleNegatif>(),
        OnCommand<157, &mirvanWindow::OnZorvaneDialogTele>(),
        OnCommand<158, &mirvanWindow::OnZorvaneChooseLanguage>(),
        OnCommand<103, &mirvanWindow::OnZorvaneOuvreDialogue1>(),
        OnCommand<104, &mirvanWindow::OnZorvaneOuvreDialogue2>(),
        OnCommand<105, &mirvanWindow::OnZorvaneFermeDialogue2>(),
        OnCommand<107, &mirvanWindow::OnZorvaneOuvreDialogue4>(),
        OnCommand<108, &mirvanWindow::OnZorvaneOuvreDialogue5>(),
        OnCommand<109, &mirvanWindow::OnZorvaneOuvreDialogue51>(),
        OnCommand<129, &mirvanWindow::OnZorvaneOuvreDialogue6>(),
        OnCommand<138, &mirvanWindow::OnZorvaneOuvreDialogue7>(),
        OnCommand<140, &mirvanWindow::OnZorvaneOuvreDialogue8>(),
        OnCommand<141, &mirvanWindow::OnZorvaneSaisieDigit>(),
        OnCommand<130, &mirvanWindow::OnZorvaneRtep>(),
        OnCommand<133, &mirvanWindow::OnZorvaneDialGeneric>(),
        OnCommand<110, &mirvanWindow::OnZorvaneProgressBar>(),
        OnCommand<112, &mirvanWindow::OnMirvanOuvreMPM>(),
    };
    // The frame's own table is searched first and a match ends the search, so an entry above takes
    // the place of the base class's handling of the same message.
    return SearchTable(table, info) || TFrameWindow::Find(info);
}

// The empty body is what keeps the window open: its entry in the table ends the search, so the
// base class's close handling is not reached.
void mirvanWindow::EvClose() {}

// Windows fills the structure with its defaults before sending the message; the handler changes
// the tracking limits and leaves the rest.
LRESULT mirvanWindow::EvGetMinMaxInfo(WPARAM, LPARAM lParam) {
    auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
    if (!limits) return 0;
    // A maximised frame keeps the screen's size: the developer menu's bar takes its height from
    // the client area, and the key bar at the bottom stays on the screen. A placed frame grows
    // around its client area with the bar, as far as the screen has room below its top.
    if (m_bFullScreen) {
        // Equal minimum and maximum leave one possible size, so attaching the menu bar cannot make
        // a maximised frame grow.
        limits->ptMinTrackSize = limits->ptMaxSize;
        limits->ptMaxTrackSize = limits->ptMaxSize;
        return 0;
    }
    // Never below the size it opened with, so that the bar taken away gives the frame its size
    // back.
    limits->ptMinTrackSize = POINT{m_iPlacedWidth, m_iPlacedHeight};
    // This message can arrive during creation, before there is a handle; the rectangle asked for
    // in Attr is used then.
    const TRect r = GetHandle() ? GetWindowRect() : TRect(Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H);
    // The room runs from the frame's top left corner to the screen's far edges: at left 100 on a
    // screen 1920 wide it is 1820. Taking the larger of that and the present size means the limit
    // never forces a frame that already reaches past the edge to shrink.
    limits->ptMaxTrackSize = POINT{std::max<LONG>(r.Width(), GetSystemMetrics(SM_CXSCREEN) - r.left),
                                   std::max<LONG>(r.Height(), GetSystemMetrics(SM_CYSCREEN) - r.top)};
    return 0;
}

// Switches the developer menu on or off and resizes the frame around an unchanged client area. The
// client rectangle must be read before the menu changes, because the bar takes its height from
// that area.
LRESULT mirvanWindow::EvMenuDeveloppeur(WPARAM, LPARAM) {
    RECT r = GetClientRect();
    // The menu handle itself is the state: a bar that is present is removed, otherwise the
    // registered menu is attached, so no separate flag can disagree with the window.
    if (GetMenu()) {
        SetMenu(nullptr);
    } else {
        AssignMenu(IDM_MENU_DEVELOPPEUR);
        SetMenuDescr(TMenuDescr(IDM_MENU_DEVELOPPEUR, GetModule()));
    }
    // The remembered client area is turned into the outer rectangle it needs. For 800 by 600 with
    // a bar of 20 and no border, the top becomes -20 and the height 620; without the bar it stays
    // 0 and 600.
    const DWORD style = static_cast<DWORD>(GetWindowLongA(GetHandle(), GWL_STYLE));
    ::AdjustWindowRect(&r, style, GetMenu() != nullptr);
    TPoint topLeft(r.left, r.top);
    TPoint bottomRight(r.right, r.bottom);
    // With the bar attached the client area starts lower in the frame, so the negative top maps
    // back to the frame's own corner and the frame keeps its place. That is why the conversion
    // follows the menu change.
    ClientToScreen(topLeft);
    ClientToScreen(bottomRight);
    // Only place and size change here: the flags leave the stacking order, the owner's too, and
    // the active window alone.
    SetWindowPos(nullptr, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return 0;
}

// Both parameters pass unchanged, and SendMessage returns after the client has handled them. The
// client's answer is dropped in favour of 0, and without a client the notification goes no
// further.
LRESULT mirvanWindow::EvSessionVci(WPARAM wParam, LPARAM lParam) {
    if (TWindow* client = GetClientWindow()) client->SendMessageA(WM_SESSION_VCI_CLIENT, wParam, lParam);
    return 0;
}

// --- The developer menu's commands ---

namespace {
constexpr const char* kIhmCaption = "IHM Télécodage PVN";
// One text for each kind of operation: the box tells that an addition or a selection failed, but
// not for which item.
constexpr const char* kErrAdd = "Erreur lors de l'ajout d'un élément dans la fenêtre";
constexpr const char* kErrUpdate = "Erreur lors de la mise à jour d'un élément dans la fenêtre";
constexpr const char* kErrSelect = "Erreur lors de la sélection d'un élément dans la fenêtre";
constexpr const char* kErrHelp = "Erreur lors de l'affichage du message d'aide dans la fenêtre";
constexpr const char* kErrSetContext = "Erreur lors de la mise à jour du contexte";
constexpr const char* kErrGetContext = "Erreur lors de la récupération du contexte";
constexpr const char* kErrRemoveContext = "Erreur lors de la suppression du contexte";
} // namespace

// Zero means failure and shows the box; any other value, a negative one included, passes silently.
void mirvanWindow::IhmTelePvnResult(int result, const char* error) {
    if (result == 0) MessageBoxA(GetHandle(), error, kIhmCaption, 0);
}

// Types 2 and 6 go through the interface function and report its own result. The other types go
// straight to the instance, and there success means just that an instance exists: result stays 0,
// and the error box appears, when GetInstance gives null.
void mirvanWindow::IhmTelePvnSetContext(int type, const char* value) {
    int result = 0;
    if (type == 2 || type == 6) {
        result = ApiIhmTlcdPVN_insertContext(type, value);
    } else if (CApiIhmTlcdPVN* api = CApiIhmTlcdPVN::GetInstance()) {
        api->insertContext(type, value);
        result = 1;
    }
    IhmTelePvnResult(result, kErrSetContext);
}

void mirvanWindow::IhmTelePvnGetContext(int type) {
    // Zero-filled, and its full size is passed along with it, so the callee knows the 1024-byte
    // limit.
    char buffer[1024] = {};
    const int result = ApiIhmTlcdPVN_readContext(type, buffer, sizeof buffer);
    // A zero result shows the error text in place of the buffer, so a failed read is not mistaken
    // for an empty value.
    MessageBoxA(GetHandle(), result ? buffer : kErrGetContext, kIhmCaption, 0);
}

// Makes one handler per menu command and logs its name through DEBUG_SCOPE; #Name turns
// OnIhmTelePvnCreate into the text used there. Commas in Body have to stay inside parentheses, or
// the preprocessor takes what follows as a further argument.
#define RZ_IHM_HANDLER(Name, Body)                                                                                     \
    void mirvanWindow::Name() {                                                                                        \
        DEBUG_SCOPE("mirvanWindow::" #Name);                                                                           \
        Body;                                                                                                          \
    }

// The handlers differ in the call made and its test values. The context types are the same numbers
// in the set, get and reset groups, such as 6 for KM, so a change in one group has to be made in
// the others. DeleteInstance and the reset of all contexts show no box; the latter does nothing
// when there is no instance.
RZ_IHM_HANDLER(OnIhmTelePvnCreateInstance,
               IhmTelePvnResult(CApiIhmTlcdPVN::CreateInstance(), "Erreur de création de l'instance"))
RZ_IHM_HANDLER(OnIhmTelePvnDeleteInstance, CApiIhmTlcdPVN::DeleteInstance())
RZ_IHM_HANDLER(OnIhmTelePvnCreate,
               IhmTelePvnResult(ApiIhmTlcdPVN_createWindow("@TIHM télécodage PVN"), "Erreur de création de la fenêtre"))
RZ_IHM_HANDLER(OnIhmTelePvnDestroy,
               IhmTelePvnResult(ApiIhmTlcdPVN_destroyWindow(), "Erreur de destruction de la fenêtre"))
RZ_IHM_HANDLER(OnIhmTelePvnAddItem1, IhmTelePvnResult(ApiIhmTlcdPVN_addItem("ITEM_1", "@TItem 1"), kErrAdd))
RZ_IHM_HANDLER(OnIhmTelePvnAddItem2, IhmTelePvnResult(ApiIhmTlcdPVN_addItem("ITEM_2", "@TItem 2"), kErrAdd))
RZ_IHM_HANDLER(OnIhmTelePvnAddItem3, IhmTelePvnResult(ApiIhmTlcdPVN_addItem("ITEM_3", "@TItem 3"), kErrAdd))
RZ_IHM_HANDLER(OnIhmTelePvnAddItem4, IhmTelePvnResult(ApiIhmTlcdPVN_addItem("ITEM_4", "@TItem 4"), kErrAdd))
RZ_IHM_HANDLER(OnIhmTelePvnAddItem5, IhmTelePvnResult(ApiIhmTlcdPVN_addItem("ITEM_5", "@TItem 5"), kErrAdd))
RZ_IHM_HANDLER(OnIhmTelePvnUpdateItem1, IhmTelePvnResult(ApiIhmTlcdPVN_updateItem("ITEM_1", "@TValue 1"), kErrUpdate))
RZ_IHM_HANDLER(OnIhmTelePvnUpdateItem2, IhmTelePvnResult(ApiIhmTlcdPVN_updateItem("ITEM_2", "@TValue 2"), kErrUpdate))
RZ_IHM_HANDLER(OnIhmTelePvnUpdateItem3, IhmTelePvnResult(ApiIhmTlcdPVN_updateItem("ITEM_3", "@TValue 3"), kErrUpdate))
RZ_IHM_HANDLER(OnIhmTelePvnUpdateItem4, IhmTelePvnResult(ApiIhmTlcdPVN_updateItem("ITEM_4", "@TValue 4"), kErrUpdate))
RZ_IHM_HANDLER(OnIhmTelePvnUpdateItem5, IhmTelePvnResult(ApiIhmTlcdPVN_updateItem("ITEM_5", "@TValue 5"), kErrUpdate))
RZ_IHM_HANDLER(OnIhmTelePvnSelectItem1, IhmTelePvnResult(ApiIhmTlcdPVN_selectItem("ITEM_1"), kErrSelect))
RZ_IHM_HANDLER(OnIhmTelePvnSelectItem2, IhmTelePvnResult(ApiIhmTlcdPVN_selectItem("ITEM_2"), kErrSelect))
RZ_IHM_HANDLER(OnIhmTelePvnSelectItem3, IhmTelePvnResult(ApiIhmTlcdPVN_selectItem("ITEM_3"), kErrSelect))
RZ_IHM_HANDLER(OnIhmTelePvnSelectItem4, IhmTelePvnResult(ApiIhmTlcdPVN_selectItem("ITEM_4"), kErrSelect))
RZ_IHM_HANDLER(OnIhmTelePvnSelectItem5, IhmTelePvnResult(ApiIhmTlcdPVN_selectItem("ITEM_5"), kErrSelect))
RZ_IHM_HANDLER(OnIhmTelePvnShowHelp,
               IhmTelePvnResult(ApiIhmTlcdPVN_displayHelp("@TCeci est un message d'aide"), kErrHelp))
RZ_IHM_HANDLER(OnIhmTelePvnHideHelp, IhmTelePvnResult(ApiIhmTlcdPVN_displayHelp("@T "), kErrHelp))
RZ_IHM_HANDLER(OnIhmTelePvnContextSetCountry, IhmTelePvnSetContext(0, "FRANCE"))
RZ_IHM_HANDLER(OnIhmTelePvnContextSetEcu, IhmTelePvnSetContext(1, "BSI;ALARME"))
RZ_IHM_HANDLER(OnIhmTelePvnContextSetParams, IhmTelePvnSetContext(2, "PARAM1|VALUE1;PARAM2|VALUE2;PARAM3|VALUE3"))
RZ_IHM_HANDLER(OnIhmTelePvnContextSetVIN, IhmTelePvnSetContext(3, kTestVin))
RZ_IHM_HANDLER(OnIhmTelePvnContextSetOPR, IhmTelePvnSetContext(4, "123456"))
RZ_IHM_HANDLER(OnIhmTelePvnContextSetTypeMoteur, IhmTelePvnSetContext(5, "ABCDEF"))
RZ_IHM_HANDLER(OnIhmTelePvnContextSetKM, IhmTelePvnSetContext(6, "32"))
RZ_IHM_HANDLER(OnIhmTelePvnContextGetCountry, IhmTelePvnGetContext(0))
RZ_IHM_HANDLER(OnIhmTelePvnContextGetEcu, IhmTelePvnGetContext(1))
RZ_IHM_HANDLER(OnIhmTelePvnContextGetParams, IhmTelePvnGetContext(2))
RZ_IHM_HANDLER(OnIhmTelePvnContextGetVIN, IhmTelePvnGetContext(3))
RZ_IHM_HANDLER(OnIhmTelePvnContextGetOPR, IhmTelePvnGetContext(4))
RZ_IHM_HANDLER(OnIhmTelePvnContextGetTypeMoteur, IhmTelePvnGetContext(5))
RZ_IHM_HANDLER(OnIhmTelePvnContextGetKM, IhmTelePvnGetContext(6))
RZ_IHM_HANDLER(OnIhmTelePvnContextResetParams, IhmTelePvnResult(ApiIhmTlcdPVN_removeContext(2), kErrRemoveContext))
RZ_IHM_HANDLER(OnIhmTelePvnContextResetKM, IhmTelePvnResult(ApiIhmTlcdPVN_removeContext(6), kErrRemoveContext))
RZ_IHM_HANDLER(OnIhmTelePvnContextResetAll,
               if (CApiIhmTlcdPVN* api = CApiIhmTlcdPVN::GetInstance()) api->removeAllContext())

#undef RZ_IHM_HANDLER

void mirvanWindow::OnZorvaneAideTlcd() {
    std::string file;
    LoadSetupVar("TlcdXmlHelpFile=", "", file);
    // With no help file named in the setup the command ends silently, and the main window receives
    // nothing.
    if (!file.empty()) DisplayXmlHelpFile(file);
}

void mirvanWindow::DisplayXmlHelpFile(const std::string& text) {
    // The nothrow form gives null when memory runs out, so the failure is logged and the command
    // dropped instead of an exception leaving a message handler. The extra byte holds the
    // terminating zero.
    std::unique_ptr<char[]> block(new (std::nothrow) char[text.size() + 1]());
    if (!block) {
        DebugPrintf("Impossible d'allouer de la mémoire");
        return;
    }
    std::memcpy(block.get(), text.c_str(), text.size() + 1);
    // The text is passed as an argument and not as the format, so a percent sign in a file name is
    // printed as it stands.
    DebugPrintf("%s", block.get());
    if (TWindow* main = ZORVANE_GlobalExternalData::gObj()->getMainWindow()) {
        // SendMessage waits for the receiver, so the buffer is alive throughout the handling and
        // freed when this method returns. A receiver that needs the name later has to copy it.
        main->SendMessageA(0x7E9, 0, reinterpret_cast<LPARAM>(block.get()));
    } else {
        DebugPrintf("/! g_ptwFenetrePrincipale == NULL => PAS DE SEND MESSAGE POSSIBLE. ARRET DE LA FONCTIONNALITE "
                    "!!!! /!\\n");
    }
}

void mirvanWindow::OnMirvanBatterie() {
    // The client is the preferred parent; the frame itself stands in when there is none.
    TEvDialBatt dialog(GetClientWindow() ? GetClientWindow() : this);
    dialog.m_bClosable = 1;
    dialog.Execute();
    SourisNormale();
}

void mirvanWindow::OnMirvanIsCDIndependant() {
    MessageBoxA(GetHandle(), IsCDIndependant() ? "CD pour le réseau Indépendant" : "CD pour le réseau QLM", "Infos CD",
                0);
}

// Offers the files of the application folder and hands the chosen one to the shell. The dialog is
// skipped when the folder holds nothing but subfolders, or nothing at all.
void mirvanWindow::CmFileExecute() {
    // OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT
    static TOpenSaveDialog::TData fileData(4102, "All Files (*.*)|*.*|");
    char fileName[1024] = {};
    fileData.FileName = fileName;
    fileData.MaxPath = sizeof fileName;
    // A folder with no file to choose would close the list at once: the developer is told why.
    const std::string folder = Path_File::PATH_NAME.empty() ? "." : Path_File::PATH_NAME;
    const std::vector<std::string> names = rt::ListFolder(folder);
    // An empty list also satisfies none_of and leads to the message. PATH_NAME and the entry's
    // name are joined without a separator, so a non-empty PATH_NAME must end with one; otherwise
    // subfolders would not be recognised and would count as files.
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return !rt::DirectoryExists(Path_File::PATH_NAME + n); })) {
        MessageBoxA(GetHandle(),
                    ("Aucun fichier à exécuter dans le dossier " + folder + " (PATH_NAME= du setup).").c_str(),
                    "Execute...", MB_OK);
    } else if (TFileOpenDialog(this, fileData, "Execute...", Path_File::PATH_NAME).Execute() == IDOK) {
        // A null verb asks the shell for the file type's default action, with the application
        // folder as working directory. The returned handle is really a number, hence the cast
        // before it is compared.
        const auto result = reinterpret_cast<uintptr_t>(
            ShellExecuteA(nullptr, nullptr, fileName, nullptr, Path_File::PATH_NAME.c_str(), SW_SHOW));
        if (result < 32) rt::win::TellShellExecuteFailure(static_cast<unsigned>(result));
    }
    // Done on every path, after the dialog and after the message alike: the static data would
    // otherwise keep a pointer to this call's buffer, which is gone once the method returns.
    fileData.FileName = nullptr;
    fileData.MaxPath = 0;
}

void mirvanWindow::CmHelpAbout() {
    // The last resort when neither the window nor the application gives a module. It is declared
    // before the dialog so that it is destroyed after it.
    TModule named("rz2000");
    TModule* module = GetModule();
    if (!module) module = GetApplication();
    mirvanAboutDlg about(this, 22000, module ? module : &named);
    about.m_bModeSimu = COM_Manager_Factory::IsModeReel() ? 0 : 1;
    about.Execute();
}
