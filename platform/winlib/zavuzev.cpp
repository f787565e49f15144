/*
 * Shows the screens of a system diagnosis and keeps the little state they need. The wait window
 * counts steps and the lists hold a selected index; a change to either only updates the number and
 * invalidates the client area. Painting then works everything out again from those numbers, top to
 * bottom, each block starting at the y where the one above ended. The two concrete lists paint
 * nothing themselves: the base calls their virtual text methods while it paints.
 */
#include "winlib/zavuzev.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "winlib/zone.h"

#include <algorithm>

using winlib::Color;
using winlib::Size;

namespace {
constexpr int kLineHeight = 24;
// 1000 / 100 gives 10 steps a second, the factor that turns the seconds of a request into bar
// steps.
constexpr int kStepsPerSecond = 1000 / TAttenteWindow::kStepMs;

// Draws texts one under the other from `y`; answers the y below them.
int DrawTexts(TDC& dc, const std::vector<std::string>& texts, const TRect& area, int y) {
    int margin = Size(11);
    for (const std::string& t : texts) {
        // An empty text takes neither height nor margin, so what follows moves up as if it had not
        // been given.
        if (t.empty()) continue;
        std::string shown = CSentenceExpander::Expand(t);
        TRect r(area.left + margin, y, area.right - margin, area.bottom);
        // DT_CALCRECT draws nothing and changes the rectangle it is given, so the measuring works
        // on a copy and the drawing keeps the full area.
        TRect measured = r;
        int h = dc.DrawText(shown, -1, measured, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        dc.DrawText(shown, -1, r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        y += h + margin;
    }
    return y;
}
} // namespace

// --- TAttenteWindow ---

TAttenteWindow::TAttenteWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                               const std::string& text1, const std::string& text2, int nominalS, int timeoutS)
    : TT2KWindow(parent, title, subtitle), m_sText1(text1), m_sText2(text2) {
    // With nominalS 30 and timeoutS 0 the bar runs 30 s, or 300 steps; with both at 0 it runs 120
    // s, or 1200 steps. The total must stay above zero because the painting divides by it.
    int total = timeoutS > 0 ? timeoutS : (nominalS > 0 ? nominalS : kDefaultTimeoutS);
    m_iTotalSteps = total * kStepsPerSecond;
    // Zero stands for no nominal time, and the painting then leaves the mark out.
    m_iNominalSteps = nominalS > 0 ? nominalS * kStepsPerSecond : 0;
}

// `final` takes precedence and ignores `steps`. Otherwise zero or negative steps leave the bar
// where it is, and an advance stops at the total.
void TAttenteWindow::UpdateBarreProgression(int steps, int final) {
    if (final)
        m_iSteps = m_iTotalSteps;
    else if (steps > 0)
        m_iSteps = std::min(m_iTotalSteps, m_iSteps + steps);
    // Before the window has a handle only the counter moves. No erase is asked for, since the
    // painting fills the whole area itself.
    if (GetHandle()) InvalidateRect(getClientArea(), false);
}

// Also true after an update with `final` set, so it does not tell a wait that ended from one that
// ran out.
bool TAttenteWindow::IsTimeout() const { return m_iSteps >= m_iTotalSteps; }

void TAttenteWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    winlib::PreparerZone(dc, area, 3, 1);
    int y = DrawTexts(dc, {m_sText1}, area, area.top + 2 * Size(11));
    dc.SelectObject(FontManager::GetNormal(0));
    y = DrawTexts(dc, {m_sText2}, area, y);
    dc.RestoreFont();
    int margin = 4 * Size(11);
    // The bar hangs below the wrapped texts, so longer texts push it down.
    TRect bar(area.left + margin, y + Size(11), area.right - margin, y + Size(11) + Size(19));
    if (bar.Width() <= 0) return;
    dc.FillRect(bar, TBrush(Color(14)));
    // The product is taken in 64 bits, before the division: a 400-pixel bar at 300 of 1200 steps
    // fills 100 pixels.
    int filled = static_cast<int>(static_cast<long long>(bar.Width()) * m_iSteps / m_iTotalSteps);
    if (filled > 0) dc.FillRect(TRect(bar.left, bar.top, bar.left + filled, bar.bottom), TBrush(Color(13)));
    // The mark needs a nominal time strictly inside the total. When the nominal time also serves
    // as the time-out the two are equal and no mark is drawn.
    if (m_iNominalSteps > 0 && m_iNominalSteps < m_iTotalSteps) {
        int x = bar.left + static_cast<int>(static_cast<long long>(bar.Width()) * m_iNominalSteps / m_iTotalSteps);
        dc.SelectObject(TPen(TColor::Gray));
        dc.MoveTo(x, bar.top);
        dc.LineTo(x, bar.bottom);
        dc.RestorePen();
    }
    // Drawn last, so the frame stays whole over the fill and the ends of the mark.
    dc.FrameRect(bar, TBrush(Color(17)));
}

// --- The lists ---

TZavuzevListWindow::TZavuzevListWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                       std::vector<std::string> lines, int selected)
    : TT2KWindow(parent, title, subtitle), m_Lines(std::move(lines)) {
    m_iSelected = selected >= 0 && selected < static_cast<int>(m_Lines.size()) ? selected : 0;
}

std::string TZavuzevListWindow::LineText(int index) const {
    return CSentenceExpander::Expand(m_Lines[static_cast<size_t>(index)]);
}

void TZavuzevListWindow::Select(int index) {
    // An empty list would give std::clamp an upper bound of -1, below its lower one, which is
    // undefined.
    if (m_Lines.empty()) return;
    // The selection stops at both ends and does not wrap round.
    m_iSelected = std::clamp(index, 0, static_cast<int>(m_Lines.size()) - 1);
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

void TZavuzevListWindow::FlecheHauteDownEvent(int) { Select(m_iSelected - 1); }
void TZavuzevListWindow::FlecheBasseDownEvent(int) { Select(m_iSelected + 1); }

void TZavuzevListWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    winlib::PreparerZone(dc, area, 15, 1);
    int margin = Size(11);
    int y = DrawTexts(dc, TextsAbove(), area, area.top + margin);
    // A row is drawn only if it fits whole: 100 pixels left give four rows of 24.
    for (int i = 0; i < static_cast<int>(m_Lines.size()) && y + kLineHeight <= area.bottom; ++i) {
        TRect line(area.left + margin, y, area.right - margin, y + kLineHeight);
        if (i == m_iSelected) dc.FillRect(line, TBrush(Color(16)));
        dc.SelectObject(FontManager::GetNormal(i == m_iSelected));
        dc.SetTextColor(Color(i == m_iSelected ? 18 : 17));
        dc.DrawText(LineText(i), -1, line.InflatedBy(-4, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
    }
    // The rows leave their own font and colour behind, so both are set again for the texts below.
    dc.SelectObject(FontManager::GetNormal(0));
    dc.SetTextColor(Color(30));
    DrawTexts(dc, TextsBelow(), area, y + margin);
    dc.RestoreFont();
}

TSymptomeWindow::TSymptomeWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                 std::vector<std::string> symptoms, int selected, const std::string& text)
    : TZavuzevListWindow(parent, title, subtitle, std::move(symptoms), selected), m_sText(text) {}

std::vector<std::string> TSymptomeWindow::TextsAbove() const { return {m_sText}; }

TFamilleTrouveeWindow::TFamilleTrouveeWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                             std::vector<std::string> families, std::vector<int16_t> faults,
                                             const std::string& text1, const std::string& text2)
    : TZavuzevListWindow(parent, title, subtitle, std::move(families), 0), m_Faults(std::move(faults)),
      m_sText1(text1), m_sText2(text2) {}

std::vector<std::string> TFamilleTrouveeWindow::TextsAbove() const { return {m_sText1}; }
std::vector<std::string> TFamilleTrouveeWindow::TextsBelow() const { return {m_sText2}; }

std::string TFamilleTrouveeWindow::LineText(int index) const {
    std::string text = TZavuzevListWindow::LineText(index);
    // Faults pair with families by position: fault 12 adds "  (12)" to its line. A family beyond
    // the end of the fault list keeps its plain text.
    if (index < static_cast<int>(m_Faults.size())) text += "  (" + std::to_string(m_Faults[static_cast<size_t>(index)]) + ")";
    return text;
}
