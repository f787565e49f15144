/*
 * Paints one fault's values from the copies taken at construction, so the caller's texts need not
 * outlive the call. A single vertical position runs down the page, moved first by the line helper
 * and then by the row loop, so the order of the drawing calls is the order on the screen.
 */
#include "winlib/dialvariable.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "winlib/zone.h"

using winlib::Color;
using winlib::Size;

namespace {

constexpr int kLineHeight = 24;
constexpr UINT kLineFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

DialVariableAssocieeForm::DialVariableAssocieeForm(TWindow* parent, const std::string& title,
                                                   const std::string& subtitle, const std::string& libelleCalculateur,
                                                   const std::string& libelleValeurs, const std::string& texteDefaut,
                                                   const std::vector<VariableAssociee>& variables)
    : TT2KWindow(parent, title, subtitle), m_sLibelleCalculateur(libelleCalculateur), m_sLibelleValeurs(libelleValeurs),
      m_sTexteDefaut(texteDefaut), m_Variables(variables) {
    affichagePrev(1);
    affichagePrint(1);
}

std::string DialVariableAssocieeForm::TexteAucuneValeur() {
    // The dictionary's phrase comes first; the French sentence stands in when the dictionary gives
    // an empty text.
    std::string text = GetDicoPhrase(998710);
    return text.empty() ? "Aucune valeur n'a été enregistrée avec ce défaut." : text;
}

void DialVariableAssocieeForm::PaintZonePrincipale(TDC& dc) {
    const TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(15)));
    const int margin = Size(11);
    const int left = area.left + margin;
    const int right = area.right - margin;
    int y = area.top + margin;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(17));
    // Holds y by reference, so every call draws one line and moves the next one down by 24.
    auto line = [&](const std::string& text, int selected) {
        dc.SelectObject(FontManager::GetNormal(selected));
        dc.DrawText(text, -1, TRect(left, y, right, y + kLineHeight), kLineFormat);
        y += kLineHeight;
    };
    line(m_sLibelleCalculateur, 1);
    line(m_sTexteDefaut, 0);
    line(m_sLibelleValeurs, 1);
    // Three columns: label, value, unit.
    const int third = (right - left) / 3;
    dc.SelectObject(FontManager::GetNormal(0));
    if (m_Variables.empty()) dc.DrawText(TexteAucuneValeur(), -1, TRect(left, y, right, y + kLineHeight), kLineFormat);
    for (const VariableAssociee& v : m_Variables) {
        // Stops before a row that would cross the bottom: with y at 290 and the bottom at 310, 314
        // is too far.
        if (y + kLineHeight > area.bottom) break;
        dc.DrawText(v.GetLibelle(), -1, TRect(left, y, left + third, y + kLineHeight), kLineFormat);
        dc.DrawText(v.GetValeur(), -1, TRect(left + third, y, left + 2 * third, y + kLineHeight), kLineFormat);
        // Ends at the right margin and not at three thirds, so the unit column takes what the
        // division drops: 500 pixels give columns of 166, 166 and 168.
        dc.DrawText(v.GetUnite(), -1, TRect(left + 2 * third, y, right, y + kLineHeight), kLineFormat);
        y += kLineHeight;
    }
    dc.RestoreFont();
}
