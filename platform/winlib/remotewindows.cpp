/*
 * Two screens built on the library's base windows. The first hands a fixed set of lines to the
 * message box base and then puts up its keys. The second is a tick list whose whole state is a
 * cursor, an array of ticks and an end flag: the key handlers change that state and invalidate the
 * client area, and PaintZonePrincipale redraws the list from it. Enter only raises the flag, so
 * the owner has to watch FinDialogue and then read the ticks with EstChoisie.
 */
#include "winlib/remotewindows.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "winlib/zone.h"

#include <memory>

using winlib::Color;
using winlib::Size;

namespace {
constexpr int kLineHeight = 28;

// Works from its arguments alone because it runs inside the constructor's initialiser list, before
// the members of the window are set.
std::vector<std::string> BranchLines(int newGeneration, int isdn) {
    return {"Connectez l'outil aux services à distance, puis validez.",
            std::string("Outil : ") + (newGeneration ? "nouvelle génération" : "standard"),
            std::string("Ligne : ") + (isdn ? "RNIS" : "analogique")};
}

} // namespace

TBranchModemWindow::TBranchModemWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                       int newGeneration, int isdn)
    : TT2KBoxWindow(parent, title, subtitle, BranchLines(newGeneration, isdn), ""), m_bNewGeneration(newGeneration),
      m_bRNIS(isdn) {
    affichagePrev(1);
    affichageValid(1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
}

TOptionsAuxiliairesWindow::TOptionsAuxiliairesWindow(TWindow* parent, const std::string& title,
                                                     const std::string& windowTitle,
                                                     const std::vector<std::string>& options,
                                                     const std::string& help)
    : TT2KWindow(parent, title, windowTitle), m_sWindowTitle(windowTitle), m_sHelp(help), m_Options(options) {
    // One tick per option. The index checks compare with the number of options only, so both
    // vectors must keep the same length.
    m_Choisies.assign(m_Options.size(), 0);
    affichageValid(1);
    // Positions count from 0, so 2 is the F3 key that ToucheFonctionEvent handles.
    setFTextKey(2, "Cocher", 1);
    if (!help.empty()) SetHelpText(help);
}

// An index outside the list is ignored: with three options, 0 to 2 are ticked and 3 does nothing.
// No repaint is asked for here, unlike in Basculer.
void TOptionsAuxiliairesWindow::SetChoisie(int index) {
    if (index >= 0 && index < GetNombre()) m_Choisies[static_cast<size_t>(index)] = 1;
}

int TOptionsAuxiliairesWindow::EstChoisie(int index) const {
    return index >= 0 && index < GetNombre() ? m_Choisies[static_cast<size_t>(index)] : 0;
}

void TOptionsAuxiliairesWindow::Basculer() {
    // On an empty list the cursor stays at 0, which is not a valid index, so this test also covers
    // that case.
    if (m_iCurseur < 0 || m_iCurseur >= GetNombre()) return;
    int& choisie = m_Choisies[static_cast<size_t>(m_iCurseur)];
    choisie = choisie ? 0 : 1;
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

void TOptionsAuxiliairesWindow::ValidEvent() { m_bFin = true; }

void TOptionsAuxiliairesWindow::ToucheFonctionEvent(int key) {
    if (key == VK_F3) Basculer();
}

void TOptionsAuxiliairesWindow::OtherKeyDownEvent(UINT key, UINT, UINT) {
    if (key == VK_SPACE) Basculer();
}

void TOptionsAuxiliairesWindow::FlecheHauteDownEvent(int) {
    if (m_iCurseur > 0) --m_iCurseur;
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

void TOptionsAuxiliairesWindow::FlecheBasseDownEvent(int) {
    // The cursor stops at the last option without wrapping: with three options it stays at 2. On
    // an empty list 0 + 1 < 0 fails and it stays at 0.
    if (m_iCurseur + 1 < GetNombre()) ++m_iCurseur;
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

void TOptionsAuxiliairesWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    winlib::PreparerZone(dc, area, 15, 0);
    const int margin = Size(11);
    int y = area.top + margin;
    for (int i = 0; i < GetNombre(); ++i) {
        const std::string line = std::string(i == m_iCurseur ? "> " : "  ") + (EstChoisie(i) ? "[X] " : "[ ] ") +
                                 CSentenceExpander::Expand(m_Options[static_cast<size_t>(i)]);
        dc.DrawText(line, -1, TRect(area.left + margin, y, area.right - margin, y + kLineHeight),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
    }
}
