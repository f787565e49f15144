/*
 * Decides which keys two selection lists offer. In the attachment list, the arrow and Escape
 * handlers end in MiseAJourTouches, which looks at the entries again after the base window has
 * handled the key. The other list sets its keys once, when built.
 */
#include "assist/TEvListeFichiersJoints.h"

TEvListeFichiersJoints::TEvListeFichiersJoints(TWindow* parent, const std::string& title, const std::string& subtitle,
                                               const std::string& legend)
    : TT2KSelectionMemoWindow(parent, title, subtitle, legend) {
    affichagePrevOut(1);
    setFKey(1, 45, 1);
    setFKey(2, 43, 1);
    setFKey(3, 44, 1);
    MiseAJourTouches();
}

void TEvListeFichiersJoints::MiseAJourTouches() {
    const int valid = EntreeVide(1) ? 0 : 1;
    const int remove = EntreeActiveVide() ? 0 : 1;
    // Compared before the setters run, since afterwards the old and new states would look equal
    // and the bar would not be redrawn.
    const bool changed = valid != IsValidVisible() || remove != IsKeyVisible(5);
    affichageValid(valid);
    setFKey(5, 25, remove);
    if (changed) refreshKeys();
}

void TEvListeFichiersJoints::FlecheHauteDownEvent(int repeat) {
    if (GetSelIndex() > 1) TT2KSelectionMemoWindow::FlecheHauteDownEvent(repeat);
    MiseAJourTouches();
}

void TEvListeFichiersJoints::FlecheBasseDownEvent(int repeat) {
    TT2KSelectionMemoWindow::FlecheBasseDownEvent(repeat);
    MiseAJourTouches();
}

void TEvListeFichiersJoints::OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) {
    TT2KSelectionMemoWindow::OtherKeyDownEvent(key, repeat, flags);
    if (key == 27) MiseAJourTouches();
}

TEvMemorisationAcqRZM::TEvMemorisationAcqRZM(TWindow* parent, const std::string& title, const std::string& subtitle)
    : TT2KSelectionMemoWindow(parent, title, subtitle, "") {
    affichagePrevOut(1);
    affichageValid(1);
}
