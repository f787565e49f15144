/*
 * Runs the main window and, from its 100 ms timer, the whole program. A tick lets the dispatcher
 * do one cycle unless a cycle, a key wait or a request is under way; request messages go to a
 * ScreenDispatch, which hands back to DisplayScreen the cards it does not take itself. Screens run
 * their own message loops, in which this window can be deleted, so the code after them reads a
 * life token before touching members. The held title and menu requests, the wait card and the
 * single window over the main one are the state these paths share.
 */
#include "screens/TEvMainWindow.h"

#include "base/CModeRZ2000.h"
#include "base/DebugPrintf.h"
#include "base/HiddenKeys.h"
#include "base/WaitMessage.h"
#include "cards/GlobalTestRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/ComDllHandler.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/coding_dialog.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/dlgtele.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/text.h"
#include "screens/ApplicationLink.h"
#include "screens/ScreenDispatch.h"
#include "screens/TEvText.h"
#include "win/modal_wait.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"
#include "winlib/zavuzev.h"

#include <cassert>

// Static because a dispatcher cycle may delete the window that started it, and EvTimer must still
// be able to clear the flag afterwards.
int TEvMainWindow::s_bRunInProgress = 0;
int TEvMainWindow::s_iLastAttenteKey = T2K_NO_KEY;

namespace {

static_assert(WM_NOTIFY_REQUEST == WM_VOQ_LISTE, "the dispatcher and the main window speak the same message");

// The program's link: the dispatcher and the main window that the application object holds.
class ApplicationClockLink : public EngineClockLink {
public:
    TEvMainWindow* GetMainWindow() const override { return ApplicationLink::ProgramMainWindow(); }
    void ForgetMainWindow(TEvMainWindow* window) override {
        if (ApplicationLink* link = ApplicationLink::Get()) link->ForgetMainWindow(window);
    }
    bool IsDispatcherReady() const override {
        ApplicationLink* link = ApplicationLink::Get();
        return link && link->IsDispatcherReady();
    }
    // The dispatcher is used without a null test, so call this only after IsDispatcherReady has
    // answered true in the same turn, as EvTimer does.
    void RunDispatcherCycle(TEvMainWindow* window) override { ApplicationLink::ProgramDispatcher()->OneRun(window); }
};

ApplicationClockLink g_ApplicationClockLink;
EngineClockLink* g_pEngineClockLink = &g_ApplicationClockLink;

ZORVANE_GlobalExternalData& Zorvane() { return *ZORVANE_GlobalExternalData::gObj(); }

// The pointer is taken by reference so that the member itself becomes null and nobody can reach
// the released request through it.
template <class T> void ReleaseRequest(T*& request) {
    GivenParam::Release(request);
    request = nullptr;
}

} // namespace

// --- TPopUpDib ---

TPopUpDib::TPopUpDib(TWindow* parent, const char* title, TModule* module) : TWindow(parent, title, module) {
    // Without WS_CHILD the picture floats as a captioned window of its own, and without WS_VISIBLE
    // it stays hidden until it is explicitly shown.
    Attr.Style = (Attr.Style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP | WS_CAPTION;
}

TPopUpDib::~TPopUpDib() {
    if (m_hDib) DeleteObject(m_hDib);
    m_hDib = nullptr;
    Destroy(0);
}

void TPopUpDib::SetDib(HBITMAP bitmap) {
    // The window owns the bitmap it is given and deletes the one it replaces. Setting the same
    // handle again must not delete it, hence the comparison; null just drops the current picture.
    if (m_hDib && m_hDib != bitmap) DeleteObject(m_hDib);
    m_hDib = bitmap;
}

void TPopUpDib::Paint(TDC& dc, bool, TRect&) {
    if (!m_hDib) return;
    TBitmap bitmap(m_hDib);
    if (!bitmap.IsOK()) return;
    TMemoryDC memory(dc);
    memory.SelectObject(bitmap);
    // The whole bitmap is stretched over the client area, so its proportions change with those of
    // the window.
    dc.StretchBlt(GetClientRect(), memory, TRect(0, 0, bitmap.Width(), bitmap.Height()), SRCCOPY);
    memory.RestoreBitmap();
}

bool TPopUpDib::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {OnSetFocus<&TPopUpDib::EvSetFocus>()};
    return SearchTable(table, info) || TWindow::Find(info);
}

void TPopUpDib::EvSetFocus(HWND) {
    DefaultProcessing();
    // The popup never keeps the focus: it passes it to its parent, so that keys go on reaching the
    // main window while the picture is up.
    if (TWindow* parent = GetParentO()) parent->SetFocus();
}

// --- TEvMainWindow: life ---

void TEvMainWindow::SetEngineClockLink(EngineClockLink* link) {
    // Null brings back the program's own link, so the pointer is never null after this call.
    g_pEngineClockLink = link ? link : &g_ApplicationClockLink;
}
EngineClockLink* TEvMainWindow::GetEngineClockLink() { return g_pEngineClockLink; }
bool TEvMainWindow::IsRunInProgress() { return s_bRunInProgress != 0; }

// --- TEvMainWindow: the wait box ---

void TEvMainWindow::DisplayWaitMessage(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow) {
    waitmessage::Display(text, delayMs, closeAfter, focusWindow);
}
void TEvMainWindow::DisplayWaitMessage(long phraseNumber, int delayMs, int closeAfter, TWindow* focusWindow) {
    waitmessage::Display(phraseNumber, delayMs, closeAfter, focusWindow);
}
void TEvMainWindow::DisplayWaitMessageEx(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow) {
    waitmessage::DisplayEx(text, delayMs, closeAfter, focusWindow);
}
void TEvMainWindow::DeleteWaitMessage(TWindow* focusWindow) { waitmessage::Delete(focusWindow); }

// Registers the window with the global data, lays it over its parent's client area, creates its
// popup, list and text windows and reads the running mode. The timer is not started here:
// InitTimer needs the window handle.
TEvMainWindow::TEvMainWindow(TFrameWindow* frame, const char* title) : TT2KWindow(frame, title ? title : "", "") {
    // Each main window starts the clock and the ZAVUZEV wait afresh.
    s_bRunInProgress = 0;
    s_iLastAttenteKey = T2K_NO_KEY;
    ResetKeySequences();
    DebugPrintf("TEvMainWindow::TEvMainWindow\n");
    // The waits for the vehicle show on the main window.
    SetVueAttenteVehicule(&TEvMainWindow::VehicleWaitTurn);
    Attr.Style = WS_POPUP;
    setFrameWindow(frame);
    Zorvane().setMainWindow(this);
    // A popup is placed in screen coordinates, hence the conversion of the parent's corner. A
    // parent client of 800 by 600 whose corner is at screen point (100, 50) gives the place (100,
    // 50, 900, 650), so a width of 800 and a height of 600. Without a parent handle the window
    // takes 640 by 480 at the origin.
    TRect place(0, 0, 640, 480);
    if (TWindow* parent = GetParentO(); parent && parent->GetHandle()) {
        TRect client = parent->GetClientRect();
        TPoint corner(client.left, client.top);
        parent->ClientToScreen(corner);
        place = TRect(corner.x, corner.y, corner.x + client.Width(), corner.y + client.Height());
    }
    Attr.X = place.left;
    Attr.Y = place.top;
    Attr.W = place.Width();
    Attr.H = place.Height();
    initChildWindows(title ? title : "");
    SetBkgndColor(Zorvane().getDataServer()->getTColor(3));
    m_pPopUpDib = new TPopUpDib(this, nullptr, nullptr);
    m_pListBox = new TT2KListBox(this, 220, 0, 0, 0, 0);
    m_pText = new TEvText(this, 219, 0, 0, 0, 0);
    // The mode is a set of bits, so independent and portal are tested separately and neither
    // excludes the other.
    int mode = CFacadeModeRZ2000().WhichMode();
    Zorvane().getContext()->SetIndependant(mode & CModeRZ2000::INDEPENDANT ? 1 : 0);
    SetIsPortail(mode & CModeRZ2000::MODE_PORTAIL ? 1 : 0);
    SetExit(0);
    m_bRightToLeft = LEXA_GlobalExternalData::gObj()->getBidi() ? 1 : 0;
    SetCaption(Zorvane().getDataServer()->getToolTitle());
}

TEvMainWindow::~TEvMainWindow() {
    DebugPrintf("TEvMainWindow::~TEvMainWindow\n");
    DetruireWinOverMainWin();
    // The link and the global data must not keep a pointer to a deleted window. Each is cleared
    // only if it still names this one, so that a newer main window registered in the meantime
    // keeps its place.
    if (g_pEngineClockLink && g_pEngineClockLink->GetMainWindow() == this) g_pEngineClockLink->ForgetMainWindow(this);
    if (Zorvane().getMainWindow() == this) Zorvane().setMainWindow(nullptr);
    ReleaseRequest(m_pTreeTitleRequest);
    ReleaseRequest(m_pBigTitleRequest);
    ReleaseRequest(m_pUsualRequest);
    ReleaseRequest(m_pMenuRequest);
    // The list only refers to the cards: it is emptied without deleting them, and the two card
    // pointers below are likewise just dropped.
    m_oScreenCards.Flush(List_IdCard::NoDelete);
    m_pPendingCard = nullptr;
    m_pAttenteCard = nullptr;
    delete m_pPopUpDib;
    m_pPopUpDib = nullptr;
    delete m_pListBox;
    m_pListBox = nullptr;
    delete m_pText;
    m_pText = nullptr;
    DeleteTextWindow();
    delete m_pHtmlWindow;
    m_pHtmlWindow = nullptr;
    delete m_pIhmTelePvn;
    m_pIhmTelePvn = nullptr;
    DeleteAttenteWindow();
    Destroy(0);
}

void TEvMainWindow::SetupWindow() {
    DebugPrintf("TEvMainWindow::SetupWindow\n");
    TT2KWindow::SetupWindow();
}

// A key typed while the program works: F1 and F7 of the key bar leave the work; they answer the
// screen as ever only while it waits for its key (a screen whose key was given has nothing to
// answer). Nothing else is acted on.
static LRESULT KeyWhileBusyOnMainWindow(TWindow& window, WPARAM key, LPARAM) {
    auto& main = static_cast<TEvMainWindow&>(window);
    // The order matters: a screen waiting for its key gets the key first, then a vehicle wait on
    // display, and only when there is neither can F1 or F7 leave the work.
    if (main.m_bWaitingForKey) return main.KeyWhileBusy(static_cast<UINT>(key));
    if (main.IsVehicleWaitShown()) return main.VehicleWaitKey(static_cast<UINT>(key));
    // Subtracting VK_F1 gives the position on the bar, 0 for F1 and 6 for F7. The key counts if it
    // is visible now or was on the bar of the screen just answered; otherwise it is dropped.
    if ((key == VK_F1 || key == VK_F7) &&
        (main.IsKeyVisible(static_cast<int>(key - VK_F1)) || main.AnsweredBar().keys[key - VK_F1].visible))
        return rt::win::KeyLeavesWhileBusy;
    return rt::win::KeyDroppedWhileBusy;
}

bool TEvMainWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        {rt::win::WM_KEYWHILEBUSY, 0, &KeyWhileBusyOnMainWindow},
        OnTimer<&TEvMainWindow::EvTimer>(),
        OnSize<&TEvMainWindow::EvSize>(),
        OnDestroy<&TEvMainWindow::EvDestroy>(),
        OnMessage<WM_NOTIFY_REQUEST, &TEvMainWindow::NotifyRequest>(),
        OnMessage<0x9E3, &TEvMainWindow::OnShowSpoolError>(),
        OnMessage<WM_HIDDEN_SEQUENCE_KEY, &TEvMainWindow::OnHiddenSequenceKey>(),
        OnMessage<WM_DISPLAY_HELP_TLCD, &TEvMainWindow::OnDisplayHelpTlcd>(),
        OnMessage<WM_LOCAL_RTX, &TEvMainWindow::OnLocalRtX>(),
        OnMessage<WM_GET_JAVA_CODE, &TEvMainWindow::OnGetJavaCodeFromRZ2000Code>(),
        OnMessage<WM_SET_ID_PC, &TEvMainWindow::OnSetIdPC>(),
        OnMessage<WM_DISPLAY_IHM_TELE_PVN, &TEvMainWindow::OnDisplayIhmTelePvn>(),
    };
    // This table comes before the base class's, so a message listed in both is handled here.
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void TEvMainWindow::Destroy(int retVal) {
    DebugPrintf("TEvMainWindow::Destroy\n");
    TApplication* app = GetApplication();
    // On quitting, the messages still waiting are run before WM_QUIT is posted, since that message
    // ends the loops. Otherwise the application's main window is shown again, as this one is about
    // to disappear.
    if (m_bQuit) {
        if (app) app->PumpWaitingMessages();
        ::PostQuitMessage(0);
    } else if (app && app->GetMainWindow()) {
        app->GetMainWindow()->ShowWindow(SW_SHOW);
    }
    SourisAttente();
    TT2KWindow::Destroy(retVal);
    SourisAttente();
}

void TEvMainWindow::EvDestroy() {
    DebugPrintf("TEvMainWindow::EvDestroy\n");
    TWindow::EvDestroy();
    SourisAttente();
    // An id of 0 means that no timer runs; resetting it keeps a second pass from killing the timer
    // again.
    if (m_uTimerId) {
        ::KillTimer(GetHandle(), m_uTimerId);
        m_uTimerId = 0;
    }
}

// --- The engine clock ---

void TEvMainWindow::InitTimer() {
    DebugPrintf("TEvMainWindow::InitTimer\n");
    // Tries the ids 0 to 14 and stops at the first timer that Windows grants, with a period of 100
    // ms. If all are refused, m_uTimerId stays 0 and no tick ever starts a dispatcher cycle.
    for (UINT_PTR id = 0; id < 15; ++id) {
        m_uTimerId = ::SetTimer(GetHandle(), id, 100, nullptr);
        if (m_uTimerId) break;
    }
}

void TEvMainWindow::EvTimer(UINT) {
    DefaultProcessing();
    // An answered screen whose next one is slow to come says that the program works.
    SayAnsweredWait();
    // A cycle can show screens that run message loops, and ticks go on arriving in them. Without
    // this test such a tick would start a second cycle inside the first.
    if (s_bRunInProgress) return;
    PollAttente();
    // The wait is polled before this test, so it goes on even while a key is awaited or a request
    // is being handled; only the dispatcher cycle is held back.
    if (m_bWaitingForKey || m_bInNotifyRequest) return;
    s_bRunInProgress = 1;
    EngineClockLink* link = g_pEngineClockLink;
    if (link && link->IsDispatcherReady()) {
        // The cycle runs on the window the link names, which need not be the one that received the
        // tick; with none, the tick does nothing more.
        if (TEvMainWindow* window = link->GetMainWindow()) {
            if (Zorvane().getShowWaitCursor()) SourisAttente();
            // The cycle may delete this window (a confirmed exit): only the statics are touched after.
            link->RunDispatcherCycle(window);
            SourisNormale();
        }
    }
    s_bRunInProgress = 0;
}

// --- The window over the main window ---

int TEvMainWindow::NouveauWinOverMainWin(TWindow* window) {
    // Takes over the window as the only one above the main window; it is deleted when another
    // replaces it or on DetruireWinOverMainWin. Returns 0 only when a different window had to be
    // deleted first, and 1 when the place was free, already held by this window, or emptied by
    // passing null.
    DebugPrintf("TEvMainWindow::SetWinOverMainWin\n");
    if (!window) {
        DebugPrintf("TEvMainWindow::NouveauWinOverMainWin() : nouv_win=NULL ; destruction de la précédente\n");
        return DetruireWinOverMainWin();
    }
    // The window registered already stays as it is.
    if (window == m_pWinOverMainWin) return 1;
    if (m_pWinOverMainWin) {
        DebugPrintf("TEvMainWindow::NouveauWinOverMainWin() : pas détruit la précédente\n");
        DetruireWinOverMainWin();
        m_pWinOverMainWin = window;
        return 0;
    }
    m_pWinOverMainWin = window;
    return 1;
}

int TEvMainWindow::DetruireWinOverMainWin() {
    DebugPrintf("TEvMainWindow::DetruireWinOverMainWin\n");
    if (m_pWinOverMainWin) {
        TWindow* window = m_pWinOverMainWin;
        // The member is cleared before the deletion, so that code run by the window's destructor
        // does not find a half-destroyed window or delete it a second time.
        m_pWinOverMainWin = nullptr;
        delete window;
    }
    return 1;
}

// The wait window may also be registered as the window over the main one. That registration is
// cleared along with it, or a later DetruireWinOverMainWin would delete it again.
void TEvMainWindow::DeleteAttenteWindow() {
    TAttenteWindow* window = m_pAttenteWindow;
    m_pAttenteWindow = nullptr;
    if (window == m_pWinOverMainWin) m_pWinOverMainWin = nullptr;
    delete window;
}

void TEvMainWindow::DeleteTextWindow() {
    TStandardTextWindow* window = m_pTextWindow;
    m_pTextWindow = nullptr;
    // As with the wait window, a shared registration is cleared before the deletion; a different
    // window over the main one is left in place.
    if (window == m_pWinOverMainWin) m_pWinOverMainWin = nullptr;
    delete window;
}

// --- Titles ---

int TEvMainWindow::GetScreenTitle(std::string& title) {
    title.clear();
    CGDIDataServer* server = Zorvane().getDataServer();
    if (server->getTarget() != 0) {
        title = server->getToolTitle();
    } else if (m_pBigTitleRequest) {
        // The vehicle's two texts, as the right header shows them: its type and its number.
        const std::string& first = m_pBigTitleRequest->min_type;
        const std::string& second = m_pBigTitleRequest->chassis_number;
        title = m_bRightToLeft ? second + " " + first : first + " " + second;
    }
    // Trimming removes the joining space when one text is missing: an empty type and the number
    // "123" give " 123", then "123". With both empty only the space is left, the title ends up
    // empty and the answer is 0.
    if (!title.empty()) title = rt::Trim(title);
    return title.empty() ? 0 : 1;
}

int TEvMainWindow::GetScreenSubtitle(std::string& subtitle) {
    subtitle.clear();
    // The subtitle needs both target 0 and a held tree title; ShowHeader joins the lines itself
    // because it does not depend on the target.
    if (Zorvane().getDataServer()->getTarget() == 0 && m_pTreeTitleRequest) {
        JoinTitleLines(m_pTreeTitleRequest->title_lines, subtitle);
        if (!subtitle.empty()) subtitle = rt::Trim(subtitle);
    }
    return subtitle.empty() ? 0 : 1;
}

int TEvMainWindow::GetScreenTitles(std::string& title, std::string& subtitle) {
    int hasTitle = GetScreenTitle(title);
    int hasSubtitle = GetScreenSubtitle(subtitle);
    // Both texts are filled as far as possible whatever the result: 0 means that at least one is
    // empty, not that they are unusable.
    return hasTitle && hasSubtitle ? 1 : 0;
}

// Appends to what `out` already holds, so callers pass an empty string. A null line still adds its
// space: "A", null, "B" gives "A", two spaces, "B".
void TEvMainWindow::JoinTitleLines(const ListString& lines, std::string& out) {
    for (int i = 0; i < lines.GetItemsInContainer(); ++i) {
        if (i > 0) out += ' ';
        if (const std::string* line = lines[i]) out += *line;
    }
}

// The header shows the vehicle's title (the tool's name before a vehicle is chosen) and, below it,
// the title of the tree in use, as the held title card gives it, whatever the tool: the frame's
// caption already names the program's version, and the tree's title is not hidden by the
// vehicle's. A menu reached without a tree title (the root menu) is named by its own title.
void TEvMainWindow::ShowHeader() {
    std::string title, subtitle;
    GetScreenTitle(title);
    if (title.empty()) title = Zorvane().getDataServer()->getToolTitle();
    if (m_pTreeTitleRequest) JoinTitleLines(m_pTreeTitleRequest->title_lines, subtitle);
    subtitle = rt::Trim(subtitle);
    // The tree title is trimmed before this test, so one made of blanks counts as missing and lets
    // the menu's title take its place.
    if (subtitle.empty() && m_pMenuRequest && m_iPendingKind == 2) {
        JoinTitleLines(m_pMenuRequest->menu.title, subtitle);
        subtitle = rt::Trim(subtitle);
    }
    SetTitles(title, subtitle);
    // This is the method with the small initial. UpdateRightHeader, with a capital, calls
    // ShowHeader and would recurse without end here.
    updateRightHeader("");
}

// The lines passed in are ignored: the header is rebuilt from the held title request, which must
// therefore be set before this call.
void TEvMainWindow::ShowTreeTitle(const ListString&) { ShowHeader(); }

void TEvMainWindow::UpdateRightHeader(const std::string&) { ShowHeader(); }

// --- Screen requests ---

void TEvMainWindow::ForgetLostAttenteCard(const List_IdCard& cards) {
    if (!m_pAttenteCard) return;
    // Cards are compared by address only. The kept card may already have been deleted, so it must
    // not be dereferenced here.
    for (int i = 0; i < cards.GetItemsInContainer(); ++i)
        if (cards[i] == m_pAttenteCard) return;
    DebugPrintf("TEvMainWindow::NotifyRequest : carte d'attente retirée\n");
    m_pAttenteCard = nullptr;
    // The last wait key goes with its card, so that it is not left over for the next wait.
    s_iLastAttenteKey = T2K_NO_KEY;
}

LRESULT TEvMainWindow::NotifyRequest(WPARAM wParam, LPARAM lParam) {
    // The dispatch object lives for this one message and holds just a reference to the window;
    // whatever must last between requests belongs in the window.
    return ScreenDispatch(*this).NotifyRequest(wParam, lParam);
}

void TEvMainWindow::ForgetLostCards(const List_IdCard& cards) { ForgetLostAttenteCard(cards); }

// True means that the card was taken, not that it was answered: several paths return true with no
// answer set, notably when the window went away. False means an unknown code or a request of the
// wrong class. The request is read without a null test, so the card must carry one.
bool TEvMainWindow::DisplayScreen(IdCard* card) {
    std::string title, subtitle;
    // The screens below run message loops, in which the window may go (the program ends).
    auto life = LifeToken();
    switch (card->request->code) {
    case IdCard::_DISPLAYMENU:
        ShowMenuCard(card);
        return true;
    case IdCard::_DISPLAYUSUALCELLS:
        ShowUsualCellCard(card);
        return true;
    case IdCard::_HTML_FILE: {
        const auto* request = dynamic_cast<const ParamHTMLFile*>(card->request);
        if (!request) return false;
        DebugPrintf("HTML_FILE\n");
        DebugPrintf("Affichage d'un fichier HTML\n");
        GetScreenTitles(title, subtitle);
        // The marker is looked for anywhere in the file name: "PVN_1.htm" and "x_PVN_1.htm" both
        // go to DisplayHtmlPrepaMeca.
        if (rt::Find(request->page->getNomFichier(), "PVN_") != std::string::npos)
            DisplayHtmlPrepaMeca(card, title, subtitle);
        else
            DisplayHtmlFile(card, title, subtitle);
        return true;
    }
    case IdCard::_ZAVUZEV_ATTENTE:
        DebugPrintf("ZAVUZEV_ATTENTE\n");
        GetScreenTitles(title, subtitle);
        DisplayAttente(card, title, subtitle);
        return true;
    case IdCard::_IFC_NOTIFICATION:
        DebugPrintf("ZAVUZEV_NOTIFICATION\n");
        GetScreenTitles(title, subtitle);
        DisplayNotification(card, title, subtitle);
        return true;
    case IdCard::_ZAVUZEV_SYMPTOMES:
        DebugPrintf("ZAVUZEV_SYMPTOMES\n");
        GetScreenTitles(title, subtitle);
        DisplayListeSymptomes(card, title, subtitle);
        return true;
    case IdCard::_AFFLECTUREDEF:
        // The class is checked before anything is torn down, so that a refused card leaves the
        // current screen as it was.
        if (!dynamic_cast<ParamAffLectureDef*>(card->request)) return false;
        DebugPrintf("AFFLECTUREDEF\n");
        DetruireWinOverMainWin();
        DisplayLectureDefaut(card);
        // The releases below touch members, so they must be skipped when the window was deleted
        // while the faults were on display.
        if (!*life) return true;
        ReleaseRequest(m_pUsualRequest);
        ReleaseRequest(m_pMenuRequest);
        return true;
    case IdCard::_TESTER_BATTERIE: {
        if (!dynamic_cast<ParamTestBatterie*>(card->request)) return false;
        auto life = LifeToken();
        DisplayTestBatterie(card);
        if (!*life) return true;
        // A test cut by the program's end answered nothing: the report in progress is dropped,
        // never written as a finished one.
        if (rt::win::Quitting()) {
            CFacadePVN pvn;
            if (pvn.getModePVN() == 5) pvn.cancelTrace();
            return true;
        }
        // The charge report follows unless the technician went back or restarted.
        const auto* answer = dynamic_cast<const StatusWithHitKey*>(card->answer.get());
        // A missing answer, or one of another class, counts as key 0, and the charge report is
        // then shown.
        const int key = answer ? answer->GetHitKey().code : 0;
        if (key != Key::_PREV && key != Key::_RESTART) DisplayCRChargeBatterie(card);
        return true;
    }
    case IdCard::_LANCE_MPM_GRAPHIQUES: {
        const auto* request = dynamic_cast<const ParamMPMGraphiques*>(card->request);
        if (!request) return false;
        DebugPrintf("LANCE_MPM_GRAPHIQUES\n");
        // Any other command opens no screen, yet the card still counts as taken.
        if (request->commande == "selection")
            SelectionParametresMPMGraphiques(card);
        else if (request->commande == "restitution")
            RestitutionParametresMPMGraphiques(card);
        else if (request->commande == "list_graph")
            ListeMPMGraphiques(card);
        return true;
    }
    case IdCard::_TESTGLOBAL:
        if (!dynamic_cast<ParamTestGlobal*>(card->request)) return false;
        DebugPrintf("TESTGLOBAL\n");
        DetruireWinOverMainWin();
        DisplayGlobalTest(card);
        // The window over the main one is removed before the test and again after it, the second
        // time only if the main window is still there to own it.
        if (*life) DetruireWinOverMainWin();
        return true;
    case IdCard::_TESTGLOBALPVN:
        if (!dynamic_cast<ParamTestGlobalPVN*>(card->request)) return false;
        DebugPrintf("TESTGLOBALPVN\n");
        DetruireWinOverMainWin();
        DisplayGlobalTestPvn(card);
        if (*life) DetruireWinOverMainWin();
        return true;
    case IdCard::_AFFMEMOTEP:
        if (!dynamic_cast<ParamMemoTEP*>(card->request)) return false;
        DebugPrintf("AFFMEMOTEP\n");
        DetruireWinOverMainWin();
        DisplayMemoTEP(card);
        if (!*life) return true;
        ReleaseRequest(m_pUsualRequest);
        ReleaseRequest(m_pMenuRequest);
        return true;
    case IdCard::_ZAVUZEV_FAMILLE_TROUVEE:
        DebugPrintf("ZAVUZEV_FAMILLE_TROUVEE\n");
        GetScreenTitles(title, subtitle);
        DisplayFamilleTrouvee(card, title, subtitle);
        return true;
    case IdCard::_AFFICHER_JDD: {
        const auto* request = dynamic_cast<const ParamAfficherJDD*>(card->request);
        if (!request) return false;
        DebugPrintf("AFFICHER_JDD\n");
        // Mind the names: phase 0 goes to DisplayJDDPhase2 and every other value to DisplayJDD.
        if (request->journal.m_iPhase != 0) {
            DebugPrintf("DisplayJDD(carte_cour)\n");
            DisplayJDD(card);
        } else {
            DebugPrintf("DisplayJDDPhase2(carte_cour)\n");
            DisplayJDDPhase2(card);
        }
        return true;
    }
    case IdCard::_CHOIX_PAYS:
        if (!dynamic_cast<ParamChoixPays*>(card->request)) return false;
        DebugPrintf("CHOIX_PAYS\n");
        DebugPrintf("Lancement du dialogue choix pays\n");
        GetScreenTitles(title, subtitle);
        DisplayChoixPays(title, subtitle, card);
        return true;
    case IdCard::_TRACE_LANGUE: {
        DebugPrintf("TRACE_LANGUE\n");
        DebugPrintf("Lancement du dialogue choix langue\n");
        GetScreenTitles(title, subtitle);
        auto life = LifeToken();
        DisplayChoixTraceLangue(title, subtitle);
        // The dialog is not given the card, so the answer is set here, whatever was chosen, and
        // only if the window outlived the dialog.
        if (*life) card->answer = std::make_unique<StatusTraceEvoluee>(IdCard::_TRACE_LANGUE);
        return true;
    }
    case IdCard::_SAISIEINFO_ID_PDV: {
        DebugPrintf("Lancement du dialogue saisie info point de vente\n");
        GetScreenTitles(title, subtitle);
        auto life = LifeToken();
        DisplaySaisieInfoPdv(title, subtitle, "");
        // As for the trace language, the answer does not depend on how the entry ended.
        if (*life) card->answer = std::make_unique<StatusInfoIdPdv>();
        return true;
    }
    case IdCard::_SAISIEINFO_ID_CLIENT: {
        auto* request = dynamic_cast<ParamInfoIdClient*>(card->request);
        if (!request) return false;
        DebugPrintf("Lancement du dialogue saisie info client\n");
        GetScreenTitles(title, subtitle);
        auto life = LifeToken();
        DisplaySaisieInfoClient(title, subtitle, request);
        if (*life) card->answer = std::make_unique<StatusInfoIdClient>();
        return true;
    }
    case IdCard::_ACCES_INTERNET:
        DisplayAccesInternet(card);
        return true;
    case IdCard::_TCHGT_FILEDOWNLOAD:
        displayTchgtFileDownload(card);
        return true;
    case IdCard::_LANCE_INET:
        DisplayInet(card);
        return true;
    case IdCard::_OPTIONS_AUXILIAIRES:
        DisplayOptionsAuxiliaires(card);
        return true;
    case IdCard::_ECRAN_BRANCHEMENT:
        DisplayEcranBranchement(card);
        return true;
    case IdCard::_SAISIECODESPR:
        DisplaySaisieCodesPR(card);
        return true;
    case IdCard::_TELECODAGECONFIG:
        DisplayTelecodageConfig(card);
        return true;
    case IdCard::_FICHE_QUALITE: {
        auto* request = dynamic_cast<ParamFicheQualite*>(card->request);
        if (!request) return false;
        DebugPrintf("Lancement du dialogue de fiche qualite\n");
        auto life = LifeToken();
        // Only the mode "saisie" passes 1; any other text, an empty one included, passes 0.
        const int key = DisplayFicheQualite(request->mode == "saisie" ? 1 : 0, request->vin);
        if (!*life) return true;
        auto answer = std::make_unique<StatusFicheQualite>();
        // F7 alone answers a restart. Every other key the screen returns is answered as going
        // back, so the card always gets a definite key.
        answer->SetHitKey(Key(key == VK_F7 ? Key::_RESTART : Key::_PREV));
        card->answer = std::move(answer);
        return true;
    }
    default:
        return false;
    }
}

int TEvMainWindow::DisplayDialogTeleAssist(const std::string&, const std::string&) {
    DebugPrintf("TEvMainWindow::DisplayDialogTeleAssist\n");
    return 118; // F7
}
