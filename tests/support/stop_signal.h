#pragma once
// A stop signal sent to the program under test while it shows a screen, as a terminal's Ctrl+C
// or a session's shutdown sends it: the program's handlers are in place for the test, with a
// bound of the end far longer than any test, so that the bound never ends the test's process.
#include "support/installation.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <csignal>
#include <functional>
#include <string>
#include <vector>

class StopSignalHandlers {
public:
    StopSignalHandlers() { Install(); }
    ~StopSignalHandlers() {
        rt::win::RestoreStopSignals();
        rt::win::SetEndBound(0);
    }
    StopSignalHandlers(const StopSignalHandlers&) = delete;
    StopSignalHandlers& operator=(const StopSignalHandlers&) = delete;

    // Sends the signal to the process.
    static void Send() { std::raise(SIGTERM); }
    // Between two runs of a table: the quit and the signal forgotten, the handlers in place again.
    void Forget() {
        rt::win::RestoreStopSignals();
        rt::win::ResetWindowSystem();
        Install();
    }

private:
    static void Install() {
        rt::win::SetEndBound(60 * 60 * 1000);
        rt::win::QuitOnStopSignals();
    }
};

// The names of the ECU functions that write into the vehicle: downloads, codings, clearings and
// the anti-start code.
inline bool IsVehicleWrite(const std::string& driverLogLine) {
    if (driverLogLine.rfind("CalcExecFunc(", 0) != 0) return false;
    const size_t comma = driverLogLine.find(',');
    if (comma == std::string::npos) return false;
    const std::string function = driverLogLine.substr(comma + 1);
    for (const char* write : {"TELECH", "TELECODAGE", "EFFDEF", "SAISIECODEADC"})
        if (function.rfind(write, 0) == 0) return true;
    return false;
}

// A stop signal sent at a screen of a run on a logging driver: the log's length is taken at the
// signal, so that the writes that reached the driver after it can be told.
class SignalAtScreen {
public:
    // Waits on the display until the screen shows, then sends the signal; `log` gives the
    // driver's log at that moment.
    template <class Display>
    void SignalOn(Display& display, const std::string& screen, const std::function<bool()>& visible,
                  std::function<std::vector<std::string>()> log) {
        display.WaitFor(screen, visible);
        display.Do("the stop signal on " + screen, [this, log] {
            m_uMark = log().size();
            StopSignalHandlers::Send();
        });
    }
    // The writes into the ECU among the log's lines that came after the signal.
    std::vector<std::string> WritesAfter(const std::vector<std::string>& log) const {
        std::vector<std::string> out;
        for (size_t i = m_uMark; i < log.size(); ++i)
            if (IsVehicleWrite(log[i])) out.push_back(log[i]);
        return out;
    }

private:
    size_t m_uMark = 0;
};
