// The context page of a phase-2 journal event: until the page is drawn, the display shows
// nothing and answers that it was not left with F7.
#include "base/DebugPrintf.h"
#include "screens/TEvMainWindow.h"

int TEvMainWindow::DisplayContextesJDDPhase2(JDD_Data*, std::string*, int event) {
    DebugPrintf("TEvMainWindow::DisplayContextesJDDPhase2 event %d\n", event);
    return 0;
}
