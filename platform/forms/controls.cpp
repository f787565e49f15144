/*
 * Draws a list of word-wrapped lines, each in its own format, and a push button that reports its
 * clicks to its parent. A list line copies the pending format when it is added and may then
 * receive its options; adding, selecting and clearing ask for a repaint, and the scroll position
 * is settled during that repaint, once the real line heights are known. Sizes and colours are
 * looked up by number in the shared data server, so that server must be there before a control is
 * built.
 */
#include "forms/controls.h"

#include "forms/globaldata.h"

namespace {
int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }
} // namespace

TT2KListBox::TT2KListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, nullptr, module) {
    Attr.Child(WS_CHILD | WS_VISIBLE | WS_VSCROLL, id, x, y, w, h);
    SetBkgndColor(Color(15));
}

// The format is not reset by AddString: it applies to each line added from now on, until the next
// call.
void TT2KListBox::AddItemsFormat(int bold, int italic, int large, int underline, const TColor& color) {
    m_NextFormat.bold = bold != 0;
    m_NextFormat.italic = italic != 0;
    m_NextFormat.large = large != 0;
    m_NextFormat.underline = underline != 0;
    m_NextFormat.color = color;
}

int TT2KListBox::AddString(const std::string& text) {
    Line line = m_NextFormat;
    line.text = text;
    // Options start at zero for each new line; AddOptions sets them afterwards on the line just
    // added.
    line.fixed = 0;
    line.level = 0;
    m_Lines.push_back(line);
    Invalidate(true);
    return GetCount() - 1;
}

// Asks for no repaint itself, so it should directly follow AddString, whose requested repaint then
// draws the line with its options.
void TT2KListBox::AddOptions(int fixed, int level) {
    if (m_Lines.empty()) return;
    m_Lines.back().fixed = fixed;
    m_Lines.back().level = level;
}

bool TT2KListBox::GetFormat(int index, int& bold, int& italic, int& large, int& underline, TColor& color) const {
    if (index < 0 || index >= GetCount()) return false;
    const Line& l = m_Lines[static_cast<size_t>(index)];
    bold = l.bold;
    italic = l.italic;
    large = l.large;
    underline = l.underline;
    color = l.color;
    return true;
}

int TT2KListBox::GetString(std::string& text, int index) const {
    if (index < 0 || index >= GetCount()) return -1;
    text = m_Lines[static_cast<size_t>(index)].text;
    return static_cast<int>(text.size());
}

int TT2KListBox::SetSelIndex(int index) {
    // -1 is accepted and clears the selection. An index out of range also answers -1, but leaves
    // the former selection in place.
    if (index < -1 || index >= GetCount()) return -1;
    m_iSelected = index;
    Invalidate(true);
    return index;
}

void TT2KListBox::ClearList() {
    m_Lines.clear();
    m_iSelected = -1;
    m_iFirst = 0;
    Invalidate(true);
}

void TT2KListBox::Paint(TDC& dc, bool, TRect&) {
    TRect client = GetClientRect();
    int margin = Size(11);
    dc.SetBkMode(TRANSPARENT);
    // The height of each line as it is drawn, gap included.
    std::vector<int> heights(m_Lines.size());
    // All lines are measured before any is drawn, because the choice of the first line shown needs
    // their heights.
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const Line& l = m_Lines[i];
        dc.SelectObject(FontManager::GetNormal(0, l.large, l.italic, l.bold, l.underline));
        // Font, indentation and right edge must match those of the drawing loop, or the text would
        // wrap differently from its measure. With a margin of 10, a line of level 2 starts at 10 +
        // 2 * 20 = 50.
        TRect measured(margin + l.level * 2 * margin, 0, client.right - margin, client.bottom);
        heights[i] = dc.DrawText(l.text, -1, measured, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT) + 4;
        dc.RestoreFont();
    }
    // The chosen line stays in view: the view moves only as far as it needs.
    if (m_iFirst >= static_cast<int>(m_Lines.size())) m_iFirst = 0;
    if (m_iSelected >= 0 && m_iSelected < static_cast<int>(m_Lines.size())) {
        if (m_iSelected < m_iFirst) m_iFirst = m_iSelected;
        auto bottomOfSelected = [&] {
            int y = margin;
            for (int i = m_iFirst; i <= m_iSelected; ++i)
                y += heights[i];
            return y;
        };
        while (m_iFirst < m_iSelected && bottomOfSelected() > client.bottom)
            ++m_iFirst;
    }
    int y = margin;
    for (size_t i = static_cast<size_t>(m_iFirst); i < m_Lines.size(); ++i) {
        const Line& l = m_Lines[i];
        bool selected = static_cast<int>(i) == m_iSelected;
        dc.SelectObject(FontManager::GetNormal(0, l.large, l.italic, l.bold, l.underline));
        TRect r(margin + l.level * 2 * margin, y, client.right - margin, client.bottom);
        const int h = heights[i] - 4;
        // The band takes 2 pixels above and below the text, half of the 4-pixel gap on each side,
        // so neighbouring bands touch without overlapping.
        TRect line(0, y - 2, client.right, y + h + 2);
        if (selected) dc.FillRect(line, TBrush(Color(16)));
        // A colour value of 0 counts as no colour of its own and takes the list's colour; any
        // other is kept even on the selected line.
        dc.SetTextColor(l.color.GetValue() ? l.color : Color(selected ? 18 : 17));
        dc.DrawText(l.text, -1, r, DT_WORDBREAK | DT_NOPREFIX);
        dc.RestoreFont();
        y += h + 4;
        if (y > client.bottom) break;
    }
}

TEvButton::TEvButton(TWindow* parent, int id, const std::string& text, int x, int y, int w, int h, bool isDefault,
                     TModule* module)
    : TWindow(parent, text.c_str(), module), m_bDefault(isDefault) {
    Attr.Child(WS_CHILD | WS_VISIBLE | WS_TABSTOP, id, x, y, w, h);
    SetBkgndColor(Color(4));
}

void TEvButton::Click() {
    // The send is synchronous: Click returns after the parent has handled the command. Without a
    // parent, or when disabled, nothing is sent.
    if (GetParentO() && IsWindowEnabled())
        GetParentO()->SendMessageA(WM_COMMAND, static_cast<WPARAM>(Attr.Id), reinterpret_cast<LPARAM>(GetHandle()));
}

bool TEvButton::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {OnLButtonUp<&TEvButton::EvLButtonUp>()};
    // The button's own table is searched first; events it does not list go to the base class.
    return SearchTable(table, info) || TWindow::Find(info);
}

void TEvButton::EvLButtonUp(UINT, const TPoint&) { Click(); }

void TEvButton::Paint(TDC& dc, bool, TRect&) {
    TRect r = GetClientRect();
    dc.FrameRect(r, TBrush(m_bDefault ? TColor::Black : TColor::Gray));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    dc.SelectObject(FontManager::GetNormal(0));
    dc.DrawText(GetCaption(), -1, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.RestoreFont();
}

TEvBaseDial::TEvBaseDial(TWindow* parent, int resId, TModule* module) : TDialog(parent, resId, module) {
    SetBkgndColor(Color(7));
}
