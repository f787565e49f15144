/*
 * Runs a modal list in which the cursor and the chosen line are kept apart: the arrows move the
 * cursor and ask for a repaint, and ValidEvent copies it to the chosen line. Execute answers a
 * key, not a line, so a caller fills the lists first and reads getSelIndex afterwards.
 */
#include "winlib/choixvehicule.h"

#include "forms/globaldata.h"
#include "win/winuser.h"
#include "winlib/picture.h"
#include "winlib/zone.h"

using winlib::Color;
using winlib::Size;

namespace {
constexpr int kLineHeight = 24;
} // namespace

TChoixVehiculeWindow::TChoixVehiculeWindow(TWindow* parent, const std::string& title, const std::string& subtitle)
    : TT2KWindow(parent, title, subtitle) {}

void TChoixVehiculeWindow::setVehList(const std::vector<std::string>& labels) {
    // The cursor goes back to the top because its old place may lie beyond the end of a shorter
    // list.
    m_Labels = labels;
    m_iCursor = 0;
}

void TChoixVehiculeWindow::setBmpList(const std::vector<std::string>& pictures) { m_Pictures = pictures; }

void TChoixVehiculeWindow::setHelpMsg(const std::string& text) {
    m_sHelp = text;
    SetHelpText(text);
}

int TChoixVehiculeWindow::Execute() {
    // Cleared on each run, so that leaving with F1 does not report the choice of an earlier run.
    m_iChosen = -1;
    affichagePrev(1);
    affichageValid(m_Labels.empty() ? 0 : 1);
    return RunUntilKey({T2K_KEY_ENTER, static_cast<int>(VK_F1)});
}

void TChoixVehiculeWindow::FlecheHauteDownEvent(int) {
    if (m_iCursor > 0) --m_iCursor;
    InvalidateRect(getClientArea(), true);
}

void TChoixVehiculeWindow::FlecheBasseDownEvent(int) {
    if (m_iCursor + 1 < static_cast<int>(m_Labels.size())) ++m_iCursor;
    InvalidateRect(getClientArea(), true);
}

void TChoixVehiculeWindow::ValidEvent() {
    // With an empty list the cursor is 0 and fails the upper bound, so the chosen line stays -1.
    if (m_iCursor >= 0 && m_iCursor < static_cast<int>(m_Labels.size())) m_iChosen = m_iCursor;
}

void TChoixVehiculeWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(15)));
    dc.SetBkMode(TRANSPARENT);
    const int margin = Size(11);
    const int half = area.Width() / 2;
    int y = area.top + margin;
    for (int i = 0; i < static_cast<int>(m_Labels.size()); ++i) {
        TRect line(area.left + margin, y, area.left + half - margin, y + kLineHeight);
        const bool current = i == m_iCursor;
        if (current) dc.FillRect(line, TBrush(Color(30)));
        dc.SetTextColor(current ? Color(15) : Color(30));
        dc.SelectObject(FontManager::GetNormal(current ? 1 : 0));
        dc.DrawText(m_Labels[static_cast<size_t>(i)], -1, line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
        if (y + kLineHeight > area.bottom) break;
    }
    // The picture list may be shorter than the labels; a line without a picture leaves the right
    // half blank.
    if (m_iCursor >= 0 && m_iCursor < static_cast<int>(m_Pictures.size()))
        DrawLibraryPicture(dc, m_Pictures[static_cast<size_t>(m_iCursor)] + ".bmp",
                           TRect(area.left + half, area.top + margin, area.right - margin, area.bottom - margin));
}
