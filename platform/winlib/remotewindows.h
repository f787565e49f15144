#pragma once
// The window library's screens around the remote services: the connection of the tool to the
// remote services and the list of auxiliary options.
#include "forms/dialogs.h"
#include "forms/t2kwindow.h"
#include "framework/containers.h"

#include <string>
#include <vector>

// The connection of the tool to the remote services (Internet or modem). Enter confirms the
// connection, F1 goes back, F7 restarts; F2 (reconfiguration) when its caller puts it up. The
// key is read with getKey.
class TBranchModemWindow : public TT2KBoxWindow {
public:
    TBranchModemWindow(TWindow* parent, const std::string& title, const std::string& subtitle, int newGeneration,
                       int isdn);
    int IsNewGeneration() const { return m_bNewGeneration; }
    int IsRNIS() const { return m_bRNIS; }

private:
    int m_bNewGeneration;
    int m_bRNIS;
};

// A list of options that the technician ticks: the arrows move, the space bar (or F3) ticks and
// unticks, Enter ends the dialog.
class TOptionsAuxiliairesWindow : public TT2KWindow {
public:
    TOptionsAuxiliairesWindow(TWindow* parent, const std::string& title, const std::string& windowTitle,
                              const std::vector<std::string>& options, const std::string& help);

    void SetChoisie(int index);
    int EstChoisie(int index) const;
    // True once the technician ended the dialog.
    bool FinDialogue() const { return m_bFin; }
    int GetCurseur() const { return m_iCurseur; }
    int GetNombre() const { return static_cast<int>(m_Options.size()); }

    void ValidEvent() override;
    void ToucheFonctionEvent(int key) override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

private:
    void Basculer();
    std::string m_sWindowTitle;
    std::string m_sHelp;
    std::vector<std::string> m_Options;
    std::vector<int> m_Choisies;
    int m_iCurseur = 0;
    bool m_bFin = false;
};
