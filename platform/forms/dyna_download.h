#pragma once
// The screen library's dynamic download window: a single box over the other windows, without
// keys, showing a title, a progress bar with its percentage and, at the end, a closing text.
// Opening it again while it is open replaces its title and starts the bar again.
#include "forms/t2kwindow.h"

#include <string>

void OuvrirFenetreTelechargementDyna(const char* titre);
// Moves the bar to that percentage (kept within 0 .. 100).
void ProgressionTelechargementDyna(int pourcentage);
// Shows the bar full and the closing text under it.
void FinTelechargementDyna(const char* texte);
void FermerFenetreTelechargementDyna();

// The window while it is open (null otherwise), and what it shows.
class TFenetreTelechargementDyna : public TT2KWindow {
public:
    explicit TFenetreTelechargementDyna(const std::string& titre);
    void PaintZonePrincipale(TDC& dc) override;
    void SetProgression(int pourcentage);
    void SetFin(const std::string& texte);
    int GetProgression() const { return m_iProgression; }
    const std::string& GetFin() const { return m_sFin; }

private:
    int m_iProgression = 0;
    std::string m_sFin;
};
TFenetreTelechargementDyna* GetFenetreTelechargementDyna();
