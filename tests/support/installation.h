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
    // Copies the demo installation into the root.
    void CopyDemo() const;

    HeadlessDisplay& Display() { return m_Display; }
    std::string Debug() const;

private:
    std::string m_sRoot;
    std::string m_sFolderBefore; // the current folder at the start, made current again at the end
    std::optional<std::string> m_sDesktopBefore; // XDG_DESKTOP_DIR at the start, given back at the end
    HeadlessDisplay m_Display;
};

// A test whose every case runs in its own installation.
class InstallationTest : public ::testing::Test {
protected:
    TestInstallation inst;
};
