// The main window while the program waits for the vehicle: a read that lasts is said on the screen
// with the one key that leaves it, and a write offers no key, whatever the screen showed before.
#include "screens/TEvMainWindow.h"

#include "base/DebugPrintf.h"
#include "com/ComDllHandler.h"
#include "measure/TFenetreParamBase.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "win/modal_wait.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <memory>
#include <string>

namespace {

// A read is said on the screen once it has run this long: a quick read leaves the screen as it is,
// and one that lasts is said before the keys typed meanwhile can go nowhere unseen.
constexpr long long kReadShownAfterMs = 100;

// A screen answered and not yet followed by the next one says that the program works once this
// long has passed (the dispatcher's tick comes every tenth of a second): within a fifth of a second
// of the key.
constexpr uint64_t kAnsweredShownAfterMs = 100;

// The phrase of the dictionary that asks the technician to wait.
constexpr long kPhrasePleaseWait = 82504;

// The main window that shows the wait, while it lives.
TEvMainWindow* g_pShownOn = nullptr;
std::shared_ptr<const bool> g_pShownOnLife;

// The screen window that shows the wait of a work other than the main window, while it lives.
TT2KWindow* g_pScreenShowing = nullptr;
std::shared_ptr<const bool> g_pScreenShowingLife;

// The screen window whose wait was said last, and when that wait ended.
HWND g_hLastSaidOn = nullptr;
uint64_t g_ullLastSaidUntil = 0;

// The screen window that has the keyboard (the key typed on it is the one its bar shows): the
// window with the focus or the first of its parents that is one.
TT2KWindow* ScreenWithTheKeys() {
    for (HWND h = rt::win::KeyTarget(); h; h = ::GetParent(h))
        if (auto* screen = dynamic_cast<TT2KWindow*>(TWindow::FromHandle(h))) return screen;
    return nullptr;
}

// The texts of a read's wait, or of a session's close.
std::string ReadWaitHelp() {
    const std::string close = TexteFermetureAttendue();
    return (close.empty() ? OurPhrase(998900, "Attente de la réponse du véhicule") : close) + ". " +
           GetDicoPhrase(kPhrasePleaseWait) + ".";
}
std::string ReadWaitKey() {
    return TexteFermetureAttendue().empty() ? OurPhrase(998901, "Interrompre la lecture")
                                            : OurPhrase(999443, "Ne plus attendre");
}

} // namespace

void TEvMainWindow::VehicleWaitTurn(long long p_llSinceMs) {
    if (p_llSinceMs < 0) {
        if (g_pShownOn && g_pShownOnLife && *g_pShownOnLife) g_pShownOn->EndVehicleWait();
        g_pShownOn = nullptr;
        g_pShownOnLife.reset();
        if (g_pScreenShowing && g_pScreenShowingLife && *g_pScreenShowingLife) {
            g_pScreenShowing->EndWorkWait();
            g_hLastSaidOn = g_pScreenShowing->GetHandle();
            g_ullLastSaidUntil = rt::NowMs();
        }
        g_pScreenShowing = nullptr;
        g_pScreenShowingLife.reset();
        return;
    }
    if (g_pShownOn && g_pShownOnLife && *g_pShownOnLife) return;
    if (g_pScreenShowing && g_pScreenShowingLife && *g_pScreenShowingLife) return;
    const bool write = AttenteSansSortie();
    // A write (the opening of its sessions included) shows no key from its start; a read is said
    // once it lasts, or at once when it is the exchange of a step of the road: the screen whose key
    // started it shows the wait before the program lets a key go nowhere.
    TT2KWindow* screen = ScreenWithTheKeys();
    // The main window whose screen was answered a tenth of a second ago says that the program
    // works, at the exchange's first turn, whether or not the read lasts.
    if (auto* main = dynamic_cast<TEvMainWindow*>(screen)) main->SayAnsweredWait();
    // The read that follows another one on the same screen keeps its wait said: the line does not
    // come and go between the exchanges of one step.
    const bool follows = screen && screen->GetHandle() == g_hLastSaidOn && !rt::win::WaitsForItsKeys(g_hLastSaidOn) &&
                         rt::NowMs() - g_ullLastSaidUntil <= static_cast<uint64_t>(kReadShownAfterMs);
    if (!write && p_llSinceMs < kReadShownAfterMs && !AttenteAnnonceeEnCours() && !follows) return;
    // A screen waiting for its key answers its keys itself.
    if (!screen) return;
    if (auto* main = dynamic_cast<TEvMainWindow*>(screen)) {
        if (main->m_bWaitingForKey) return;
        main->ShowVehicleWait(write);
        g_pShownOn = main;
        g_pShownOnLife = main->LifeToken();
        return;
    }
    // Any other screen (a download's, a coding's, the preparation's ...) says the wait the same way.
    // The live parameters act on their own keys while they read: they keep their bar.
    if (dynamic_cast<TFenetreParamBase*>(screen)) return;
    // A screen that waits for its keys and asks the vehicle between them (a supply tested while the
    // technician is asked to switch the ignition on) says the wait and keeps its bar: the keys it
    // shows answer it once the exchange ends.
    if (rt::win::WaitsForItsKeys(screen->GetHandle())) {
        DebugPrintf("VehicleWaitTurn sur un ecran qui attend ses touches\n");
        screen->ShowWorkWaitKeepingKeys(ReadWaitHelp());
        g_pScreenShowing = screen;
        g_pScreenShowingLife = screen->LifeToken();
        return;
    }
    DebugPrintf("VehicleWaitTurn %s sur un ecran\n", write ? "ecriture" : "lecture");
    screen->ShowWorkWait(write ? std::string() : ReadWaitKey(), write ? screen->GetHelpText() : ReadWaitHelp());
    g_pScreenShowing = screen;
    g_pScreenShowingLife = screen->LifeToken();
}

void TEvMainWindow::SayAnsweredWait(bool p_bAtOnce) {
    // Once the program ends, the screen under the end's box is left as it is.
    if (m_ullAnsweredAt == 0 || m_bAnsweredWaitShown || m_bWaitingForKey || m_bVehicleWaitShown ||
        rt::win::ScreensHeld())
        return;
    if (!p_bAtOnce && rt::NowMs() - m_ullAnsweredAt < kAnsweredShownAfterMs) return;
    // A screen shown over this one has the keys and says what it waits for.
    if (ScreenWithTheKeys() != this) return;
    DebugPrintf("TEvMainWindow::SayAnsweredWait\n");
    m_bAnsweredWaitShown = true;
    m_sHelpBeforeAnsweredWait = GetHelpText();
    SetHelpText(GetDicoPhrase(kPhrasePleaseWait) + ".");
    EvSize(0, TSize());
}

void TEvMainWindow::NextScreenComes() {
    m_ullAnsweredAt = 0;
    m_oAnsweredBar = KeyBarState();
    if (!m_bAnsweredWaitShown) return;
    m_bAnsweredWaitShown = false;
    SetHelpText(m_sHelpBeforeAnsweredWait);
    EvSize(0, TSize());
}

void TEvMainWindow::ShowVehicleWait(bool p_bWrite) {
    DebugPrintf("TEvMainWindow::ShowVehicleWait %s\n", p_bWrite ? "ecriture" : "lecture");
    m_oKeysBeforeWait = GetKeyBar();
    m_sHelpBeforeWait = GetHelpText();
    m_bVehicleWaitIsWrite = p_bWrite;
    m_bVehicleWaitShown = true;
    resetKeys();
    if (!p_bWrite) {
        setFTextKey(0, ReadWaitKey(), 1);
        SetHelpText(ReadWaitHelp());
    }
    refreshKeys();
    // The help zone takes its room from the main zone: the text and the list follow it.
    EvSize(0, TSize());
    UpdateWindow();
}

void TEvMainWindow::EndVehicleWait() {
    if (!m_bVehicleWaitShown) return;
    DebugPrintf("TEvMainWindow::EndVehicleWait\n");
    m_bVehicleWaitShown = false;
    SetKeyBar(m_oKeysBeforeWait);
    SetHelpText(m_sHelpBeforeWait);
    // The program goes on to its next step: the wait stays said until the next screen.
    SayAnsweredWait(true);
    EvSize(0, TSize());
}

LRESULT TEvMainWindow::VehicleWaitKey(UINT p_uKey) const {
    if (m_bVehicleWaitIsWrite) return rt::win::KeyDroppedWhileBusy;
    // F1 is the key shown; F7, the other way out, leaves as well when the screen offered it.
    if (p_uKey == VK_F1 || (p_uKey == VK_F7 && (m_oKeysBeforeWait.keys[6].visible || m_oAnsweredBar.keys[6].visible)))
        return rt::win::KeyLeavesWhileBusy;
    return rt::win::KeyDroppedWhileBusy;
}
