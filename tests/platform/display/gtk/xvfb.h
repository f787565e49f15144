#pragma once
// An X server of the test's own (Xvfb) on a display number it finds free, stopped at the end.
// It also ends by itself when its last client goes, so a test that dies leaves none behind.
#include <string>

class XvfbServer {
public:
    // Starts the server with a screen of that size ("WIDTHxHEIGHTxDEPTH") and waits (at most
    // `timeoutMs`) until it accepts clients.
    bool Start(int timeoutMs, std::string& error, const std::string& screen = "1024x768x24");
    // Stops the server, waiting at most `timeoutMs` before killing it.
    void Stop(int timeoutMs);
    // ":N" once started.
    const std::string& Display() const { return m_sDisplay; }

private:
    int m_iPid = -1;
    std::string m_sDisplay;
};
