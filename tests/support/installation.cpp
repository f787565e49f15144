#include "support/installation.h"

#include "db/fault_db.h"
#include "db/settings.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "support/databases.h"
#include "win/winsys.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
void ResetPlatform() {
    rt::ReloadSetup();
    rt::ResetPhrases();
    ZORVANE_GlobalExternalData::gObj()->Reset();
    rt::db::ForgetSettings();
    ContexteFDB::releaseInstance();
    rt::SetCaseSensitive(true);
}
} // namespace

TestInstallation::TestInstallation() {
    std::string tmpl = (fs::temp_directory_path() / "rz2000-test-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    m_sRoot = made;
    std::error_code ec;
    m_sFolderBefore = fs::current_path(ec).string();
    UseTestEngineFolder();
    // What the program copies to the desktop (a finished preparation's page) stays in the
    // installation, not on the desktop of whoever runs the tests.
    if (const char* desktop = std::getenv("XDG_DESKTOP_DIR")) m_sDesktopBefore = desktop;
    ::setenv("XDG_DESKTOP_DIR", (m_sRoot + "/Desktop").c_str(), 1);
    rt::SetInstallRoot(m_sRoot);
    rt::UseVirtualClock(true);
    rt::SetDisplayBackend(&m_Display);
    // A failure is the test's, at the line that scripted the step the script was at.
    m_Display.SetFailureHandler([](const std::string& failure, const char* file, int line) {
        if (file)
            ADD_FAILURE_AT(file, line) << failure;
        else
            ADD_FAILURE() << failure;
    });
    rt::StartDebugCapture();
    rt::win::ResetWindowSystem();
    ResetPlatform();
}

TestInstallation::~TestInstallation() {
    rt::StopDebugCapture();
    rt::SetDisplayBackend(nullptr);
    rt::UseVirtualClock(false);
    rt::SetInstallRoot("");
    if (m_sDesktopBefore)
        ::setenv("XDG_DESKTOP_DIR", m_sDesktopBefore->c_str(), 1);
    else
        ::unsetenv("XDG_DESKTOP_DIR");
    if (m_sPathBefore) ::setenv("PATH", m_sPathBefore->c_str(), 1);
    rt::win::ResetWindowSystem();
    ResetPlatform();
    std::error_code ec;
    // The program makes the installation root current (a download puts it back so): the next test
    // must not find itself in a folder that is gone.
    if (!m_sFolderBefore.empty()) fs::current_path(m_sFolderBefore, ec);
    fs::remove_all(m_sRoot, ec);
    fs::remove_all(OpenerFolder(), ec);
}

void TestInstallation::WriteFile(const std::string& relativePath, const std::string& content) const {
    std::string rel = relativePath;
    for (char& c : rel)
        if (c == '\\') c = '/';
    fs::path p = fs::path(m_sRoot) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string TestInstallation::ReadFile(const std::string& relativePath) const {
    std::string rel = relativePath;
    for (char& c : rel)
        if (c == '\\') c = '/';
    std::ifstream in(fs::path(m_sRoot) / rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TestInstallation::Exists(const std::string& relativePath) const {
    std::string rel = relativePath;
    for (char& c : rel)
        if (c == '\\') c = '/';
    return fs::exists(fs::path(m_sRoot) / rel);
}

void TestInstallation::WriteSetup(const std::string& lines) const {
    WriteFile("setup.ini", lines);
    ResetPlatform();
}

void TestInstallation::CopyDemo() const {
    fs::copy(RZ_DEMO_DIR, m_sRoot, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (!m_sPathBefore) {
        // The demo's browser, the desktop's opener: the installation's stand-in, first on PATH.
        const char* path = std::getenv("PATH");
        m_sPathBefore = path ? path : "";
        fs::create_directories(OpenerFolder());
        SetOpenerStatus(0);
        ::setenv("PATH", (OpenerFolder() + ":" + *m_sPathBefore).c_str(), 1);
    }
    ResetPlatform();
}

// Beside the root, not in it: a test that compares the installation's files before and after a
// run sees nothing of the opener's notes.
std::string TestInstallation::OpenerFolder() const { return m_sRoot + "-opener"; }

void TestInstallation::SetOpenerStatus(int status) const {
    // Written aside and renamed: an opener still running reads its own file to the end.
    const std::string opener = OpenerFolder() + "/xdg-open";
    {
        std::ofstream out(opener + ".new", std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << OpenerFolder() << "/calls'\nexit " << status << "\n";
    }
    fs::permissions(opener + ".new", fs::perms::owner_all);
    fs::rename(opener + ".new", opener);
}

std::string TestInstallation::OpenerCalls() const {
    std::ifstream in(OpenerFolder() + "/calls", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TestInstallation::Debug() const { return rt::DebugCaptured(); }

void AwaitTheLastStartedProgram() {
    const int pid = rt::LastStartedProcess();
    if (pid <= 0) return;
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}
