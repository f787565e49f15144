// The program: makes the installation root its current folder, opens the GTK display and runs
// the program on it.
//
// The program entry of the shell does not exist yet: until it does, the program says so on a
// screen and ends on F1 (or when its window is closed).
#include "display/gtk/gtk_display.h"
#include "forms/dialogs.h"
#include "runtime/paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main() {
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
    {
        TT2KBoxWindow screen(nullptr, "RZ2000", "",
                             {"Le programme ne peut pas encore démarrer.",
                              "Seules la plate-forme et les bibliothèques d'écrans existent pour l'instant."},
                             "");
        screen.affichagePrevOut(1);
        screen.RunUntilKey({VK_F1});
    }
    rt::SetDisplayBackend(nullptr);
    display.reset();
    std::fputs("rz2000: the program cannot start yet: only the platform and the screen libraries exist.\n", stderr);
    return 0;
}
