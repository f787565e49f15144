#pragma once
// The screen of a measurement graph: the HTML graph page of a recording driven by the keys
// (zoom, cursor, moving along the curves, enlarging a graph, printing) and, for the recording
// just made, storing it once (F2, or the confirmation that F7 asks for).
#include "base/Key.h"
#include "winlib/htmlwindow.h"

#include <cstdint>

class CHtmlMpmScreen : public CHtmlWindow {
public:
    explicit CHtmlMpmScreen(TWindow* parent);
    ~CHtmlMpmScreen() override;

    // Creates the window and its HTML view and puts up the keys; `restitution` 1 for a stored
    // recording being replayed, 0 for the recording just made.
    void InitScreen(int restitution);
    // The screen's key loop: Key::_PREV for F1, Key::_VALID for F7, Key::_NEXT when the loops end.
    Key WaitingForKeyEvent();
    void SaveMpmData(int demanderConfirmation);
    void MajToucheCurseur();
    void CycleCurseur();

    bool Find(TEventInfo& info) override;
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    void OtherKeyUpEvent(UINT key, UINT repeat, UINT flags) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheHauteUpEvent() override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheBasseUpEvent() override;
    void FlecheDroiteDownEvent(int repeat) override;
    void FlecheDroiteUpEvent() override;
    void FlecheGaucheDownEvent(int repeat) override;
    void FlecheGaucheUpEvent() override;

    int32_t m_nModeCurseur = 0;
    int32_t m_bRestitution = 0;
    int32_t m_bSauvegarde = 0;

private:
    void Script(const char* script);
    void Imprimer();
    // Set while a store runs: its wait message lets keys through, and a store never starts twice.
    bool m_bEnCours = false;
};
