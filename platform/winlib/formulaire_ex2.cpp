/*
 * Runs a scrolling list of headings and tick boxes as a modal form. Execute empties the items, has
 * InitChamps build them, creates the window and waits until a function key is stored in m_iEndKey,
 * which it returns after destroying the window. Key events move the current item or tick it, and
 * each such change asks for a repaint that draws the list again from the item arrays. Those arrays
 * run in parallel, one entry per item in each, so they must grow and be emptied together.
 */
#include "winlib/formulaire_ex2.h"

#include "forms/globaldata.h"
#include "runtime/display.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/zone.h"

#include <algorithm>

using winlib::Color;
using winlib::Size;

namespace {

constexpr int kRowHeight = 24;
constexpr int kKeyF5 = 4;
constexpr int kLabelNext = 18;
// The getters return references, so the empty answer for an index out of range needs a string that
// outlives the call.
const std::string kEmpty;

} // namespace

TEvFormulaireEx2::TEvFormulaireEx2(TWindow* parent, const std::string& name, const std::string& title,
                                   const std::string& subtitle, int flag)
    : TEvFormulaire2(parent, title, subtitle), m_sName(name), m_iFlag(flag) {}

TEvFormulaireEx2::~TEvFormulaireEx2() = default;

// The count of ticked boxes is not touched here: an InitChamps that adds items already holding "x"
// has to give their number through SetNbCheckedItem.
int TEvFormulaireEx2::AddItem(const std::string& label, const std::string& help, const std::string& value,
                              const std::string& format, int kind) {
    m_tabLabels.push_back(label);
    m_tabHelps.push_back(help);
    m_tabValues.push_back(value);
    m_tabFormats.push_back(format);
    m_tabKinds.push_back(kind);
    m_NumItems = static_cast<int>(m_tabLabels.size());
    return m_NumItems - 1;
}

namespace {
const std::string& At(const std::vector<std::string>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : kEmpty;
}
} // namespace

const std::string& TEvFormulaireEx2::GetLabel(int item) const { return At(m_tabLabels, item); }
const std::string& TEvFormulaireEx2::GetHelp(int item) const { return At(m_tabHelps, item); }
const std::string& TEvFormulaireEx2::GetValue(int item) const { return At(m_tabValues, item); }
const std::string& TEvFormulaireEx2::GetFormat(int item) const { return At(m_tabFormats, item); }

int TEvFormulaireEx2::GetKind(int item) const {
    return item >= 0 && item < static_cast<int>(m_tabKinds.size()) ? m_tabKinds[static_cast<size_t>(item)] : 0;
}

// Only the stored text changes: neither the count of ticked boxes nor the screen follows by
// itself. An index out of range is ignored.
void TEvFormulaireEx2::SetValue(int item, const std::string& value) {
    if (item >= 0 && item < m_NumItems) m_tabValues[static_cast<size_t>(item)] = value;
}

void TEvFormulaireEx2::SetHelp(int item, const std::string& help) {
    if (item >= 0 && item < m_NumItems) m_tabHelps[static_cast<size_t>(item)] = help;
}

// Each control character becomes its own blank, so "A\r\nB" gives "A", two blanks and "B";
// trimming comes last so that line ends at either end go too.
std::string TEvFormulaireEx2::BuildLabel(const std::string& text) {
    std::string label = text;
    for (char& c : label)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return rt::TrimAll(label);
}

int TEvFormulaireEx2::InitChamps() { return 1; }
int TEvFormulaireEx2::ValidationChamp() { return 0; }
int TEvFormulaireEx2::SauvegarderChamps() { return 1; }
int TEvFormulaireEx2::AutoriserPassage(int) { return 0; }

// Looks at the values themselves, not at the counter, and answers 1 at the first one ticked.
int TEvFormulaireEx2::isChampsObligatoireRenseigne() {
    for (const std::string& v : m_tabValues)
        if (v == kValeurCochee) return 1;
    return 0;
}

// GetKind answers 0 for an index out of range, so the kind test also keeps an empty form from
// indexing the values. With a maximum of 2 and two boxes ticked, a third only beeps, while
// unticking is still possible. The maximum starts at 0: no box can be ticked until
// SetNbMaxCheckedItem raises it.
void TEvFormulaireEx2::ManageToggleSelection() {
    const int item = m_iCurrent;
    if (GetKind(item) != kTypeCase) return;
    std::string& value = m_tabValues[static_cast<size_t>(item)];
    if (value == kValeurCochee) {
        value.clear();
        // The count is set apart from the values and may be lower than the boxes really ticked; it
        // must not fall below 0.
        if (m_iNbChecked > 0) --m_iNbChecked;
    } else if (m_iNbChecked < m_iNbMaxChecked) {
        value = kValeurCochee;
        ++m_iNbChecked;
    } else {
        ::MessageBeep(0xFFFFFFFF);
    }
    Invalidate(false);
}

void TEvFormulaireEx2::SetCurrentItem(int item) {
    if (m_NumItems <= 0) return;
    m_iCurrent = std::clamp(item, 0, m_NumItems - 1);
    ShowCurrent();
}

// Two row heights and a margin are taken off for the heading and the space around it: with a
// height of 300 and a margin of 11, (300 - 48 - 11) / 24 gives 10 rows. At least 1 is answered, so
// the current item always has a row to scroll to.
int TEvFormulaireEx2::VisibleRows() const {
    TRect area = getClientArea();
    return std::max(1, (area.Height() - 2 * kRowHeight - Size(11)) / kRowHeight);
}

// Scrolls no further than needed to bring the current item into view: with 10 rows from item 0,
// moving to item 10 makes item 1 the first visible.
void TEvFormulaireEx2::ShowCurrent() {
    const int rows = VisibleRows();
    if (m_iCurrent < m_iFirstVisible) m_iFirstVisible = m_iCurrent;
    if (m_iCurrent >= m_iFirstVisible + rows) m_iFirstVisible = m_iCurrent - rows + 1;
    SetHelpText(GetHelp(m_iCurrent));
    if (GetHandle()) Invalidate(false);
}

void TEvFormulaireEx2::ClearItems() {
    m_tabLabels.clear();
    m_tabHelps.clear();
    m_tabValues.clear();
    m_tabFormats.clear();
    m_tabKinds.clear();
    m_NumItems = 0;
    // The maximum of ticked boxes is kept; only the count goes back to 0.
    m_iNbChecked = 0;
    m_iCurrent = 0;
    m_iFirstVisible = 0;
}

int TEvFormulaireEx2::Execute() {
    ClearItems();
    InitChamps();
    // The token outlives the form, so it can still be asked after a wait in which the form was
    // destroyed; no member may be touched once it reads false.
    auto life = LifeToken();
    if (!Create() || !*life) return T2K_NO_KEY;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    ::SetFocus(GetHandle());
    SetCurrentItem(0);
    // Cleared before the wait, or a second Execute would end at once on the key of the first.
    m_iEndKey = T2K_NO_KEY;
    {
        // The function keys end the form (ToucheFonctionEvent keeps the key).
        rt::win::WaitFor how;
        how.label = "form " + GetClassName();
        how.window = GetHandle();
        how.alive = life;
        how.done = [this] { return m_iEndKey != T2K_NO_KEY; };
        rt::win::ModalWait(how);
        if (!*life) return T2K_NO_KEY;
    }
    const int key = m_iEndKey;
    if (GetHandle()) Destroy(0);
    return key;
}

void TEvFormulaireEx2::SetupWindow() {
    TEvFormulaire2::SetupWindow();
    resetKeys();
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    setFKey(kKeyF5, kLabelNext, 1);
    // Enter ticks or unticks the line: the key bar says so.
    affichageValid(1);
    setValidLabel(kLabelTick);
    refreshKeys();
}

void TEvFormulaireEx2::ToucheFonctionEvent(int key) {
    if (key == VK_F1 || key == VK_F7) {
        m_iEndKey = key;
    } else if (key == VK_F5 && AutoriserPassage(key)) {
        m_iEndKey = key;
    }
}

void TEvFormulaireEx2::ValidEvent() { ManageToggleSelection(); }

void TEvFormulaireEx2::FlecheHauteDownEvent(int) {
    if (m_iCurrent > 0) SetCurrentItem(m_iCurrent - 1);
}

void TEvFormulaireEx2::FlecheBasseDownEvent(int) {
    if (m_iCurrent < m_NumItems - 1) SetCurrentItem(m_iCurrent + 1);
}

void TEvFormulaireEx2::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    dc.SetBkMode(TRANSPARENT);
    const int margin = Size(11);
    TRect heading(area.left + margin, area.top + margin / 2, area.right - margin, area.top + kRowHeight + margin / 2);
    dc.SelectObject(FontManager::GetNormal(1));
    dc.SetTextColor(Color(30));
    dc.DrawText(m_sFormTitle.empty() ? m_sName : m_sFormTitle, -1, heading,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreFont();
    const int rows = VisibleRows();
    for (int row = 0; row < rows && m_iFirstVisible + row < m_NumItems; ++row) {
        const int i = m_iFirstVisible + row;
        const int top = heading.bottom + margin / 2 + row * kRowHeight;
        TRect line(area.left + margin, top, area.right - margin, top + kRowHeight);
        if (i == m_iCurrent) dc.FillRect(line, TBrush(Color(16)));
        // A heading shows its own value as its mark, a box "[x]" or "[ ]"; a box's label also
        // starts one row height further right, which sets it under its heading.
        const bool entete = GetKind(i) == kTypeEntete;
        dc.SelectObject(FontManager::GetNormal(entete || i == m_iCurrent ? 1 : 0));
        dc.SetTextColor(Color(17));
        const std::string mark = entete ? GetValue(i) : (GetValue(i) == kValeurCochee ? "[x]" : "[ ]");
        TRect markRect(line.left + 4, top, line.left + 4 + 3 * kRowHeight / 2, top + kRowHeight);
        TRect text(markRect.right + (entete ? 0 : kRowHeight), top, line.right - 4, top + kRowHeight);
        dc.DrawText(mark, -1, markRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(GetLabel(i), -1, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.RestoreFont();
    }
}
