#pragma once
// The web-address screen of a new-vehicle preparation: a dictionary text with an address of the
// setup, which F9 opens in the browser (the screen stays). Mode 0 is the modernisation-campaign
// request (F3 and F4 answer it, F1 goes back), mode 1 the manual preparation (Enter goes on).
#include <string>

class TWindow;
class TEvUrlTextWindow;

class CEvDisplayUrl {
public:
    CEvDisplayUrl(TWindow* parent, const std::string& title, const std::string& subtitle, int mode);
    virtual ~CEvDisplayUrl();

    // Shows the screen and answers the key that ended it (27 when the message loops end first).
    int Execute();
    int DisplayWindow(const std::string& text1, const std::string& text2, const std::string& url,
                      const std::string& text4);
    // Opens the mode's address in the browser.
    void OuvrirUrl();

    // The window on show (null outside DisplayWindow), for the tests.
    TEvUrlTextWindow* GetWindow() const { return m_pWindow; }

private:
    TWindow* m_pParent;
    std::string m_sTitle;
    std::string m_sSubtitle;
    int m_iMode;
    TEvUrlTextWindow* m_pWindow = nullptr;
};
