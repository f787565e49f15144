#pragma once
// The HTML control of the parameter screens: an HTML view of the display backend placed in a
// window that another object draws (headless: it records the pages opened and the scripts run).
// PageOnScreen: what a screen window whose main zone is a page shows and takes while that page is
// on its way, on the screen or given up.
#include "forms/t2kwindow.h"
#include "runtime/display.h"
#include "win/winuser.h"

#include <functional>
#include <memory>
#include <string>

// A screen window's page as the technician meets it. While the page is on its way, the window is
// not wholly drawn: only its way out reaches it, F1 and F7 as the screen offered them, the only
// keys its bar shows, beside a line saying the page is coming. Once the page is on the screen, the
// bar is the screen's own again. Given up (it never loaded, or its web process ended), the
// window's zone shows a line in place of the page, and the window takes only its way out still.
// The bar the screen puts up meanwhile is kept for the page's return.
class PageOnScreen {
public:
    explicit PageOnScreen(TT2KWindow& window) : m_Window(window) {}
    PageOnScreen(const PageOnScreen&) = delete;
    PageOnScreen& operator=(const PageOnScreen&) = delete;

    // Follows the page of that view from now on (the view lives no longer than this).
    void Follow(rt::HtmlView& view);
    // Called after each change of where the page stands, once the bar is put up (a screen that
    // says more of its page in its own zones).
    void OnChange(std::function<void()> then) { m_Then = std::move(then); }
    rt::HtmlShown Shown() const { return m_eShown; }
    bool GivenUp() const { return m_eShown == rt::HtmlShown::GivenUp; }
    // Whether a key, pressed or released, goes on to the window: only the way out while the page
    // is on its way or once it was given up.
    bool TakesKey(UINT key) const;
    // A press the window did not take (TakesKey false), in the debug trace with why.
    void SayKeyNotTaken(UINT key) const;
    // A click that reached the window, beside its page or in place of it, and does nothing: in the
    // debug trace with why (its page on its way or given up; else the window takes no click).
    void SayClickNotTaken(POINT at) const;
    // The window paints: first its bar as the page's state wants it, then, while the page is on
    // its way, the wait line over the bar (the bar's area).
    void BeforePaint();
    void AfterPaint(TDC& dc, const TRect& bar) const;
    // The line in place of a page given up, in that area.
    static void PaintGivenUpLine(TDC& dc, const TRect& area);

private:
    // Why a key or a click does nothing while the page is on its way or once it was given up.
    const char* WhyNotTaken() const;
    void Changed(rt::HtmlShown shown);
    // Puts up the bar the page's state wants, without drawing it.
    void Apply();
    void PutBar(const TT2KWindow::KeyBarState& bar);

    TT2KWindow& m_Window;
    rt::HtmlShown m_eShown = rt::HtmlShown::None;
    // The screen's own bar while another one stands in its place, and the one put there.
    bool m_bBarAside = false;
    TT2KWindow::KeyBarState m_oKept;
    TT2KWindow::KeyBarState m_oPut;
    std::function<void()> m_Then;
};

class WrapperCtrlHtml {
public:
    WrapperCtrlHtml();
    ~WrapperCtrlHtml();
    WrapperCtrlHtml(const WrapperCtrlHtml&) = delete;
    WrapperCtrlHtml& operator=(const WrapperCtrlHtml&) = delete;

    // Makes the control in the window, at that place of its client area; non-zero when made.
    int CreerCtrl(int x, int y, int largeur, int hauteur, HWND fenetre);
    // Loads a page (a Windows path text, or "about:blank"); non-zero when it was opened.
    int OuvrirFichier(const std::string& page);
    void AfficherCtrl();
    void Refresh();
    // Runs a script in the page on show, in that language ("javascript").
    void execScript(const std::string& script, const std::string& langage);

    bool EstCree() const { return m_pView != nullptr; }
    // The view, once made (null before).
    rt::HtmlView* Vue() const { return m_pView.get(); }
    const std::string& getFichier() const { return m_sFichier; }

private:
    std::unique_ptr<rt::HtmlView> m_pView;
    std::string m_sFichier;
};
