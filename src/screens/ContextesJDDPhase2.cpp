// The context page of a phase-2 journal event, with the journal screens' help.
#include "screens/AutomateJDDPhase2.h"
#include "screens/JddContextes.h"
#include "screens/TEvMainWindow.h"

int TEvMainWindow::DisplayContextesJDDPhase2(JDD_Data* journal, std::string*, int event) {
    if (!journal) return 0;
    std::string title;
    GetScreenTitle(title);
    return AfficherContextesJDDPhase2(*journal, event, title, AutomateJDDPhase2::JDD2_TexteAide());
}
