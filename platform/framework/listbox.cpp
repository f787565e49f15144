/*
 * Keeps a list of text lines whose heights may differ, and shows them from a top line downwards.
 * Keys change the selection through SetSelIndex, which moves the top line until the selection is
 * in view and asks for a repaint; Paint then walks down from the top line and hands each one to
 * DrawItem. Heights are measured when first needed and kept with the line, so painting, hit
 * testing and scrolling agree on them.
 */
#include "framework/listbox.h"

#include <algorithm>

namespace {
constexpr int kPlainLineHeight = 18;
}

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, nullptr, module) {
    Attr.Child(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, id, x, y, w, h);
}

TListBox::~TListBox() = default;

int TListBox::AddString(const std::string& text) {
    // Height 0 means not measured yet; Measure fills it in on first use.
    m_Lines.push_back(Line{text, 0});
    if (IsWindow()) Invalidate(true);
    return GetCount() - 1;
}

// Returns the length of the text, or -1 with the text left alone when the index is out of range.
int TListBox::GetString(std::string& text, int index) const {
    if (index < 0 || index >= GetCount()) return -1;
    text = m_Lines[static_cast<size_t>(index)].text;
    return static_cast<int>(text.size());
}

void TListBox::ClearList() {
    m_Lines.clear();
    m_iSelected = -1;
    m_iTop = 0;
    if (IsWindow()) Invalidate(true);
}

int TListBox::SetSelIndex(int index) {
    // -1 is accepted and clears the selection, so a result of -1 can mean either that or a refused
    // index.
    if (index < -1 || index >= GetCount()) return -1;
    m_iSelected = index;
    ScrollIntoView();
    if (IsWindow()) Invalidate(true);
    return index;
}

int TListBox::Measure(int index) {
    Line& line = m_Lines[static_cast<size_t>(index)];
    // A measured height stays for the life of the line; later changes of the window's width do not
    // measure it again.
    if (line.height > 0) return line.height;
    if (!OwnerDrawn()) return line.height = kPlainLineHeight;
    MEASUREITEMSTRUCT measure{ODT_LISTBOX,
                              static_cast<UINT>(Attr.Id),
                              static_cast<UINT>(index),
                              static_cast<UINT>(std::max(0, GetClientRect().Width())),
                              kPlainLineHeight,
                              0};
    MeasureItem(measure);
    // At least one pixel, so that each line moves the running y forward in Paint and
    // ItemFromPoint.
    line.height = std::max(1, static_cast<int>(measure.itemHeight));
    return line.height;
}

int TListBox::GetItemHeight(int index) const {
    if (index < 0 || index >= GetCount()) return -1;
    // The cast is there because measuring stores the height in the line, although to callers this
    // is only a query.
    return const_cast<TListBox*>(this)->Measure(index);
}

int TListBox::GetItemRect(int index, TRect& rect) const {
    if (index < 0 || index >= GetCount()) return -1;
    int y = 0;
    if (index >= m_iTop) {
        for (int i = m_iTop; i < index; ++i)
            y += GetItemHeight(i);
    } else {
        for (int i = index; i < m_iTop; ++i)
            y -= GetItemHeight(i);
    }
    const int width = GetClientRect().Width();
    rect = TRect(0, y, width, y + GetItemHeight(index));
    return 1;
}

int TListBox::ItemFromPoint(const TPoint& point) const {
    const TRect client = GetClientRect();
    if (point.x < client.left || point.x >= client.right || point.y < 0) return -1;
    int y = 0;
    for (int i = m_iTop; i < GetCount(); ++i) {
        const int h = GetItemHeight(i);
        if (point.y >= y && point.y < y + h) return i;
        y += h;
    }
    // Points below the last line hit nothing.
    return -1;
}

void TListBox::ScrollIntoView() {
    if (m_iSelected < 0) return;
    if (m_iSelected < m_iTop) {
        m_iTop = m_iSelected;
        return;
    }
    const int height = GetClientRect().Height();
    // Without a height no line could ever fit, and the loop below would push the selection to the
    // top for nothing.
    if (height <= 0) return;
    // Lowest top line from which the selected line is whole (or at the top when taller).
    auto bottomOf = [this](int top) {
        int y = 0;
        for (int i = top; i <= m_iSelected; ++i)
            y += GetItemHeight(i);
        return y;
    };
    while (m_iTop < m_iSelected && bottomOf(m_iTop) > height)
        ++m_iTop;
}

void TListBox::MeasureItem(MEASUREITEMSTRUCT& measure) { measure.itemHeight = kPlainLineHeight; }

void TListBox::DrawItem(DRAWITEMSTRUCT& draw) {
    TDC* dc = TDC::FromHDC(draw.hDC);
    // The id is unsigned, so an id of -1, meaning no item, shows up only after the cast.
    if (!dc || static_cast<int>(draw.itemID) < 0) return;
    const TRect r(draw.rcItem.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom);
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    dc->FillRect(r, TBrush(selected ? TColor::Black : TColor::White));
    dc->SetTextColor(selected ? TColor::White : TColor::Black);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(r.left + 2, r.top + 1, m_Lines[draw.itemID].text);
}

void TListBox::SetupWindow() { TWindow::SetupWindow(); }

void TListBox::Paint(TDC& dc, bool, TRect&) {
    const TRect client = GetClientRect();
    int y = 0;
    // Stops at the first line starting below the window; the last one drawn may be cut off.
    for (int i = m_iTop; i < GetCount() && y < client.bottom; ++i) {
        const int h = GetItemHeight(i);
        const bool selected = i == m_iSelected;
        DRAWITEMSTRUCT draw{ODT_LISTBOX,    static_cast<UINT>(Attr.Id),      static_cast<UINT>(i),
                            ODA_DRAWENTIRE, selected ? ODS_SELECTED : 0u,    GetHandle(),
                            dc.GetHDC(),    RECT{0, y, client.right, y + h}, 0};
        DrawItem(draw);
        y += h;
    }
    // The lines paint their own background, so only the strip under the last one is left to fill.
    if (y < client.bottom) dc.FillRect(TRect(0, y, client.right, client.bottom), TBrush(GetBkgndColor()));
}

bool TListBox::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnKeyDown<&TListBox::EvKeyDown>(),
        OnLButtonDown<&TListBox::EvLButtonDown>(),
    };
    return SearchTable(table, info) || TWindow::Find(info);
}

void TListBox::EvKeyDown(UINT key, UINT, UINT) {
    if (GetCount() == 0) return;
    int next = m_iSelected;
    if (key == VK_UP)
        next = m_iSelected <= 0 ? 0 : m_iSelected - 1;
    else if (key == VK_DOWN)
        next = m_iSelected < 0 ? 0 : std::min(GetCount() - 1, m_iSelected + 1);
    else if (key == VK_HOME)
        next = 0;
    else if (key == VK_END)
        next = GetCount() - 1;
    if (next != m_iSelected) SetSelIndex(next);
}

void TListBox::EvLButtonDown(UINT, const TPoint&) { SetFocus(); }
