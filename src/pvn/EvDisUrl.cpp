/*
 * Shows a text with a web address and waits for the key that ends the screen. Execute picks the
 * phrases and the setup address by m_iMode, DisplayWindow creates the window and runs the wait,
 * and OuvrirUrl opens the address through CInet. The mode also decides which keys are offered, so
 * a new mode needs a branch in each of these methods.
 */
#include "pvn/EvDisUrl.h"

#include "base/CInet.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <memory>

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("CEvDisplayUrl"); }

std::string Phrase(long code) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCode(code);
    return expander.getRawData();
}

// The address as free text: shown as it is, whatever it holds.
std::string TexteLibre(const std::string& text) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatFreeText(text);
    return expander.getRawData();
}

std::string Adresse(const char* key) {
    std::string address;
    LoadSetupPath(key, "", address);
    return address;
}

} // namespace

CEvDisplayUrl::CEvDisplayUrl(TWindow* parent, const std::string& title, const std::string& subtitle, int mode)
    : m_pParent(parent), m_sTitle(title), m_sSubtitle(subtitle), m_iMode(mode) {}

CEvDisplayUrl::~CEvDisplayUrl() = default;

int CEvDisplayUrl::Execute() {
    Flux() << "CEvDisplayUrl::Execute => Begin\n";
    // Texts that a mode does not set stay empty; a mode other than 0 and 1 leaves all four empty,
    // and the window is still shown.
    std::string text1, text2, url, text4;
    if (m_iMode == 0) {
        text1 = Phrase(140754);
        url = TexteLibre(Adresse("UrlPvnTRIVO="));
        text2 = Phrase(135904);
    } else if (m_iMode == 1) {
        text1 = Phrase(139276);
        url = TexteLibre(Adresse("UrlPvnMARLOBE="));
        text4 = Phrase(139270);
    }
    const int key = DisplayWindow(text1, text2, url, text4);
    Flux() << "CEvDisplayUrl::Execute => End\n";
    return key;
}

int CEvDisplayUrl::DisplayWindow(const std::string& text1, const std::string& text2, const std::string& url,
                                 const std::string& text4) {
    auto window = std::make_unique<TEvUrlTextWindow>(m_pParent, m_sTitle, m_sSubtitle, text1, text2, url, text4);
    window->affichageRestart(__FILE__, __LINE__, 1, 1);
    if (m_iMode == 0) {
        // Function keys are counted from 0 here: 2 and 3 are F3 and F4, and the 8 further down is
        // F9.
        window->setFTextKey(2, GetDicoPhrase(473), 1);
        window->setFTextKey(3, GetDicoPhrase(14053), 1);
        window->affichagePrev(1);
    } else {
        window->affichageValid(1);
    }
    window->setFKey(8, 8, 1);
    window->ConfigureMessage(1, 1);
    auto life = window->LifeToken();
    if (!window->Create() || !*life) return T2K_NO_KEY;
    // GetWindow can hand out the window from here until the wait ends; this pointer does not own
    // it.
    m_pWindow = window.get();
    window->SetText(text1, text2, text4, 1, 1);
    window->RePaintZonePrincipale();
    window->ShowWindow(SW_SHOW);
    window->UpdateWindow();
    window->Invalidate(true);
    window->SetFocus();
    int key = T2K_NO_KEY;
    rt::win::WaitFor how;
    how.label = "url " + window->GetClassName();
    how.window = window->GetHandle();
    how.alive = life;
    // F9 opens the address and the screen stays; any other key ends it.
    how.done = [&] {
        // The lambda writes to the outer key, which is what DisplayWindow returns. F9 is dealt
        // with inside the test and answers false, so the wait goes on.
        key = window->getKey();
        if (key == static_cast<int>(VK_F9)) OuvrirUrl();
        return key != T2K_NO_KEY && key != static_cast<int>(VK_F9);
    };
    rt::win::ModalWait(how);
    m_pWindow = nullptr;
    if (!*life) {
        // The window went with its parent: nothing of it is left to free.
        (void)window.release();
        return key;
    }
    // The window itself is destroyed first, while the object that owns its handle still exists.
    if (window->GetHandle()) window->Destroy(0);
    return key;
}

void CEvDisplayUrl::OuvrirUrl() {
    // Called from within the wait's test, so the wait resumes only after inet.Execute returns.
    CInet inet;
    if (m_iMode == 0)
        inet.setUrlPvnTrivo();
    else if (m_iMode == 1)
        inet.setUrlPvnMarlobe();
    inet.Execute();
}
