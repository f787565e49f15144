/*
 * Shows an HTML page inside a window of the library, with scrolling by keys, scripts and printing.
 * The view is created on the first need, once the window has a handle, and placed over the main
 * zone; opening, scrolling and printing then go through it. Key presses, clicks and painting pass
 * by m_oPage, which follows the view and decides whether a key may reach the base window. The name
 * of the opened file serves as the sign that there is a page to scroll or print.
 */
#include "winlib/htmlwindow.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "win/modal_wait.h"
#include "winlib/textwindow.h"
#include "winlib/zone.h"

using winlib::Color;

namespace {
// Posted by the window to itself, so that the focus is taken back after the current focus change
// is over, not in the middle of it.
constexpr UINT kTakeFocusBack = WM_USER + 0x7A0;
// How long a print waits for its page to load, and how often it looks.
constexpr UINT kPageLoadMs = 15000;
constexpr UINT kPageLoadLookMs = 50;
// Our box when the page to print never loaded.
constexpr long kPhrasePageNonChargee = 999460;
} // namespace

CHtmlWindow::CHtmlWindow(TWindow* parent, const std::string& title, const std::string& leftSubtitle,
                         const std::string& rightSubtitle, const std::string& help)
    : TT2KWindow(parent, title, leftSubtitle), m_sLeft(leftSubtitle), m_sRight(rightSubtitle) {
    SetHelpText(help);
    updateRightHeader(rightSubtitle);
}

CHtmlWindow::~CHtmlWindow() = default;

// SetTitles takes both texts at once, so the left subtitle is kept to be given again with a new
// title.
void CHtmlWindow::setTitre(const std::string& text) { SetTitles(text, m_sLeft); }

void CHtmlWindow::setSSTitreGauche(const std::string& text) {
    m_sLeft = text;
    SetTitles(GetTitle(), text);
}

void CHtmlWindow::setSSTitreDroite(const std::string& text) {
    m_sRight = text;
    updateRightHeader(text);
}

void CHtmlWindow::setAide(const std::string& text) { SetHelpText(text); }

void CHtmlWindow::createHTMLControl() {
    // Does nothing when the view is already there or the window is not created yet, so it can be
    // called again at each opening.
    if (m_pView || !GetHandle()) return;
    m_pView = rt::CreateHtmlView(GetHandle());
    m_oPage.Follow(*m_pView);
    TRect area = getClientArea();
    m_pView->Place(rt::CanvasRect{area.left, area.top, area.right, area.bottom});
}

void CHtmlWindow::showWindow(int show) { ShowWindow(show ? SW_SHOW : SW_HIDE); }

void CHtmlWindow::refreshData() {
    if (!GetHandle()) return;
    Invalidate(true);
    if (m_pView) {
        // The view does not take its place from the painting: it is put again over the area as it
        // is now.
        TRect area = getClientArea();
        m_pView->Place(rt::CanvasRect{area.left, area.top, area.right, area.bottom});
    }
}

int CHtmlWindow::openFile(const std::string& path) {
    if (!m_pView) createHTMLControl();
    if (!m_pView) return 0;
    if (!m_pView->Open(path)) return 0;
    // Stored only when the view accepted the file; after a refusal the earlier name stays.
    // Acceptance does not mean loaded: the page may still be loading, which printHTMLFile allows
    // for.
    m_sFile = path;
    return 1;
}

void CHtmlWindow::refreshHTML() {
    if (m_pView) m_pView->Reload();
}

void CHtmlWindow::executeScript(const std::string& script, const std::string& language) {
    if (m_pView) m_pView->RunScript(script, language);
}

// A print is the page shown: a page still loading is waited for (a while at most), and a page
// that never loaded is not printed, which the technician is told.
int CHtmlWindow::printHTMLFile() {
    if (!m_pView || m_sFile.empty()) return 0;
    const auto loading = [this] { return m_pView && m_pView->LoadState() == rt::HtmlLoad::Loading; };
    if (loading()) {
        // Messages run during the wait and may destroy this window, so the token is tested before
        // any member is read again.
        auto life = LifeToken();
        rt::win::WaitFor wait;
        wait.label = "the page to print";
        wait.alive = life;
        wait.busy = true;
        // At one look every 50 ms, 15000 ms allow about 300 looks.
        wait.deadlineMs = kPageLoadMs;
        wait.tickMs = kPageLoadLookMs;
        wait.tick = loading;
        wait.done = [&] { return !loading(); };
        if (rt::win::ModalWait(wait) == rt::win::WaitEnd::Quit || !*life) return 0;
    }
    // Asked afresh, since the wait also ends on its deadline with the page still loading, and a
    // load can finish by failing.
    if (!m_pView || m_pView->LoadState() != rt::HtmlLoad::Loaded) {
        MessageBoxT2K(this, "", "", "",
                      OurPhrase(kPhrasePageNonChargee, "La page n'a pas pu être chargée : elle n'est pas imprimée."),
                      "", 4, "", 0);
        return 0;
    }
    return m_pView->Print() ? 1 : 0;
}

void CHtmlWindow::ScrollPage(rt::HtmlScroll step) {
    if (m_pView && !m_sFile.empty()) m_pView->Scroll(step);
}

void CHtmlWindow::FlecheHauteDownEvent(int) { ScrollPage(rt::HtmlScroll::LineUp); }
void CHtmlWindow::FlecheBasseDownEvent(int) { ScrollPage(rt::HtmlScroll::LineDown); }
void CHtmlWindow::FlecheGaucheDownEvent(int) { ScrollPage(rt::HtmlScroll::LineLeft); }
void CHtmlWindow::FlecheDroiteDownEvent(int) { ScrollPage(rt::HtmlScroll::LineRight); }

void CHtmlWindow::OtherKeyDownEvent(UINT key, UINT, UINT) {
    if (key == VK_PRIOR) ScrollPage(rt::HtmlScroll::PageUp);
    if (key == VK_NEXT) ScrollPage(rt::HtmlScroll::PageDown);
}

bool CHtmlWindow::Find(TEventInfo& info) {
    // This table is searched before the base's, so its handlers win. A double click goes to the
    // same handler as a single one.
    static const TResponseTableEntry table[] = {
        OnKeyDown<&CHtmlWindow::EvKeyDown>(),           OnKeyUp<&CHtmlWindow::EvKeyUp>(),
        OnKillFocus<&CHtmlWindow::EvKillFocus>(),       OnLButtonDown<&CHtmlWindow::EvLButtonDown>(),
        OnLButtonDblClk<&CHtmlWindow::EvLButtonDown>(), OnMessage<kTakeFocusBack, &CHtmlWindow::EvTakeFocusBack>(),
    };
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void CHtmlWindow::EvKeyDown(UINT key, UINT repeat, UINT flags) {
    if (m_oPage.TakesKey(key))
        TT2KWindow::EvKeyDown(key, repeat, flags);
    else
        m_oPage.SayKeyNotTaken(key);
}

void CHtmlWindow::EvKeyUp(UINT key, UINT repeat, UINT flags) {
    // A refused key has been spoken of at its press; its release is dropped silently.
    if (m_oPage.TakesKey(key)) TT2KWindow::EvKeyUp(key, repeat, flags);
}

void CHtmlWindow::EvLButtonDown(UINT, const TPoint& point) { m_oPage.SayClickNotTaken(point); }

void CHtmlWindow::Paint(TDC& dc, bool erase, TRect& rect) {
    // The order matters: the page is told before the base paints, then gets the key bar's area
    // once that is drawn.
    m_oPage.BeforePaint();
    TT2KWindow::Paint(dc, erase, rect);
    m_oPage.AfterPaint(dc, KeyBarArea());
}

void CHtmlWindow::EvKillFocus(HWND) {
    // The default handling of the loss comes first; the focus is asked for again only while
    // m_bKeepFocus is on.
    DefaultProcessing();
    if (m_bKeepFocus) PostMessageA(kTakeFocusBack);
}

LRESULT CHtmlWindow::EvTakeFocusBack(WPARAM, LPARAM) {
    // Checked again on arrival, because things may have changed since the post: a window hidden or
    // disabled meanwhile must not pull the focus to itself.
    if (m_bKeepFocus && IsWindowVisible() && IsWindowEnabled()) SetFocus();
    return 0;
}

// The zone lies under the page; a page that could not be shown leaves a line saying so.
void CHtmlWindow::PaintZonePrincipale(TDC& dc) {
    const TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    if (m_oPage.GivenUp()) PageOnScreen::PaintGivenUpLine(dc, area);
}
