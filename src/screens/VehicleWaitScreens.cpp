// The main window while the program waits for the vehicle: a read that lasts is said on the screen
// with the one key that leaves it, and a write offers no key, whatever the screen showed before.
#include "screens/TEvMainWindow.h"

#include "base/DebugPrintf.h"
#include "com/ComDllHandler.h"
#include "phrases/phrases.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <memory>

namespace {

// A read is said on the screen once it has run this long: a quick read leaves the screen as it is.
constexpr long long kReadShownAfterMs = 500;

// The phrase of the dictionary that asks the technician to wait.
constexpr long kPhrasePleaseWait = 82504;

// The main window that shows the wait, while it lives.
TEvMainWindow* g_pShownOn = nullptr;
std::shared_ptr<const bool> g_pShownOnLife;

// The main window, when it has the keyboard (the key typed on it is the one its bar shows).
TEvMainWindow* MainWindowWithTheKeys() {
    HWND target = rt::win::KeyTarget();
    return target ? dynamic_cast<TEvMainWindow*>(TWindow::FromHandle(target)) : nullptr;
}

} // namespace

void TEvMainWindow::VehicleWaitTurn(long long p_llSinceMs) {
    if (p_llSinceMs < 0) {
        if (g_pShownOn && g_pShownOnLife && *g_pShownOnLife) g_pShownOn->EndVehicleWait();
        g_pShownOn = nullptr;
        g_pShownOnLife.reset();
        return;
    }
    if (g_pShownOn && g_pShownOnLife && *g_pShownOnLife) return;
    const bool write = rt::win::VehicleWriteUnderWay();
    // A write shows no key from its start; a read is said once it lasts.
    if (!write && p_llSinceMs < kReadShownAfterMs) return;
    TEvMainWindow* main = MainWindowWithTheKeys();
    // A screen waiting for its key answers its keys itself.
    if (!main || main->m_bWaitingForKey) return;
    main->ShowVehicleWait(write);
    g_pShownOn = main;
    g_pShownOnLife = main->LifeToken();
}

void TEvMainWindow::ShowVehicleWait(bool p_bWrite) {
    DebugPrintf("TEvMainWindow::ShowVehicleWait %s\n", p_bWrite ? "ecriture" : "lecture");
    m_oKeysBeforeWait = GetKeyBar();
    m_sHelpBeforeWait = GetHelpText();
    m_bVehicleWaitIsWrite = p_bWrite;
    m_bVehicleWaitShown = true;
    resetKeys();
    if (!p_bWrite) {
        setFTextKey(0, OurPhrase(998901, "Interrompre la lecture"), 1);
        SetHelpText(OurPhrase(998900, "Attente de la réponse du véhicule") + ". " + GetDicoPhrase(kPhrasePleaseWait) +
                    ".");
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
    EvSize(0, TSize());
}

LRESULT TEvMainWindow::VehicleWaitKey(UINT p_uKey) const {
    if (m_bVehicleWaitIsWrite) return rt::win::KeyDroppedWhileBusy;
    // F1 is the key shown; F7, the other way out, leaves as well when the screen offered it.
    if (p_uKey == VK_F1 || (p_uKey == VK_F7 && m_oKeysBeforeWait.keys[6].visible)) return rt::win::KeyLeavesWhileBusy;
    return rt::win::KeyDroppedWhileBusy;
}
