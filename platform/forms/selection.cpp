/*
 * Two list windows that hold their lines in a vector, keep one highlighted index and draw
 * everything in PaintZonePrincipale. The memo window has a fixed number of slots, set by
 * Set_nb_item before SetItem can fill them, and lays out an optional label, a text and a second
 * text in columns. The plain window simply grows with AddString. Changes to the lines or the
 * highlight store the new state and invalidate the client area, so the drawing follows with the
 * next paint.
 */
#include "forms/selection.h"

#include "forms/globaldata.h"

#include <algorithm>

namespace {
int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }
// Returned by reference for an index outside the list, so it has to outlive the calls; a local
// string would leave the caller a dangling reference.
const std::string kEmpty;
constexpr int kLineHeight = 24;
} // namespace

TT2KSelectionMemoWindow::TT2KSelectionMemoWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                                 const std::string& legend)
    : TT2KWindow(parent, title, subtitle), m_sLegend(legend) {}

void TT2KSelectionMemoWindow::Set_nb_item(int count) {
    m_Items.resize(static_cast<size_t>(std::max(0, count)));
    if (m_iSelected >= Get_nb_item()) m_iSelected = std::max(0, Get_nb_item() - 1);
    InvalidateRect(getClientArea(), true);
}

// Replaces the whole slot, so a label set earlier is lost. An index outside the slots is ignored;
// the list never grows here.
void TT2KSelectionMemoWindow::SetItem(int index, const std::string& text, const std::string& second, int state,
                                      int kind, int mark) {
    if (index < 0 || index >= Get_nb_item()) return;
    m_Items[static_cast<size_t>(index)] = Item{"", text, second, state, kind, mark};
    InvalidateRect(getClientArea(), true);
}

void TT2KSelectionMemoWindow::SetItem(int index, const std::string& label, const std::string& text,
                                      const std::string& second, int state, int kind, int mark) {
    if (index < 0 || index >= Get_nb_item()) return;
    m_Items[static_cast<size_t>(index)] = Item{label, text, second, state, kind, mark};
    InvalidateRect(getClientArea(), true);
}

const std::string& TT2KSelectionMemoWindow::GetLabel(int index) const {
    return index >= 0 && index < Get_nb_item() ? m_Items[static_cast<size_t>(index)].label : kEmpty;
}

const std::string& TT2KSelectionMemoWindow::GetSecond(int index) const {
    return index >= 0 && index < Get_nb_item() ? m_Items[static_cast<size_t>(index)].second : kEmpty;
}

int TT2KSelectionMemoWindow::GetState(int index) const {
    return index >= 0 && index < Get_nb_item() ? m_Items[static_cast<size_t>(index)].state : 0;
}

// Blanks the slot but keeps its place, so the other indexes do not shift.
void TT2KSelectionMemoWindow::ClearItem(int index) {
    if (index < 0 || index >= Get_nb_item()) return;
    m_Items[static_cast<size_t>(index)] = Item();
    InvalidateRect(getClientArea(), true);
}

// Only the label and the text count: a slot holding just a second text is still empty. An index
// outside the list is empty too, which makes EntreeActiveVide true for a list without slots.
bool TT2KSelectionMemoWindow::EntreeVide(int index) const {
    if (index < 0 || index >= Get_nb_item()) return true;
    const Item& item = m_Items[static_cast<size_t>(index)];
    return item.text.empty() && item.label.empty();
}

const std::string& TT2KSelectionMemoWindow::GetItem(int index) const {
    return index >= 0 && index < Get_nb_item() ? m_Items[static_cast<size_t>(index)].text : kEmpty;
}

void TT2KSelectionMemoWindow::SetSelIndex(int index) {
    // Without lines the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. Otherwise an index out of range lands on the nearest end: 9 in a list of 5 gives 4.
    if (Get_nb_item() == 0) return;
    m_iSelected = std::clamp(index, 0, Get_nb_item() - 1);
    InvalidateRect(getClientArea(), true);
}

// The number of slots and the highlighted index stay as they are.
void TT2KSelectionMemoWindow::ClearList() {
    for (Item& i : m_Items)
        i = Item();
    InvalidateRect(getClientArea(), true);
}

bool TT2KSelectionMemoWindow::EntreeActiveVide() const { return EntreeVide(m_iSelected); }

void TT2KSelectionMemoWindow::SetLibelleParDefaut(const std::string& label) { m_sDefault = label; }

void TT2KSelectionMemoWindow::SetNonMarquer(int index) {
    // No repaint is requested, since PaintZonePrincipale does not draw the mark.
    if (index >= 0 && index < Get_nb_item()) m_Items[static_cast<size_t>(index)].mark = 0;
}

void TT2KSelectionMemoWindow::FlecheHauteDownEvent(int) {
    // Stops at the first line instead of wrapping round to the last.
    if (m_iSelected > 0) SetSelIndex(m_iSelected - 1);
}

void TT2KSelectionMemoWindow::FlecheBasseDownEvent(int) {
    if (m_iSelected < Get_nb_item() - 1) SetSelIndex(m_iSelected + 1);
}

void TT2KSelectionMemoWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(15)));
    int margin = Size(11);
    int y = area.top + margin;
    dc.SetBkMode(TRANSPARENT);
    if (!m_sLegend.empty()) {
        dc.SelectObject(FontManager::GetNormal(1));
        dc.SetTextColor(Color(30));
        dc.DrawText(m_sLegend, -1, TRect(area.left + margin, y, area.right - margin, y + kLineHeight),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
    }
    // The second texts stand in one column, from the middle of the list; a first text longer than
    // the half pushes the column to its right, as far as the longest second text still fits, so
    // that neither text of a line hides the other. Measured in the selected line's (bold) font.
    const auto flat = [](std::string text) {
        // A line break would spoil the single-line drawing, so it becomes a space in the measured
        // copy; the drawing loop does the same, so that widths and output agree.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    const int left = area.left + margin + 4;
    const int right = area.right - margin - 4;
    constexpr int kGap = 16;
    const int half = area.left + margin + area.Width() / 2;
    int column = half;
    int widestSecond = 0;
    dc.SelectObject(FontManager::GetNormal(1));
    for (const Item& item : m_Items) {
        // Lines without a second text may run the full width, so they must not push the column.
        if (item.second.empty()) continue;
        const std::string first = item.label.empty() ? item.text : item.label + " " + item.text;
        // For an area from 0 to 600 and a margin of 10, left is 14, right is 586 and half is 310.
        // A first text 340 wide moves the column to 14 + 340 + 16 = 370.
        column = std::max(column, left + dc.GetTextExtent(flat(first)).cx + kGap);
        widestSecond = std::max(widestSecond, static_cast<int>(dc.GetTextExtent(flat(item.second)).cx));
    }
    // Too narrow for both: the second texts take the small font before the first text is ever cut.
    const bool smallSecond = column + widestSecond > right;
    if (smallSecond) {
        // The width is measured again from zero, because the value found in the larger font would
        // push the column too far left.
        widestSecond = 0;
        dc.SelectObject(FontManager::GetSmall());
        for (const Item& item : m_Items)
            widestSecond = std::max(widestSecond, static_cast<int>(dc.GetTextExtent(flat(item.second)).cx));
    }
    dc.RestoreFont();
    // Continuing that example, second texts 180 wide allow a column up to 406, so 370 stands. If
    // they still take 230 in the small font, the limit is 356 and the longest first text is cut
    // there. The column never goes left of half, whatever the second texts need.
    column = std::max(half, std::min(column, right - widestSecond));
    for (int i = 0; i < Get_nb_item(); ++i) {
        const Item& item = m_Items[static_cast<size_t>(i)];
        TRect line(area.left + margin, y, area.right - margin, y + kLineHeight);
        if (i == m_iSelected) dc.FillRect(line, TBrush(Color(16)));
        // Selected afresh for each line, as the previous one may have left the small font in
        // place.
        dc.SelectObject(FontManager::GetNormal(i == m_iSelected));
        const bool empty = item.text.empty() && item.label.empty();
        // An empty slot shows the default label in its own colour, so it stands apart from a
        // filled one.
        dc.SetTextColor(Color(empty ? 4 : 17));
        std::string shown = item.label.empty() ? item.text : item.label + " " + item.text;
        std::string second = item.second;
        // A line without a second text has the whole width for its text.
        TRect first(line.left + 4, y, second.empty() ? line.right - 4 : column, line.bottom);
        for (std::string* t : {&shown, &second})
            std::replace(t->begin(), t->end(), '\n', ' ');
        dc.DrawText(empty ? m_sDefault : shown, -1, first, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (smallSecond) dc.SelectObject(FontManager::GetSmall());
        dc.DrawText(second, -1, TRect(column, y, line.right - 4, line.bottom),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
        // A line that begins inside the area is still drawn even if its lower part falls outside;
        // the lines after it are skipped.
        if (y > area.bottom) break;
    }
    dc.RestoreFont();
}

TT2KSelectionWindow::TT2KSelectionWindow(TWindow* parent, const std::string& title, const std::string& subtitle)
    : TT2KWindow(parent, title, subtitle) {}

void TT2KSelectionWindow::SetupWindow() {
    TT2KWindow::SetupWindow();
    affichageValid(1);
    affichagePrev(1);
}

// Answers the index of the new line, which is the one GetString and SetSelIndex take.
int TT2KSelectionWindow::AddString(const std::string& text) {
    m_Items.push_back(text);
    InvalidateRect(getClientArea(), true);
    return GetCount() - 1;
}

const std::string& TT2KSelectionWindow::GetString(int index) const {
    return index >= 0 && index < GetCount() ? m_Items[static_cast<size_t>(index)] : kEmpty;
}

void TT2KSelectionWindow::SetSelIndex(int index) {
    // As in the memo window, an empty list leaves the index alone and keeps the clamp bounds in
    // order.
    if (m_Items.empty()) return;
    m_iSelected = std::clamp(index, 0, GetCount() - 1);
    InvalidateRect(getClientArea(), true);
}

void TT2KSelectionWindow::FlecheHauteDownEvent(int) {
    if (m_iSelected > 0) SetSelIndex(m_iSelected - 1);
}

void TT2KSelectionWindow::FlecheBasseDownEvent(int) {
    // On an empty list the limit is -1, so an index of 0 or more does not move.
    if (m_iSelected < GetCount() - 1) SetSelIndex(m_iSelected + 1);
}

void TT2KSelectionWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(15)));
    const int margin = Size(11);
    int y = area.top + margin;
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetCount(); ++i) {
        TRect line(area.left + margin, y, area.right - margin, y + kLineHeight);
        if (i == m_iSelected) dc.FillRect(line, TBrush(Color(16)));
        // The comparison gives 1 for the highlighted line, which selects the bold font, and 0 for
        // the others.
        dc.SelectObject(FontManager::GetNormal(i == m_iSelected));
        dc.SetTextColor(Color(17));
        dc.DrawText(m_Items[static_cast<size_t>(i)], -1, TRect(line.left + 4, y, line.right - 4, line.bottom),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
        if (y > area.bottom) break;
    }
    dc.RestoreFont();
}
