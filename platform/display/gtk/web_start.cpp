#include "display/gtk/web_start.h"

#include "runtime/debug.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gtkdisplay {
namespace {

std::atomic<WebStartLost> g_onLost{nullptr};
// The program whose processes end as they start (tests), set and read on the main thread.
std::string g_endAsTheyStart;
std::atomic<int> g_lost{0};

// What the program stands in for a web process that ends at once, in the tests.
constexpr const char kEndsAtOnce[] = "/bin/true";

// A process of the web library on its way, and the copy of its end of the socket over which it
// tells who it is. Lives until the copy is closed and the process has ended.
struct Start {
    std::string name;
    GSubprocess* process = nullptr;
    int held = -1;
    bool ended = false;
};

void Forget(Start* start) {
    if (start->held >= 0 || !start->ended) return;
    g_object_unref(start->process);
    delete start;
}

// The library closed its end: it has read the answer, or gave the process up. The copy goes.
gboolean OnLibraryEndClosed(gint fd, GIOCondition, gpointer data) {
    auto* start = static_cast<Start*>(data);
    ::close(fd);
    start->held = -1;
    Forget(start);
    return G_SOURCE_REMOVE;
}

void OnProcessEnded(GObject*, GAsyncResult* result, gpointer data) {
    auto* start = static_cast<Start*>(data);
    start->ended = true;
    g_subprocess_wait_finish(start->process, result, nullptr);
    if (start->held >= 0) {
        pollfd p{start->held, POLLIN, 0};
        const bool libraryClosed = ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR)) != 0;
        // What the process sent that the library has not read yet: the library reads it, and then
        // learns of the end as of any other.
        int unread = 0;
        const bool told = ::ioctl(start->held, SIOCOUTQ, &unread) == 0 && unread > 0;
        if (!libraryClosed && !told) {
            // Lost as it starts. The library keeps waiting for it (the copy stays open until the
            // library closes its end: closed now, the library would end the program).
            ++g_lost;
            DebugStream::acqFlux("CHtmlWindow")
                << "the web library's process " << start->name << " ended before it told who it is\n";
            if (WebStartLost onLost = g_onLost.load()) onLost(start->name.c_str());
        }
    }
    Forget(start);
}

// Watched on the main loop, whichever thread started the process.
gboolean Watch(gpointer data) {
    auto* start = static_cast<Start*>(data);
    GSource* source = g_unix_fd_source_new(start->held, static_cast<GIOCondition>(G_IO_HUP | G_IO_ERR));
    g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&OnLibraryEndClosed)),
                          start, nullptr);
    g_source_attach(source, nullptr);
    g_source_unref(source);
    g_subprocess_wait_async(start->process, nullptr, &OnProcessEnded, start);
    return G_SOURCE_REMOVE;
}

// The place of the library's process in the command (it may come after a sandbox's launcher), and
// the socket it tells who it is over: the last of the three numbers after it.
int ProcessArgument(const gchar* const* argv) {
    for (int i = 0; argv[i]; ++i) {
        const char* slash = std::strrchr(argv[i], '/');
        const char* name = slash ? slash + 1 : argv[i];
        if (g_str_has_prefix(name, "WebKit") && g_str_has_suffix(name, "Process")) return i;
    }
    return -1;
}

int TellingSocket(const gchar* const* argv, int at) {
    // The process's command: its number, its connection's socket, the socket it tells who it is
    // over, and nothing more. Another command is left as it is.
    for (int i = 1; i <= 3; ++i)
        if (!argv[at + i]) return -1;
    if (argv[at + 4]) return -1;
    const char* text = argv[at + 3];
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(text, &end, 10);
    if (errno || end == text || *end || fd <= STDERR_FILENO || fd > 1 << 20) return -1;
    struct stat about {};
    if (::fstat(static_cast<int>(fd), &about) != 0 || !S_ISSOCK(about.st_mode)) return -1;
    return static_cast<int>(fd);
}

using Spawn = GSubprocess* (*)(GSubprocessLauncher*, const gchar* const*, GError**);

Spawn GLibSpawn() {
    static const Spawn spawn = reinterpret_cast<Spawn>(::dlsym(RTLD_NEXT, "g_subprocess_launcher_spawnv"));
    return spawn;
}

} // namespace

void WatchWebStarts(WebStartLost onLost) { g_onLost = onLost; }

void EndWebLibraryProcessesAsTheyStart(const std::string& program) { g_endAsTheyStart = program; }

int WebStartsLost() { return g_lost.load(); }

} // namespace gtkdisplay

extern "C" __attribute__((visibility("default"))) GSubprocess*
g_subprocess_launcher_spawnv(GSubprocessLauncher* launcher, const gchar* const* argv, GError** error) {
    using namespace gtkdisplay;
    const Spawn spawn = GLibSpawn();
    if (!spawn) {
        g_set_error_literal(error, G_SPAWN_ERROR, G_SPAWN_ERROR_FAILED, "GLib's process launcher cannot be found");
        return nullptr;
    }
    const int at = argv ? ProcessArgument(argv) : -1;
    const int telling = at >= 0 ? TellingSocket(argv, at) : -1;
    if (telling < 0) return spawn(launcher, argv, error);

    const char* slash = std::strrchr(argv[at], '/');
    const std::string name = slash ? slash + 1 : argv[at];
    // The command and its closing null.
    std::vector<const gchar*> command(argv, argv + at + 5);
    if (!g_endAsTheyStart.empty() && name == g_endAsTheyStart) command[at] = kEndsAtOnce;

    const int held = ::fcntl(telling, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    GSubprocess* process = spawn(launcher, command.data(), error);
    if (held < 0) return process;
    if (!process) {
        ::close(held);
        return process;
    }
    auto* start = new Start{name, G_SUBPROCESS(g_object_ref(process)), held, false};
    g_main_context_invoke(nullptr, &Watch, start);
    return process;
}
