/*
 * Keeps the keys offered for the list of stored screens in step with the selected line. The
 * constructor puts up the key bar, and each move or setup first lets the base window act, then
 * calls MiseAJourTouches, which reads the line now selected.
 */
#include "screens/CMenuMemoTEPForm.h"

#include "faults/KeyBarTable.h"

namespace {
// The key that erases a stored screen.
constexpr int kKeyEffacement = 11;
} // namespace

CMenuMemoTEPForm::CMenuMemoTEPForm(TWindow* parent, const std::string& title, const std::string& subtitle,
                                   SetOfKey* keys)
    : TT2KSelectionMemoWindow(parent, title, subtitle, "") {
    keybar::PutUp(*this, keys,
                  {{Key::_PREV, keybar::Shows::Prev},
                   {Key::_VALID, keybar::Shows::Valid},
                   {Key::_RESTART, keybar::Shows::Restart},
                   {kKeyEffacement, keybar::Shows::FKey, 5, 25},
                   {Key::_PRINT, keybar::Shows::Print}});
}

bool CMenuMemoTEPForm::Find(TEventInfo& info) { return TT2KSelectionMemoWindow::Find(info); }

void CMenuMemoTEPForm::SetupWindow() {
    TT2KSelectionMemoWindow::SetupWindow();
    SetSelIndex(1);
    MiseAJourTouches();
}

void CMenuMemoTEPForm::FlecheHauteDownEvent(int repeat) {
    // The header line is never selected.
    if (GetSelIndex() == 1) return;
    TT2KSelectionMemoWindow::FlecheHauteDownEvent(repeat);
    MiseAJourTouches();
}

void CMenuMemoTEPForm::FlecheBasseDownEvent(int repeat) {
    TT2KSelectionMemoWindow::FlecheBasseDownEvent(repeat);
    MiseAJourTouches();
}

void CMenuMemoTEPForm::OtherKeyDownEvent(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE) MiseAJourTouches();
}

void CMenuMemoTEPForm::MiseAJourTouches() {
    const bool vide = EntreeActiveVide();
    const bool visible = IsKeyVisible(5) != 0;
    // The keys are wrong only when both flags agree, for example F6 visible (true) on an empty
    // line (true); otherwise nothing is redrawn. F6 stands for Enter and print too, so the three
    // must change together.
    if (visible != vide) return;
    const int montre = vide ? 0 : 1;
    setFKey(5, 25, montre);
    affichageValid(montre);
    affichagePrint(montre);
    refreshKeys();
}
