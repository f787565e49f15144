#pragma once
// The screen library's viewer of a stored screen that is not a parameter screen: it shows the
// texts stored in the slot, offers F1 (its finished flag is then set) and F8 (left to its owner,
// through getKey).
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

class TEvWinParam : public TT2KWindow {
public:
    TEvWinParam(TWindow* parent, const char* name, TModule* module);

    // The flag set to 1 when the technician leaves the window (F1).
    void SetFinishedFlag(int* flag) { m_pFinished = flag; }
    // 1: the window shows a stored screen (F8 offered).
    void SetVisualisation(int on);
    // The slot whose stored texts are shown.
    void SetNomFichier(int slot) { m_iSlot = slot; }
    // Reads the stored texts of the slot again.
    void RecalculValeur();
    const std::vector<std::string>& GetLines() const { return m_Lines; }

    void ToucheFonctionEvent(int key) override;
    void PaintZonePrincipale(TDC& dc) override;

private:
    int* m_pFinished = nullptr;
    int m_iSlot = 0;
    std::vector<std::string> m_Lines;
};
