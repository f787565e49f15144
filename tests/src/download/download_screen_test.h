#pragma once
// What the download tests share: a run on the fake driver, stopped by a signal on one of its
// screens, and the writes into the ECU that reached the driver after the signal.
#include "com/ComDllHandler.h"
#include "forms/t2kwindow.h"
#include "screens/TEvMainWindow.h"
#include "src/com/fake_driver.h"
#include "support/screen.h"
#include "support/stop_signal.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// While one lives, the waits for the vehicle are said on the screens, as the program's main window
// has them said (SetVueAttenteVehicule).
class AttentesDites {
public:
    AttentesDites() { SetVueAttenteVehicule(&TEvMainWindow::VehicleWaitTurn); }
    ~AttentesDites() { SetVueAttenteVehicule(nullptr); }
    AttentesDites(const AttentesDites&) = delete;
    AttentesDites& operator=(const AttentesDites&) = delete;
};

// The screen that has the keys says that it waits for the vehicle's answer and offers F1 alone, to
// leave the read.
inline bool AttenteDeLectureDite() {
    TT2KWindow* w = nullptr;
    for (HWND h = rt::win::KeyTarget(); h && !w; h = ::GetParent(h))
        w = dynamic_cast<TT2KWindow*>(TWindow::FromHandle(h));
    if (!w || w->GetHelpText().rfind("Attente de la réponse du véhicule.", 0) != 0) return false;
    std::vector<std::string> touches;
    for (int i = 0; i <= TT2KWindow::kEnterPosition; ++i)
        if (std::string texte = w->GetKeyText(i); !texte.empty()) touches.push_back(texte);
    return touches == std::vector<std::string>{"F1 Interrompre la lecture"};
}

class DownloadScreenTest : public ScreenTest {
protected:
    // Waits until the screen shows, then sends the stop signal.
    void SignalOn(const std::string& ecran, const std::function<bool()>& visible) {
        m_oSignal.SignalOn(Display(), ecran, visible, [this] { return driver->Lines(); });
    }
    // The writes into the ECU that reached the driver after the signal.
    std::vector<std::string> EcrituresApresSignal() const { return m_oSignal.WritesAfter(driver->Lines()); }
    // Visible: a text screen on top with that text in its message or heading.
    static std::function<bool()> Texte(const std::string& texte) {
        return [texte] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && (w->GetMessage().find(texte) != std::string::npos ||
                         w->GetHeading().find(texte) != std::string::npos);
        };
    }
    // Visible: a window of that class on top.
    template <class W> static std::function<bool()> Fenetre() {
        return [] { return screen::TopWindowAs<W>() != nullptr; };
    }

    std::optional<FakeDriver> driver;
    SignalAtScreen m_oSignal;
};
