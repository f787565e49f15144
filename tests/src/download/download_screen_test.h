#pragma once
// What the download tests share: a run on the fake driver, stopped by a signal on one of its
// screens, and the writes into the ECU that reached the driver after the signal.
#include "src/com/fake_driver.h"
#include "support/screen.h"
#include "support/stop_signal.h"
#include "winlib/textwindow.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
