// What the main window asks of the application shell's services: the exit confirmation and the
// web pages. Until those services are part of the program, the exit is not confirmed and no page
// opens; both say so in the debug stream.
#include "base/DebugPrintf.h"
#include "screens/TEvMainWindow.h"

int TEvMainWindow::RunExitConfirmation(bool installationTest) {
    DebugPrintf("TEvMainWindow::RunExitConfirmation(%d): no exit confirmation\n", installationTest ? 1 : 0);
    return 0;
}

void TEvMainWindow::OpenWiringDiagram() { DebugPrintf("TEvMainWindow::OpenWiringDiagram: no browser\n"); }
