#pragma once
// The HTML screen of the window library: the title band and the key bar of the screens, and an
// HTML view of the display backend in the main zone (headless: it records the pages opened and
// the scripts run). While its page is on its way the bar offers only the way out, F1 and F7, and
// says the page is coming; a page given up leaves a line in its place, and the window still takes
// only its way out, whatever screen it is (PageOnScreen).
#include "forms/t2kwindow.h"
#include "runtime/display.h"
#include "winlib/webvu.h"

#include <memory>
#include <string>

class CHtmlWindow : public TT2KWindow {
public:
    CHtmlWindow(TWindow* parent, const std::string& title, const std::string& leftSubtitle,
                const std::string& rightSubtitle, const std::string& help);
    ~CHtmlWindow() override;

    void setTitre(const std::string& text);
    void setSSTitreGauche(const std::string& text);
    void setSSTitreDroite(const std::string& text);
    void setAide(const std::string& text);

    // Makes the HTML view of the main zone (the window must exist).
    void createHTMLControl();
    void showWindow(int show);
    // Redraws the title band and the help with the texts set.
    void refreshData();
    // While on, the window takes the keyboard back whenever it loses it.
    void setKeepFocus(int on) { m_bKeepFocus = on != 0; }
    int getKeepFocus() const { return m_bKeepFocus; }
    // Loads a page (a Windows path text); non-zero when it was opened.
    int openFile(const std::string& path);
    const std::string& getFile() const { return m_sFile; }
    void refreshHTML();
    void executeScript(const std::string& script, const std::string& language);
    int printHTMLFile();

    // The arrows and Page Up/Down move the page (the view itself never has the keyboard).
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheGaucheDownEvent(int repeat) override;
    void FlecheDroiteDownEvent(int repeat) override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;

    bool Find(TEventInfo& info) override;
    // The keys go on to the screen's handling only as its page allows (PageOnScreen::TakesKey).
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvKeyUp(UINT key, UINT repeat, UINT flags);
    // A click that reaches the window does nothing (a page on the screen takes its own): said with
    // where its page stands.
    void EvLButtonDown(UINT modKeys, const TPoint& point);
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    // Where its page stands for the technician.
    const PageOnScreen& Page() const { return m_oPage; }
    void EvKillFocus(HWND getFocus);
    LRESULT EvTakeFocusBack(WPARAM, LPARAM);
    void PaintZonePrincipale(TDC& dc) override;

private:
    void ScrollPage(rt::HtmlScroll step);

    std::string m_sLeft;
    std::string m_sRight;
    std::string m_sFile;
    bool m_bKeepFocus = false;
    // Declared before the view, which tells it of its page as long as it lives.
    PageOnScreen m_oPage{*this};
    std::unique_ptr<rt::HtmlView> m_pView;
};
