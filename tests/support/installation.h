#pragma once
// A private installation for one test: a temporary root folder made the installation root,
// the virtual clock, the headless display, and the debug stream captured. Everything is put
// back (the current folder too, which the program may have made the root) and the folder removed
// at the end.
#include "display/headless/headless_display.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

class TestInstallation {
public:
    TestInstallation();
    ~TestInstallation();
    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;

    const std::string& Root() const { return m_sRoot; }
    // Writes a file under the root (folders made as needed); the path uses '/' or '\'.
    void WriteFile(const std::string& relativePath, const std::string& content) const;
    std::string ReadFile(const std::string& relativePath) const;
    bool Exists(const std::string& relativePath) const;
    // Writes setup.ini with these lines (each "Key=value") and forgets what was read before.
    void WriteSetup(const std::string& lines) const;
    // Copies the demo installation into the root. The demo's browser is the desktop's opener
    // (xdg-open): while the installation lives, the one found first on PATH is a stand-in of the
    // installation's own, outside its root, which notes each call and ends at once, with success
    // until told otherwise.
    void CopyDemo() const;
    // The status the installation's opener ends with from now on (3: no browser is installed).
    void SetOpenerStatus(int status) const;
    // The arguments of each call of the installation's opener so far, a line a call.
    std::string OpenerCalls() const;

    HeadlessDisplay& Display() { return m_Display; }
    std::string Debug() const;

private:
    std::string OpenerFolder() const;

    std::string m_sRoot;
    std::string m_sFolderBefore;                      // the current folder at the start, made current again at the end
    std::optional<std::string> m_sDesktopBefore;      // XDG_DESKTOP_DIR at the start, given back at the end
    mutable std::optional<std::string> m_sPathBefore; // PATH before the opener's folder was put first
    HeadlessDisplay m_Display;
};

// Waits, on the real clock, for the end of the last program the program started (the opener...),
// leaving it to the program to reap: a condition of the virtual clock that waits on what that
// program does holds once this returned, however long the program took. At once when it was
// reaped already.
void AwaitTheLastStartedProgram();

// A test whose every case runs in its own installation.
class InstallationTest : public ::testing::Test {
protected:
    TestInstallation inst;
};
