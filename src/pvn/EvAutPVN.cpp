#include "pvn/EvAutPVN.h"

#include "phrases/phrases.h"
#include "pvn/EcransTest.h"
#include "runtime/debug.h"
#include "vehicle/TesteurMidtronic.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr UINT kPeriodePauseMs = 1000;
constexpr UINT_PTR kTimerTesteur = 21;
constexpr UINT kPeriodeTesteurMs = 500;
// The label of F4 on the tester's screen.
constexpr eTouchId kToucheInterrompre = 19;

DebugStream& Flux() { return DebugStream::acqFlux("CEvAutomatePVN"); }

// Shows the screen and gives it the keyboard.
bool Montre(TT2KWindow& window) {
    auto life = window.LifeToken();
    if (!window.Create() || !*life) return false;
    window.ShowWindow(SW_SHOW);
    window.UpdateWindow();
    window.Invalidate(true);
    window.SetFocus();
    return true;
}

// Waits for a key of the screen: 27 when the wait ends first.
int AttendTouche(TT2KWindow& window) {
    rt::win::WaitFor how;
    how.label = "pvn " + window.GetClassName();
    return window.WaitKey(std::vector<int>{}, std::move(how));
}

// Closes the screen; a screen that went with its parent is left alone.
template <class W> void Ferme(std::unique_ptr<W>& window, const std::shared_ptr<const bool>& life) {
    if (!*life) {
        (void)window.release();
        return;
    }
    if (window->GetHandle()) window->Destroy(0);
}

// Shows the screen, waits for its key and closes it: 27 when it cannot be shown or the wait ends
// first.
template <class W> int MontreEtAttend(std::unique_ptr<W>& window) {
    auto life = window->LifeToken();
    const int key = Montre(*window) ? AttendTouche(*window) : T2K_NO_KEY;
    Ferme(window, life);
    return key;
}

} // namespace

CEvAutomatePVN::CEvAutomatePVN(TWindow* parent, const std::string& title, const std::string& subtitle)
    : m_pParent(parent), m_sTitre(title), m_sSSTitre(subtitle) {}

CEvAutomatePVN::~CEvAutomatePVN() = default;

int CEvAutomatePVN::RunSteps(const std::function<int()>& screen) {
    int key = T2K_NO_KEY;
    while (key != 118 && key != T2K_KEY_ENTER && key != 112 && !rt::win::Quitting()) {
        key = screen();
        if (key == T2K_KEY_ENTER)
            UpdateNextStep(key);
        else if (key == 112)
            UpdatePrevStep(key);
    }
    return key;
}

int CEvAutomatePVN::DisplayWindow(long phrase) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCode(phrase);
    return DisplayWindow(expander.getText());
}

int CEvAutomatePVN::DisplayWindow(const std::string& text) { return DisplayWindowEx(text, "", 3, 0x41, true); }

int CEvAutomatePVN::DisplayWindowEx(const std::string& text, const std::string& second, int messageFlags, int keyMask,
                                    bool enter, const std::vector<int>& keyLabels) {
    auto window = std::make_unique<TStandardTextWindow>(m_pParent, m_sTitre, m_sSSTitre, "", text, second, "");
    if (keyMask & 0x01) window->affichagePrev(1);
    if (keyMask & 0x40) window->affichageRestart(__FILE__, __LINE__, 1, 1);
    size_t next = 0;
    for (int bit : {1, 2, 3, 4, 5, 7}) {
        if (!(keyMask & (1 << bit)) || next >= keyLabels.size()) continue;
        window->setFKey(bit, keyLabels[next++], 1);
    }
    if (enter) window->affichageValid(1);
    window->ConfigureMessage(messageFlags & 1 ? 1 : 0, messageFlags & 2 ? 1 : 0);
    const int key = MontreEtAttend(window);
    pvnecrans::NoterTexte(text + "\n" + second, key);
    return key;
}

int CEvAutomatePVN::DisplayWindowList(const std::vector<std::string>& labels, const std::vector<std::string>& values) {
    auto window = std::make_unique<TStandardListWindow>(m_pParent, m_sTitre, m_sSSTitre, "", labels, values, "");
    window->affichageValid(1);
    window->affichageRestart(__FILE__, __LINE__, 1, 1);
    window->ConfigureMessage(1, 0);
    const int key = MontreEtAttend(window);
    pvnecrans::NoterListe(labels, values, key);
    return key;
}

std::string CEvAutomatePVN::BuildTempoMessage(unsigned int seconds) {
    char temps[32];
    std::snprintf(temps, sizeof temps, "%02u:%02u", seconds / 60, seconds % 60);
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCode(135880);
    expander.replaceStar(temps);
    return expander.getText();
}

int CEvAutomatePVN::DisplayPause(unsigned int seconds) {
    const std::string text = BuildTempoMessage(seconds);
    auto window = std::make_unique<TStandardTextWindow>(m_pParent, m_sTitre, m_sSSTitre, "", text, "", "");
    auto life = window->LifeToken();
    window->affichagePrev(1);
    window->affichageRestart(__FILE__, __LINE__, 1, 1);
    window->ConfigureMessage(1, 1);
    if (!Montre(*window)) {
        Ferme(window, life);
        return T2K_NO_KEY;
    }
    if (seconds == 0) {
        Ferme(window, life);
        return T2K_KEY_ENTER;
    }
    unsigned int remaining = seconds;
    int key = T2K_NO_KEY;
    rt::win::WaitFor how;
    how.label = "pause " + window->GetClassName();
    how.window = window->GetHandle();
    how.alive = life;
    // Each second counts down on the screen; the pause over, it answers as Enter would.
    how.tickMs = kPeriodePauseMs;
    how.tick = [&] {
        if (remaining == 0) {
            key = T2K_KEY_ENTER;
            return false;
        }
        --remaining;
        window->SetText("", BuildTempoMessage(remaining), "", 1, 1);
        window->RePaintZonePrincipale();
        return true;
    };
    how.done = [&] {
        if (key == T2K_NO_KEY) key = window->getKey();
        return key != T2K_NO_KEY;
    };
    rt::win::ModalWait(how);
    Flux() << "CEvAutomatePVN::DisplayPause " << seconds << " => " << key << "\n";
    Ferme(window, life);
    // A pause that ran out was left by no key.
    pvnecrans::NoterTexte(text, key == T2K_KEY_ENTER ? T2K_NO_KEY : key);
    return key;
}

namespace {

// The B RSLT value of a tester's text: its leading number, 0 when there is none; only a value
// above 0, or the text "0" itself, is a result.
bool LireBRslt(const std::string& text, int& value) {
    value = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    return value > 0 || (value == 0 && text == "0");
}

} // namespace

int CEvAutomatePVN::DisplayWindowSpecific(const std::string& text, const std::string& second, int& transfert,
                                          int& bRslt, std::string& tCode) {
    int status = TesteurMidtronic::transfer_in_progress;
    bool succes = false;
    int key = T2K_NO_KEY;
    auto window = std::make_unique<TStandardTextWindow>(m_pParent, m_sTitre, m_sSSTitre, "", text, second, "");
    auto life = window->LifeToken();
    window->setFKey(3, kToucheInterrompre, 1);
    window->affichageRestart(__FILE__, __LINE__, 1, 1);
    window->ConfigureMessage(1, 0);
    if (!Montre(*window)) {
        Ferme(window, life);
        return T2K_NO_KEY;
    }
    auto testeur = std::make_unique<TesteurMidtronic>();
    const UINT_PTR timer = ::SetTimer(nullptr, kTimerTesteur, kPeriodeTesteurMs, nullptr);
    if (testeur->MidStart()) {
        {
            // Every message is dispatched by the wait, so nothing is pumped besides: a pump would
            // take the session timer's ticks away from the poll. The tester is asked at each tick
            // of the timer, which is dispatched as well.
            rt::win::WaitFor how;
            how.label = "tester " + window->GetClassName();
            how.window = window->GetHandle();
            how.alive = life;
            how.before = [&](const MSG& msg) {
                Flux() << "l_objMidtronics processing...\n";
                if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer)
                    status = testeur->GetStatus();
                return false;
            };
            how.done = [&] {
                key = window->getKey();
                return status != TesteurMidtronic::transfer_in_progress || key != T2K_NO_KEY;
            };
            rt::win::ModalWait(how);
        }
        if (status == TesteurMidtronic::data_received) {
            Flux() << "l_eMidStatus == data_received\n";
            std::string b;
            std::string t;
            if (testeur->GetInfo("B RSLT", b) && testeur->GetInfo("T CODE", t)) {
                tCode = t;
                succes = LireBRslt(b, bRslt);
                if (succes) Flux() << "Transfert succeed : " << tCode << " - " << bRslt << "\n";
            } else {
                Flux() << "Transfert failed : " << tCode << " - " << bRslt << "\n";
            }
        }
    }
    int result = 112;
    if (succes) {
        transfert = 1;
        result = T2K_KEY_ENTER;
    } else {
        transfert = 0;
        bRslt = -1;
        tCode.clear();
    }
    testeur->MidStop();
    testeur.reset();
    ::KillTimer(nullptr, timer);
    Ferme(window, life);
    // The wait ends on the tester's result or on a key (F4 stops it).
    pvnecrans::NoterTexte(text + "\n" + second, key);
    return result;
}
