#include "screens/CMenuMemoTEPForm.h"

namespace {
// The key that erases a stored screen.
constexpr int kKeyEffacement = 11;
} // namespace

CMenuMemoTEPForm::CMenuMemoTEPForm(TWindow* parent, const std::string& title, const std::string& subtitle,
                                   SetOfKey* keys)
    : TT2KSelectionMemoWindow(parent, title, subtitle, "") {
    if (!keys) return;
    for (int i = 0; i < keys->GetItemsInContainer(); ++i) {
        const Key* key = (*keys)[i];
        if (!key) continue;
        switch (key->code) {
        case Key::_PREV:
            affichagePrev(1);
            break;
        case Key::_VALID:
            affichageValid(1);
            break;
        case Key::_RESTART:
            affichageRestart(__FILE__, __LINE__, 1, 0);
            break;
        case kKeyEffacement:
            setFKey(5, 25, 1);
            break;
        case Key::_PRINT:
            affichagePrint(1);
            break;
        default:
            break;
        }
    }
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
    if (visible != vide) return;
    const int montre = vide ? 0 : 1;
    setFKey(5, 25, montre);
    affichageValid(montre);
    affichagePrint(montre);
    refreshKeys();
}
