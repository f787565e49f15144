// The program: makes the installation root its current folder, opens the GTK display and runs
// the program entry on it. It is started by rz2000 (launcher.c), which holds the stop signals until
// the handlers below are in place.
#include "display/gtk/gtk_display.h"
#include "runtime/paths.h"
#include "shell/mirvanApp.h"
#include "win/stop_signals.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char* argv[]) {
    // From the first moment, a stop signal ends the program through its normal end; the handlers
    // stay until the process exits, so that a signal coming once the program has ended in order
    // does not end it with the signal's status.
    rt::win::KeepStopSignalsUntilExit();
    rt::win::QuitOnStopSignals();
    // A signal that came while the libraries loaded, held by the launcher, reaches the handlers now.
    rt::win::LetStopSignalsThrough();
    std::error_code ec;
    std::filesystem::current_path(rt::InstallRoot(), ec);
    if (ec) {
        std::fprintf(stderr, "rz2000: the installation root %s cannot be opened: %s\n", rt::InstallRoot().c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<GtkDisplay> display = GtkDisplay::Open(error);
    if (!display) {
        std::fprintf(stderr, "rz2000: %s\n", error.c_str());
        return 1;
    }
    rt::SetDisplayBackend(display.get());
    const int result = OwlMain(argc, argv);
    // What is left of the end (the display, the libraries' own ends) is bounded too.
    rt::win::ArmEndBound();
    rt::SetDisplayBackend(nullptr);
    display.reset();
    return result;
}
