#include "forms/dlgtele.h"

#include "forms/globaldata.h"

namespace {
int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }
} // namespace

CDlgTele::CDlgTele(bool, TWindow* parent)
    : TT2KWindow(parent ? parent : ZORVANE_GlobalExternalData::gObj()->getMainWindow(), "", "") {}

CDlgTele::~CDlgTele() = default;

void CDlgTele::ShowScrollbar(bool horizontal, bool vertical) {
    m_bScrollH = horizontal;
    m_bScrollV = vertical;
}

void CDlgTele::ExecuteDialog(bool) {
    if (!GetHandle()) Create();
    ShowWindow(SW_SHOW);
    UpdateWindow();
}

void CDlgTele::CloseDialog() {
    if (GetHandle()) ShowWindow(SW_HIDE);
}

void CDlgTele::SetTitleText(const std::string& title, bool repaint) {
    m_sTitle = title;
    SetTitles(title, "");
    if (repaint && GetHandle()) Invalidate();
}

int CDlgTele::AddSetDoubleLabel(int, const std::string& label, const std::string& second, int, int, unsigned, int, int,
                                int, int, int, const std::string&, TColor, TColor, TColor, TColor, TColor, bool) {
    CItem item;
    item.m_sLabel = label;
    item.m_sValue = second;
    m_Items.push_back(item);
    return static_cast<int>(m_Items.size()) - 1;
}

CDlgTele::CItem* CDlgTele::GetItemAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_Items.size())) return nullptr;
    return &m_Items[static_cast<size_t>(index)];
}

void CDlgTele::SetSelIndex(int index, bool repaint) {
    m_iSelected = index >= 0 && index < static_cast<int>(m_Items.size()) ? index : -1;
    if (repaint && GetHandle()) Invalidate();
}

void CDlgTele::SetHelpText(const std::string& help) {
    m_sHelp = help;
    TT2KWindow::SetHelpText(help);
}

void CDlgTele::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    const int margin = Size(11);
    TRect text = area.InflatedBy(-2 * margin, -2 * margin);
    dc.SetBkMode(TRANSPARENT);
    const int half = text.Width() / 2;
    const int rowHeight = 30;
    const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        TRect row(text.left, text.top, text.right, text.top + rowHeight);
        if (static_cast<int>(i) == m_iSelected) {
            dc.FillRect(row, TBrush(TColor::White));
            dc.FrameRect(row, TBrush(TColor::Gray));
        }
        dc.SetTextColor(TColor::Black);
        dc.SelectObject(FontManager::GetNormal(0));
        dc.DrawText(m_Items[i].m_sLabel, -1, TRect(row.left + 4, row.top, row.left + half, row.bottom), line);
        dc.SelectObject(FontManager::GetNormal(1));
        dc.DrawText(m_Items[i].m_sValue, -1, TRect(row.left + half, row.top, row.right, row.bottom), line);
        text.top += rowHeight;
    }
    dc.RestoreFont();
}
