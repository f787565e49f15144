/*
 * Keeps a list of selectable lines under a title and a text, draws it by hand, and turns key
 * presses into one bit of a mask. Lines are appended and addressed by index; selecting one moves
 * the first visible line and swaps the help text, and painting reads that same state. The mask
 * decides both what the key bar shows and which keys end a wait. A modal run disables the owner,
 * waits for a key and hides the dialog, while a modeless one returns at once. Lines can be added
 * before the window exists, since repaints are requested only when it has a handle.
 */
#include "forms/dlgtele.h"

#include "forms/globaldata.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstdlib>

namespace {
int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

// Bar positions of the keys, by bit (bit 0 is Validate, which is Enter).
constexpr int kPositions[12] = {-1, 0, 7, 2, 3, 5, 4, 1, 8, 9, 10, 11};

// A number as the technician writes it: an optional sign, digits, at most one separator.
bool IsNumber(const std::string& text) {
    // Skips one leading sign. A digit is still required, so "-" and "." fail, while "5." and
    // "-0,5" pass; a second separator, as in "1.5,2", fails.
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digit = false, separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    return digit;
}
} // namespace

int CDlgTele::KeyPosition(unsigned key) {
    for (int bit = 0; bit < 12; ++bit)
        if (key == (1u << bit)) return kPositions[bit];
    return -1;
}

unsigned CDlgTele::KeyOfCode(int code) {
    if (code == T2K_KEY_ENTER) return KEY_VALIDATE;
    // Starts at bit 1 because bit 0 has position -1, which would make the code just below F1 count
    // as Validate. For F3, code 114 is VK_F1 + 2; position 2 belongs to bit 3, so the answer is
    // 0x0008.
    for (int bit = 1; bit < 12; ++bit)
        if (code == static_cast<int>(VK_F1) + kPositions[bit]) return 1u << bit;
    return 0;
}

CDlgTele::CDlgTele(bool, TWindow* parent)
    : TT2KWindow(parent ? parent : ZORVANE_GlobalExternalData::gObj()->getMainWindow(), "", "") {}

CDlgTele::~CDlgTele() = default;

void CDlgTele::ShowScrollbar(bool horizontal, bool vertical) {
    m_bScrollH = horizontal;
    m_bScrollV = vertical;
}

unsigned CDlgTele::ExecuteDialog(bool modal) {
    if (!modal) {
        if (!GetHandle()) Create();
        ShowWindow(SW_SHOW);
        UpdateWindow();
        return 0;
    }
    // Taken before the wait, because a message handled during it may destroy the dialog; the flag
    // then tells whether members may still be touched.
    auto life = LifeToken();
    if (!GetHandle() && !Create()) return 0;
    HWND owner = GetParentH();
    // Remembered so that an owner already disabled, for instance by an outer modal box, is not
    // enabled too early on the way out.
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    const unsigned key = WaitKey();
    // The owner may have been destroyed during the wait, hence IsWindow. It is enabled before the
    // dialog is hidden, so that Windows can give activation back to it.
    if (ownerWasEnabled && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    if (*life) CloseDialog();
    return key;
}

// Hides without destroying: the lines, the selection and the handle remain, and ExecuteDialog or
// WaitKey can show the same window again.
void CDlgTele::CloseDialog() {
    if (GetHandle()) ShowWindow(SW_HIDE);
}

void CDlgTele::SetTitleText(const std::string& title, bool repaint) {
    m_sTitle = title;
    SetTitles(title, "");
    if (repaint && GetHandle()) Invalidate();
}

void CDlgTele::SetText(const std::string& text) {
    m_sText = text;
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

int CDlgTele::AddLine(Kind kind, const std::string& label, const std::string& value, const std::string& help) {
    CItem item;
    item.m_eKind = kind;
    item.m_sLabel = label;
    item.m_sValue = value;
    item.m_sHelp = help;
    m_Items.push_back(item);
    if (GetHandle()) InvalidateRect(getClientArea(), true);
    return static_cast<int>(m_Items.size()) - 1;
}

int CDlgTele::AddSetDoubleLabel(int, const std::string& label, const std::string& second, int, int, unsigned, int, int,
                                int, int, int, const std::string&, TColor, TColor, TColor, TColor, TColor, bool) {
    return AddLine(LINE_DOUBLE_LABEL, label, second, "");
}

int CDlgTele::AddMenuLine(const std::string& label, const std::string& comment) {
    return AddLine(LINE_MENU, label, comment, "");
}

int CDlgTele::AddStdMenuLine(const std::string& label, const std::string& comment) {
    return AddLine(LINE_STD_MENU, label, comment, "");
}

int CDlgTele::AddLabelButton(const std::string& label, const std::string& button) {
    return AddLine(LINE_BUTTON, label, button, "");
}

int CDlgTele::AddListLine(const std::string& label, const std::string& value, const std::string& help) {
    return AddLine(LINE_LIST, label, value, help);
}

bool CDlgTele::SetButtonTextAt(int index, const std::string& text) {
    CItem* item = GetItemAt(index);
    if (!item || item->m_eKind != LINE_BUTTON) return false;
    item->m_sValue = text;
    if (GetHandle()) InvalidateRect(getClientArea(), true);
    return true;
}

bool CDlgTele::InvertSignValueAtLine(int index) {
    CItem* item = GetItemAt(index);
    if (!item || !IsNumber(item->m_sValue)) return false;
    std::string& value = item->m_sValue;
    // IsNumber has refused an empty value, so the first character can be read. "-20" becomes "20"
    // here.
    if (value[0] == '-' || value[0] == '+') {
        value.erase(0, 1);
    } else if (value.find_first_not_of("0.,") != std::string::npos) {
        // Reached only with a digit other than zero: "0,50" becomes "-0,50", while "0,00" stays
        // unsigned.
        value.insert(value.begin(), '-');
    }
    if (GetHandle()) InvalidateRect(getClientArea(), true);
    return true;
}

// The pointer goes into the vector, so adding a line may invalidate it; keep the index rather than
// the pointer across additions.
CDlgTele::CItem* CDlgTele::GetItemAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_Items.size())) return nullptr;
    return &m_Items[static_cast<size_t>(index)];
}

int CDlgTele::VisibleRows() const {
    if (!GetHandle()) return 1;
    TRect area = getClientArea();
    // Four margins, because painting leaves two above and two below. With 200 pixels left, 200 /
    // 30 gives 6 whole rows; the answer never drops below 1, even without a window to measure.
    int height = area.Height() - 4 * Size(11) - m_iTextHeight;
    return std::max(1, height / kRowHeight);
}

void CDlgTele::SetSelIndex(int index, bool repaint) {
    // An index outside the list clears the selection (-1). ShowLineHelp relies on this range check
    // when it indexes m_Items.
    m_iSelected = index >= 0 && index < static_cast<int>(m_Items.size()) ? index : -1;
    ShowLineHelp(); // the help zone takes its room first
    if (m_iSelected >= 0) {
        const int rows = VisibleRows();
        if (m_iSelected < m_iFirstVisible) m_iFirstVisible = m_iSelected;
        if (m_iSelected >= m_iFirstVisible + rows) m_iFirstVisible = m_iSelected - rows + 1;
    }
    if (repaint && GetHandle()) Invalidate();
}

void CDlgTele::SetHelpText(const std::string& help) {
    m_sHelp = help;
    ShowLineHelp();
}

void CDlgTele::ShowLineHelp() {
    const CItem* item = m_iSelected >= 0 ? &m_Items[static_cast<size_t>(m_iSelected)] : nullptr;
    // The base class is named explicitly, since this class's own SetHelpText calls ShowLineHelp
    // and would recurse without end. A selected line without help falls back to the dialog's
    // general help.
    TT2KWindow::SetHelpText(item && !item->m_sHelp.empty() ? item->m_sHelp : m_sHelp);
}

void CDlgTele::FlecheHauteDownEvent(int) {
    if (m_Items.empty()) return;
    SetSelIndex(m_iSelected > 0 ? m_iSelected - 1 : 0, true);
}

void CDlgTele::FlecheBasseDownEvent(int) {
    if (m_Items.empty()) return;
    SetSelIndex(std::min(m_iSelected + 1, GetItemCount() - 1), true);
}

void CDlgTele::SetKeyMask(unsigned mask) {
    m_uKeyMask = mask & KEY_ALL;
    ApplyKeys();
}

void CDlgTele::ShowKeyMask(unsigned mask, bool show) { SetKeyMask(show ? (m_uKeyMask | mask) : (m_uKeyMask & ~mask)); }

void CDlgTele::SetKeyLabel(unsigned key, const std::string& label) {
    const int position = KeyPosition(key);
    // Refuses Validate and masks of several keys, whose position of -1 cannot index the labels. A
    // label given to a key outside the mask is kept and appears once the key is shown.
    if (position < 0) return;
    m_sKeyLabels[position] = label;
    ApplyKeys();
}

void CDlgTele::ApplyKeys() {
    // The bar is rebuilt from nothing, because the steps below add the function keys of the mask
    // but do not take away those that left it.
    resetKeys();
    affichageValid((m_uKeyMask & KEY_VALIDATE) ? 1 : 0);
    if (m_uKeyMask & KEY_RETURN) affichagePrev(1);
    if (m_uKeyMask & KEY_PRINT) affichagePrint(1);
    for (int bit = 1; bit < 12; ++bit) {
        const unsigned key = 1u << bit;
        // Return and Print already have the library's own look; passing them through here would
        // overwrite it with a label that may be empty.
        if (key == KEY_RETURN || key == KEY_PRINT || !(m_uKeyMask & key)) continue;
        const int position = kPositions[bit];
        setFTextKey(position, m_sKeyLabels[position], 1);
    }
    // A label given to Return or Print replaces the library's.
    for (unsigned key : {static_cast<unsigned>(KEY_RETURN), static_cast<unsigned>(KEY_PRINT)}) {
        const int position = KeyPosition(key);
        if ((m_uKeyMask & key) && !m_sKeyLabels[position].empty()) setFTextKey(position, m_sKeyLabels[position], 1);
    }
    refreshKeys();
}

unsigned CDlgTele::WaitKey() {
    auto life = LifeToken();
    if (!GetHandle() && !Create()) return 0;
    if (!IsWindowVisible()) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
    SetFocus();
    getKey(); // a key pressed before the wait does not count
    rt::win::WaitFor how;
    how.label = "coding dialog";
    // The mask is read at each key, so a change made by a handler during the wait takes effect at
    // once. With an empty mask, no key ends the wait.
    const int code = TT2KWindow::WaitKey([this](int k) { return (KeyOfCode(k) & m_uKeyMask) != 0; }, std::move(how));
    // The life flag is tested before m_uKeyMask is read, as the dialog may be gone by now.
    return *life ? KeyOfCode(code) & m_uKeyMask : 0;
}

void CDlgTele::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    const int margin = Size(11);
    TRect text = area.InflatedBy(-2 * margin, -2 * margin);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::Black);
    if (!m_sText.empty()) {
        dc.SelectObject(FontManager::GetNormal(0));
        TRect r = text;
        // DT_CALCRECT measures without drawing and alters its rectangle, so it works on a copy and
        // leaves the full area for the real drawing.
        const int h = dc.DrawText(m_sText, -1, r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        dc.DrawText(m_sText, -1, text, DT_WORDBREAK | DT_NOPREFIX);
        text.top += h + margin;
        if (m_iTextHeight != h + margin) {
            // The text's height is known once drawn: keep the selected line in view below it.
            m_iTextHeight = h + margin;
            if (m_iSelected >= 0 && m_iSelected >= m_iFirstVisible + VisibleRows()) {
                m_iFirstVisible = m_iSelected - VisibleRows() + 1;
                // Asks for a second pass with the corrected position. The height then matches the
                // stored one, so this branch is skipped and the repainting does not loop.
                InvalidateRect(getClientArea(), true);
            }
        }
    }
    const bool scroll = m_bScrollV && static_cast<int>(m_Items.size()) > VisibleRows();
    const int scrollWidth = scroll ? 12 : 0;
    const int half = (text.Width() - scrollWidth) / 2;
    const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
    // Kept because text.top moves down with each row drawn, and the scroll track must start at the
    // first one.
    const int listTop = text.top;
    for (size_t i = static_cast<size_t>(m_iFirstVisible); i < m_Items.size(); ++i) {
        // Stops before a row that would be cut off, but draws the first one whatever the room, in
        // line with the minimum of VisibleRows.
        if (text.top + kRowHeight > text.bottom && i > static_cast<size_t>(m_iFirstVisible)) break;
        const CItem& item = m_Items[i];
        TRect row(text.left, text.top, text.right - scrollWidth, text.top + kRowHeight);
        if (static_cast<int>(i) == m_iSelected) {
            dc.FillRect(row, TBrush(TColor::White));
            dc.FrameRect(row, TBrush(TColor::Gray));
        }
        dc.SetTextColor(TColor::Black);
        dc.SelectObject(FontManager::GetNormal(item.m_eKind == LINE_STD_MENU ? 1 : 0));
        dc.DrawText(item.m_sLabel, -1, TRect(row.left + 4, row.top, row.left + half, row.bottom), line);
        TRect second(row.left + half, row.top, row.right, row.bottom);
        if (item.m_eKind == LINE_BUTTON) {
            TRect button = second.InflatedBy(-4, -3);
            dc.FillRect(button, TBrush(TColor::LtGray));
            dc.FrameRect(button, TBrush(TColor::Gray));
            dc.SelectObject(FontManager::GetNormal(0));
            dc.DrawText(item.m_sValue, -1, button, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CENTER);
        } else {
            dc.SelectObject(FontManager::GetNormal(1));
            dc.DrawText(item.m_sValue, -1, second, line);
        }
        text.top += kRowHeight;
    }
    if (scroll) {
        TRect track(text.right - scrollWidth + 2, listTop, text.right, text.bottom);
        dc.FillRect(track, TBrush(TColor::LtGray));
        const int count = static_cast<int>(m_Items.size());
        const int rows = VisibleRows();
        const int thumbTop = listTop + track.Height() * m_iFirstVisible / count;
        const int thumbHeight = std::max(8, track.Height() * rows / count);
        dc.FillRect(TRect(track.left, thumbTop, track.right, std::min<int>(track.bottom, thumbTop + thumbHeight)),
                    TBrush(TColor::Gray));
    }
    dc.RestoreFont();
}
