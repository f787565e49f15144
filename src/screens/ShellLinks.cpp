// What the main window asks of the application shell's services: the exit confirmation and the
// wiring-diagram web page.
#include "screens/TEvMainWindow.h"

#include "base/CInet.h"
#include "screens/ExitInfo.h"

#include <memory>

int TEvMainWindow::RunExitConfirmation(bool installationTest) {
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    std::unique_ptr<ExitInfo> info;
    if (installationTest)
        info = std::make_unique<WQT2ExitInfo>(title, subtitle);
    else
        info = std::make_unique<StandardExitInfo>(title, subtitle);
    ExitConfirmationProcess process(info.get(), this);
    return process.execute();
}

void TEvMainWindow::OpenWiringDiagram() {
    CInet inet;
    inet.setURLKelmonix();
    inet.SetKelmonixParametres();
    inet.Execute();
}
