#pragma once
// The HTML control of the parameter screens: an HTML view of the display backend placed in a
// window that another object draws (headless: it records the pages opened and the scripts run).
#include "runtime/display.h"
#include "win/winuser.h"

#include <memory>
#include <string>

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
    const std::string& getFichier() const { return m_sFichier; }

private:
    std::unique_ptr<rt::HtmlView> m_pView;
    std::string m_sFichier;
};
