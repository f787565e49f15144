/*
 * Shows an editable form: a list of label and value lines, one entry box laid over the value of
 * the selected line, and a help text that follows the selection. The form holds the field arrays;
 * the list reads them through the form when it paints, and the box edits a copy of one value until
 * ValidationChamp stores it. The box passes keys such as Enter and the arrows to its parent by
 * message. After the selection moves, CreerSaisie and then CreerAide must run, since both work
 * from the current line. TEvFormulaireEx adds line types and a modal Execute.
 */
#include "forms/formulaire.h"

#include "forms/globaldata.h"
#include "forms/print.h"
#include "phrases/phrases.h"
#include "win/key_rule.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

constexpr int kLineHeight = 24;
constexpr int kEditId = 202;
// The width of the bar that shows where a scrolled list lies.
constexpr int kBarWidth = 6;

// The field getters return references, so an index out of range needs a string that outlives the
// call; they share this one.
const std::string kEmpty;

// Tests one character against one mask letter: 'n' takes digits, 'a' letters, 'x' both, and any
// other letter takes everything. Bytes from 0xC0 up pass as letters, which admits accented Latin
// letters whatever the C locale says. The cast to unsigned char is required, because the ctype
// functions are undefined for negative values.
bool Fits(char maskLetter, char c) {
    auto u = static_cast<unsigned char>(c);
    switch (maskLetter) {
    case 'n': return std::isdigit(u) != 0;
    case 'a': return std::isalpha(u) != 0 || u >= 0xC0;
    case 'x': return std::isalnum(u) != 0 || u >= 0xC0;
    default: return true;
    }
}

} // namespace

// --- CValidator ---

CValidator::CValidator(int type, const std::string& mask, const std::string& thesaurus)
    : m_iType(type), m_sMask(mask), m_sThesaurus(thesaurus) {}

// Only type 1 checks anything. A text shorter than the mask is valid, because the check runs while
// the user is still typing: with the mask "nna", "12" passes, "1a" fails at its second place and
// "12ab" is too long.
bool CValidator::IsValid(const std::string& text) const {
    if (m_iType != 1) return true;
    if (text.size() > m_sMask.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!Fits(m_sMask[i], text[i])) return false;
    return true;
}

// --- TEvFormulaireEdit ---

TEvFormulaireEdit::TEvFormulaireEdit(TWindow* parent, int id, const std::string& text, const TRect& rect,
                                     int maxLength, int)
    : TWindow(parent), m_sText(text), m_uCaret(text.size()), m_iMaxLength(maxLength) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    Attr.Id = id;
    Attr.X = rect.left;
    Attr.Y = rect.top;
    Attr.W = rect.Width();
    Attr.H = rect.Height();
}

void TEvFormulaireEdit::SetText(const std::string& text, int maxLength) {
    // The limit is set first, because the other SetText cuts the text to it.
    m_iMaxLength = maxLength;
    SetText(text);
}

void TEvFormulaireEdit::SetText(const std::string& text) {
    // A negative limit means no limit. With a limit of 4, "ABCDE" is kept as "ABCD", and the caret
    // goes behind the last character kept.
    m_sText = m_iMaxLength >= 0 && static_cast<int>(text.size()) > m_iMaxLength
                  ? text.substr(0, static_cast<size_t>(m_iMaxLength))
                  : text;
    m_uCaret = m_sText.size();
    Invalidate(true);
}

int TEvFormulaireEdit::GetText(char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    // One byte is kept for the terminator, and the result does not count it: "ABCDEF" into a
    // buffer of 4 gives "ABC" and 3.
    int n = std::min(static_cast<int>(m_sText.size()), size - 1);
    std::memcpy(buffer, m_sText.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

void TEvFormulaireEdit::SetReadOnly(bool on) {
    m_bReadOnly = on;
    // Before the window exists only the flag is stored; SetupWindow passes it on once there is a
    // handle.
    if (GetHandle()) rt::win::SetTakesTyping(GetHandle(), !on);
    Invalidate(true);
}

void TEvFormulaireEdit::SetupWindow() {
    TWindow::SetupWindow();
    rt::win::SetTakesTyping(GetHandle(), !m_bReadOnly);
}

bool TEvFormulaireEdit::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnChar<&TEvFormulaireEdit::EvChar>(),
        OnKeyDown<&TEvFormulaireEdit::EvKeyDown>(),
        OnKeyUp<&TEvFormulaireEdit::EvKeyUp>(),
        OnMessage<EM_SETREADONLY, &TEvFormulaireEdit::EvSetReadOnly>(),
        OnMessage<rt::win::WM_TYPINGDROPPED, &TEvFormulaireEdit::EvTypingDropped>(),
    };
    return SearchTable(table, info) || TWindow::Find(info);
}

// The form says what the box did not take, in its help zone.
LRESULT TEvFormulaireEdit::EvTypingDropped(WPARAM, LPARAM) {
    if (TWindow* form = GetParentO()) form->SendMessageA(rt::win::WM_TYPINGDROPPED, reinterpret_cast<WPARAM>(GetHandle()), 0);
    return 1;
}

LRESULT TEvFormulaireEdit::EvSetReadOnly(WPARAM on, LPARAM) {
    SetReadOnly(on != 0);
    return 1;
}

// Tells which keys belong to the form rather than the box. Left and right are the box's own while
// it can be edited, since they move the caret; in a read-only box they go to the form.
bool TEvFormulaireEdit::ForForm(UINT key) const {
    if (key >= VK_F1 && key <= VK_F12) return true;
    switch (key) {
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
    case VK_ESCAPE:
    case VK_TAB:
    case VK_PRIOR:
    case VK_NEXT: return true;
    case VK_LEFT:
    case VK_RIGHT: return m_bReadOnly;
    default: return false;
    }
}

void TEvFormulaireEdit::EvKeyDown(UINT key, UINT repeat, UINT flags) {
    if (ForForm(key)) {
        if (TWindow* form = GetParentO())
            form->SendMessageA(WM_KEYDOWN, key, static_cast<LPARAM>(repeat | (static_cast<uint64_t>(flags) << 16)));
        return;
    }
    if (m_bReadOnly) {
        rt::win::SayKeyUnused(GetHandle(), key, "the field is read-only");
        return;
    }
    // The form is told before the text changes. Under a parent that is not a TEvFormulaire the
    // cast gives null and nothing is told.
    if (rt::win::KeyTypes(key))
        if (auto* form = dynamic_cast<TEvFormulaire*>(GetParentO())) form->TypedInField();
    switch (key) {
    case VK_LEFT:
        if (m_uCaret > 0) --m_uCaret;
        break;
    case VK_RIGHT:
        if (m_uCaret < m_sText.size()) ++m_uCaret;
        break;
    case VK_HOME: m_uCaret = 0; break;
    case VK_END: m_uCaret = m_sText.size(); break;
    case VK_DELETE:
        if (m_uCaret < m_sText.size()) m_sText.erase(m_uCaret, 1);
        break;
    // Other keys change nothing here, so they skip the repaint; characters arrive through EvChar.
    default: return;
    }
    Invalidate(true);
}

// Only keys whose press went to the form are passed on, so the form gets matching presses and
// releases. Bits 30 and 31 are set because WM_KEYUP carries them as 1: the key was down and is now
// being released.
void TEvFormulaireEdit::EvKeyUp(UINT key, UINT repeat, UINT flags) {
    if (!ForForm(key)) return;
    if (TWindow* form = GetParentO())
        form->SendMessageA(WM_KEYUP, key,
                           static_cast<LPARAM>(repeat | (static_cast<uint64_t>(flags) << 16) | (3ULL << 30)));
}

void TEvFormulaireEdit::EvChar(UINT key, UINT, UINT) {
    if (m_bReadOnly) return;
    auto c = static_cast<unsigned char>(key);
    if (c == '\b') {
        if (m_uCaret > 0) m_sText.erase(--m_uCaret, 1);
        Invalidate(true);
        return;
    }
    // Control characters also arrive as WM_CHAR, for example 13 for Enter, and must not enter the
    // text.
    if (c < 32 || c == 127) return;
    if (m_iMaxLength >= 0 && static_cast<int>(m_sText.size()) >= m_iMaxLength) {
        rt::win::SayKeyUnused(GetHandle(), key, "the field is full");
        return;
    }
    // The whole resulting text is checked, not just the new character, because an insertion shifts
    // what follows to other mask places. With the mask "na" and the text "1", typing 2 at the
    // front gives "21", which is refused since the 1 now stands at the place of 'a'.
    std::string candidate = m_sText;
    candidate.insert(m_uCaret, 1, static_cast<char>(c));
    if (m_pValidator && !m_pValidator->IsValid(candidate)) {
        rt::win::SayKeyUnused(GetHandle(), key, "the field's mask refuses it");
        return;
    }
    m_sText = candidate;
    ++m_uCaret;
    Invalidate(true);
}

void TEvFormulaireEdit::Paint(TDC& dc, bool, TRect&) {
    TRect r = GetClientRect();
    dc.FillRect(r, TBrush(m_bReadOnly ? Color(4) : TColor::White));
    dc.FrameRect(r, TBrush(Color(17)));
    dc.SelectObject(FontManager::GetNormal(0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(31));
    dc.DrawText(m_sText, -1, r.InflatedBy(-4, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreFont();
}

// --- TEvFormulaireList ---

TEvFormulaireList::TEvFormulaireList(TEvFormulaire* form, int id, const TRect& rect, bool valuesFirst)
    : TWindow(form), m_pForm(form), m_bValuesFirst(valuesFirst) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.Id = id;
    // An empty rectangle asks for the form's own list area.
    TRect r = rect.IsEmpty() && form ? form->GetRectListe() : rect;
    Attr.X = r.left;
    Attr.Y = r.top;
    Attr.W = r.Width();
    Attr.H = r.Height();
    SetBkgndColor(Color(15));
}

// Moves the selection, with the line first pulled into range. A line the form does not offer
// leaves the selection where it was, so callers should read GetCurrent afterwards rather than
// assume the move took place.
void TEvFormulaireList::SetCurrent(int line) {
    int count = m_pForm ? m_pForm->GetNbChamps() : 0;
    if (count <= 0) return;
    line = std::clamp(line, 0, count - 1);
    if (!m_pForm->EstSelectionnable(line)) return;
    m_iCurrent = line;
    Invalidate(true);
}

void TEvFormulaireList::ValidationChamp(int) { Invalidate(true); }

// Before the window is created the planned size stands in for the client area, so the geometry can
// already be asked for.
TRect TEvFormulaireList::ListClient() const { return GetHandle() ? GetClientRect() : TRect(0, 0, Attr.W, Attr.H); }

// Only whole lines count: a height of 100 gives 4 lines of 24. The minimum of 1 keeps the
// scrolling arithmetic meaningful in a very low window.
int TEvFormulaireList::LinesShown() const { return std::max(1, ListClient().Height() / kLineHeight); }

bool TEvFormulaireList::Scrolls() const { return m_pForm && m_pForm->GetNbChamps() > LinesShown(); }

int TEvFormulaireList::GetFirstShown() const {
    const int count = m_pForm ? m_pForm->GetNbChamps() : 0;
    const int shown = LinesShown();
    int first = m_iFirst;
    if (m_iCurrent < first) first = m_iCurrent;
    if (m_iCurrent >= first + shown) first = m_iCurrent - shown + 1;
    // No empty room below the last line while earlier lines are hidden.
    first = std::max(0, std::min(first, count - shown));
    m_iFirst = first;
    return first;
}

TRect TEvFormulaireList::GetRectValeur(int line) const {
    TRect client = ListClient();
    if (Scrolls()) client.right -= kBarWidth;
    int half = client.Width() / 2;
    int top = (line - GetFirstShown()) * kLineHeight;
    TRect r = m_bValuesFirst ? TRect(0, top, half, top + kLineHeight)
                             : TRect(half, top, client.right, top + kLineHeight);
    return r.OffsetBy(Attr.X, Attr.Y);
}

bool TEvFormulaireList::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {OnKeyDown<&TEvFormulaireList::EvKeyDown>()};
    return SearchTable(table, info) || TWindow::Find(info);
}

void TEvFormulaireList::EvKeyDown(UINT key, UINT, UINT) {
    if (key != VK_UP && key != VK_DOWN) return;
    const int step = key == VK_UP ? -1 : 1;
    const int count = m_pForm ? m_pForm->GetNbChamps() : 0;
    // The next line the form offers in that direction; none: the selection stays.
    for (int line = m_iCurrent + step; line >= 0 && line < count; line += step)
        if (m_pForm->EstSelectionnable(line)) {
            SetCurrent(line);
            return;
        }
}

void TEvFormulaireList::Paint(TDC& dc, bool, TRect&) {
    if (!m_pForm) return;
    TRect client = GetClientRect();
    const int count = m_pForm->GetNbChamps();
    const int firstShown = GetFirstShown();
    if (Scrolls()) {
        client.right -= kBarWidth;
        const int height = client.Height();
        TRect bar(client.right, 0, client.right + kBarWidth, height);
        dc.FillRect(bar, TBrush(Color(4)));
        const int thumbTop = height * firstShown / count;
        const int thumbBottom = height * std::min(count, firstShown + LinesShown()) / count;
        const TRect thumb(bar.left + 1, thumbTop, bar.right - 1, std::max(thumbBottom, thumbTop + 4));
        dc.FillRect(thumb, TBrush(Color(17)));
    }
    int half = client.Width() / 2;
    dc.SetBkMode(TRANSPARENT);
    // The loop also draws a last line that only partly fits, although LinesShown does not count
    // it.
    for (int i = firstShown; i < count && (i - firstShown) * kLineHeight < client.Height(); ++i) {
        int top = (i - firstShown) * kLineHeight;
        TRect line(0, top, client.right, top + kLineHeight);
        if (i == m_iCurrent) dc.FillRect(line, TBrush(Color(16)));
        TRect first(4, top, half - 4, top + kLineHeight);
        TRect second(half + 4, top, client.right - 4, top + kLineHeight);
        dc.SelectObject(FontManager::GetNormal(i == m_iCurrent));
        dc.SetTextColor(Color(17));
        dc.DrawText(m_pForm->GetLibelleAffiche(i), -1, m_bValuesFirst ? second : first,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SetTextColor(Color(31));
        dc.DrawText(m_pForm->GetValeur(i), -1, m_bValuesFirst ? first : second,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.RestoreFont();
}

// --- TEvFormulaireListSimple ---

void TEvFormulaireListSimple::InsertString(int line) {
    if (line <= m_iCurrent && m_pForm && m_iCurrent + 1 < m_pForm->GetNbChamps()) ++m_iCurrent;
    Invalidate(true);
}

// Follows a removal the form has already made. A line removed above the selection moves it up by
// one; if the selection then lies past the end, it falls back to the last line, or to 0 in an
// empty list.
void TEvFormulaireListSimple::DeleteString(int line) {
    if (line < m_iCurrent) --m_iCurrent;
    const int count = m_pForm ? m_pForm->GetNbChamps() : 0;
    if (m_iCurrent >= count) m_iCurrent = std::max(0, count - 1);
    Invalidate(true);
}

// --- TEvFormulaire ---

TEvFormulaire::TEvFormulaire(TWindow* parent, const std::string& caption, const std::string& title,
                             const std::string& subtitle, int flag)
    : TT2KWindow(parent, title, subtitle), m_sNomFormulaire(caption), m_iFlag(flag) {}

TEvFormulaire::~TEvFormulaire() = default;

// Appends a field and returns its index, or -1 once kMaxChamps fields exist. The field starts as
// unmodified.
int TEvFormulaire::AddChamp(const std::string& label, const std::string& help, const std::string& value,
                            const std::string& mask) {
    if (m_nb_champs >= kMaxChamps) return -1;
    int i = m_nb_champs++;
    m_noms_champs[i] = label;
    m_aides_champs[i] = help;
    m_valeurs_champs[i] = value;
    m_masques_champs[i] = mask;
    m_champs_modifies[i] = 0;
    return i;
}

const std::string& TEvFormulaire::GetLibelle(int line) const {
    return line >= 0 && line < m_nb_champs ? m_noms_champs[line] : kEmpty;
}

const std::string& TEvFormulaire::GetValeur(int line) const {
    return line >= 0 && line < m_nb_champs ? m_valeurs_champs[line] : kEmpty;
}

const std::string& TEvFormulaire::GetAide(int line) const {
    return line >= 0 && line < m_nb_champs ? m_aides_champs[line] : kEmpty;
}

const std::string& TEvFormulaire::GetMasque(int line) const {
    return line >= 0 && line < m_nb_champs ? m_masques_champs[line] : kEmpty;
}

// A label that starts with @P or @T and has something after it is treated as phrase codes and
// expanded; other labels are shown as they are.
std::string TEvFormulaire::GetLibelleAffiche(int line) const {
    const std::string& label = GetLibelle(line);
    if (label.size() > 2 && label[0] == '@' && (label[1] == 'P' || label[1] == 'T'))
        return CSentenceExpander::Expand(label);
    return label;
}

void TEvFormulaire::SetEntete(const std::string& text) {
    m_sEntete = text;
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

bool TEvFormulaire::EstSelectionnable(int line) const { return line >= 0 && line < m_nb_champs; }

int TEvFormulaire::GetLigneCourante() const { return m_pListe ? m_pListe->GetCurrent() : 0; }

// Leaves room above the list for the heading line, then keeps the margin on all sides. It depends
// on the client area, which changes with the help text, so it is worked out anew at each call.
TRect TEvFormulaire::GetRectListe() const {
    TRect area = getClientArea();
    int margin = Size(11);
    return TRect(area.left + margin, area.top + kLineHeight + margin, area.right - margin, area.bottom - margin);
}

TRect TEvFormulaire::GetRectSaisie() const {
    // With a list the box covers the value of the selected line; without one it takes the right
    // half of the first line.
    if (m_pListe) return m_pListe->GetRectValeur(GetLigneCourante());
    TRect list = GetRectListe();
    return TRect(list.left + list.Width() / 2, list.top, list.right, list.top + kLineHeight);
}

void TEvFormulaire::InitChamps() {}

// Stores the text of the entry box in the field and returns 1 only if it differs from the stored
// value. A line out of range or a missing entry box returns 0 and changes nothing.
int TEvFormulaire::ValidationChamp(int line) {
    if (line < 0 || line >= m_nb_champs || !m_pSaisie) return 0;
    std::string text = m_pSaisie->GetText();
    int changed = text != m_valeurs_champs[line] ? 1 : 0;
    if (changed) m_valeurs_champs[line] = text;
    m_champs_modifies[line] = 1;
    m_iChoixCourant = -1;
    if (m_pListe) m_pListe->ValidationChamp(line);
    return changed;
}

// Accepts the current values by clearing the modified marks; the values themselves stay as they
// are.
void TEvFormulaire::SauvegarderChamps() {
    for (int i = 0; i < m_nb_champs; ++i) m_champs_modifies[i] = 0;
    m_bModifie = 0;
}

// Puts the entry box over the current line and loads that line's value. One box serves all lines:
// it is created on first use, then refilled and moved. Text that ValidationChamp has not stored is
// replaced here.
void TEvFormulaire::CreerSaisie() {
    int line = GetLigneCourante();
    if (line < 0 || line >= m_nb_champs) return;
    std::string value = m_valeurs_champs[line];
    // Leading blanks are dropped: "  12" becomes "12", and a value of blanks only becomes empty.
    // find_first_not_of gives npos in that case, hence the separate branch.
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    m_sSaisie = value;
    const std::string& mask = m_masques_champs[line];
    int maxLength = static_cast<int>(mask.size());
    TRect where = GetRectSaisie();
    if (!m_pSaisie) {
        m_pSaisie = new TEvFormulaireEdit(this, kEditId, value, where, maxLength, 1);
        if (GetHandle()) m_pSaisie->Create();
    } else {
        m_pSaisie->SetText(value, maxLength);
        m_pSaisie->MoveWindow(where, true);
    }
    // A mask containing '|' or '*' cannot be checked place by place, so it gets a validator of
    // type 0, which accepts everything.
    bool free = mask.empty() || mask.find('|') != std::string::npos || mask.find('*') != std::string::npos;
    m_pSaisie->setValidator(free ? new CValidator(0, "", "THESAU") : new CValidator(1, mask, "THESAU"));
    if (m_pSaisie->GetHandle()) {
        m_pSaisie->ShowWindow(SW_SHOWNA);
        // Focus is taken only on a visible form; otherwise EvSetFocus hands it to the box when the
        // form receives it later.
        if (IsWindowVisible()) m_pSaisie->SetFocus();
    }
}

void TEvFormulaire::PrintFormulaire() {
    // Prints the stored field values, so text still in the entry box and not yet validated does
    // not appear.
    CSetPrintElement set(&FontManager::GetPrinterNormal());
    set.SetHeader(CPrintElement(make_date_time(), nullptr, 2));
    set.Add(m_sNomFormulaire, &FontManager::GetPrinterBig());
    // Each line under its label as the form shows it.
    for (int i = 0; i < m_nb_champs; ++i)
        set.Add(GetLibelleAffiche(i) + " : " + m_valeurs_champs[i], nullptr);
    Print(this, set, GetTitle(), GetSubtitle());
}

void TEvFormulaire::CreerAide() {
    int line = GetLigneCourante();
    // The text is set before the list area is read below, because the help zone's size affects
    // that area.
    SetHelpText(line >= 0 && line < m_nb_champs ? m_aides_champs[line] : "");
    // The help zone takes the room its text needs: the list ends above it.
    if (m_pListe && m_pListe->GetHandle()) {
        TRect list = GetRectListe();
        // The list is moved only when its height changes, which spares a repaint at each step. It
        // must move before the entry box, whose rectangle is worked out from the list.
        if (m_pListe->GetWindowRect().Height() != list.Height()) {
            m_pListe->MoveWindow(list, true);
            // The lines shown may have moved under the entry box.
            if (m_pSaisie && m_pSaisie->GetHandle()) m_pSaisie->MoveWindow(GetRectSaisie(), true);
        }
    }
}

void TEvFormulaire::CreerAide(TDC& dc) {
    CreerAide();
    PaintHelpZone(dc, GetHelpText(), 0);
}

std::string TEvFormulaire::TypingFieldName(HWND field) const {
    const int line = GetLigneCourante();
    if (m_pSaisie && field == m_pSaisie->GetHandle() && line >= 0 && line < m_nb_champs) {
        // The name comes from the label as displayed: "VIN : " gives "VIN". A label made up only
        // of colons and blanks falls through to the base class.
        std::string label = GetLibelleAffiche(line);
        // The label as a name, without the colon or blanks that end it on the list.
        while (!label.empty() && (label.back() == ':' || label.back() == ' '))
            label.pop_back();
        if (!label.empty()) return label;
    }
    return TT2KWindow::TypingFieldName(field);
}

void TEvFormulaire::TypedInField() { EndSaidLine(); }

bool TEvFormulaire::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {OnSetFocus<&TEvFormulaire::EvSetFocus>()};
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void TEvFormulaire::EvSetFocus(HWND) {
    // Passes the keyboard on to the entry box. While the box is hidden the form keeps it.
    if (m_pSaisie && m_pSaisie->GetHandle() && m_pSaisie->IsWindowVisible()) m_pSaisie->SetFocus();
}

void TEvFormulaire::FlecheHauteDownEvent(int) {
    if (!m_pListe || GetLigneCourante() == 0) return;
    m_pListe->SetCurrent(GetLigneCourante() - 1);
    CreerSaisie();
    CreerAide();
}

void TEvFormulaire::FlecheBasseDownEvent(int) {
    if (!m_pListe || GetLigneCourante() >= m_nb_champs - 1) return;
    m_pListe->SetCurrent(GetLigneCourante() + 1);
    CreerSaisie();
    CreerAide();
}

void TEvFormulaire::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    dc.SelectObject(FontManager::GetNormal(1));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    int margin = Size(11);
    TRect heading(area.left + margin, area.top + margin / 2, area.right - margin,
                  area.top + kLineHeight + margin / 2);
    dc.DrawText(m_sEntete.empty() ? m_sNomFormulaire : m_sEntete, -1, heading,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreFont();
}

// --- TEvFormulaireTitre ---

TEvFormulaireTitre::TEvFormulaireTitre(TWindow* parent, const std::string& caption, const std::string& title,
                                       const std::string& subtitle)
    : TEvFormulaire(parent, caption, title, subtitle, 0) {}

// --- TEvFormulaireEx ---

TEvFormulaireEx::TEvFormulaireEx(TWindow* parent, const std::string& caption, const std::string& title,
                                 const std::string& subtitle, int flag)
    : TEvFormulaire(parent, caption, title, subtitle, flag) {}

// Builds a label from a phrase code, followed by the given character; a character of 0 adds
// nothing.
std::string TEvFormulaireEx::BuildLabel(long phrase, char character) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCode(phrase);
    if (character) expander.concatFreeText(std::string(1, character));
    return expander.getText();
}

int TEvFormulaireEx::AddChamp(const std::string& label, const std::string& help, const std::string& value,
                              const std::string& mask, int type) {
    const int line = TEvFormulaire::AddChamp(label, help, value, mask);
    // The type is recorded only for an accepted field, since the -1 of a full form must not be
    // used as an index.
    if (line >= 0) m_types_champs[line] = type;
    return line;
}

int TEvFormulaireEx::GetType(int line) const {
    return line >= 0 && line < m_nb_champs ? m_types_champs[line] : eParamEdit;
}

bool TEvFormulaireEx::EstSelectionnable(int line) const {
    // The base test comes first because it checks the range before the type array is read.
    return TEvFormulaire::EstSelectionnable(line) && m_types_champs[line] != eParamTitre;
}

// Only entry lines must be filled; headings and tick lines never hold the form back.
int TEvFormulaireEx::isChampsObligatoireRenseigne() {
    for (int i = 0; i < m_nb_champs; ++i)
        if (m_types_champs[i] == eParamEdit && m_valeurs_champs[i].empty()) return 0;
    return 1;
}

// Decides whether Enter may end the form: the confirmation flag must be set and every entry line
// filled. Agreeing has a side effect, as it clears the modified marks, so it should be asked only
// when the form is really about to end.
int TEvFormulaireEx::isPassageEcranSuivantAutorise(int key) {
    if (key != T2K_KEY_ENTER || !m_bConfirmation || !isChampsObligatoireRenseigne()) return 0;
    SauvegarderChamps();
    return 1;
}

void TEvFormulaireEx::SetupWindow() {
    TEvFormulaire::SetupWindow();
    // The fields are rebuilt whenever the window is created, so the count restarts at 0 to keep
    // them from being added twice. InitChamps has to run before the list is set up, since choosing
    // the first line needs the fields.
    m_nb_champs = 0;
    InitChamps();
    const bool droiteAGauche = LEXA_GlobalExternalData::gObj()->getBidi() != 0;
    // In right-to-left languages the values stand on the left and the labels on the right.
    m_pListe = new TEvFormulaireList(this, kListId, GetRectListe(), droiteAGauche);
    m_pListe->Create();
    // The first line can be a heading, which SetCurrent refuses, so the first selectable line is
    // looked for.
    for (int i = 0; i < m_nb_champs; ++i)
        if (EstSelectionnable(i)) {
            m_pListe->SetCurrent(i);
            break;
        }
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 1);
    affichagePrint(1);
    affichageValid(1);
    refreshKeys();
}

// Runs the form modally and returns the key that ended it: F1, F7, or an Enter that
// isPassageEcranSuivantAutorise accepts. If the window cannot be created the result is T2K_NO_KEY.
// At the end the window is destroyed but the object stays with the caller, so its values can still
// be read.
int TEvFormulaireEx::Execute() {
    auto life = LifeToken();
    if (!GetHandle() && (!Create() || !*life)) return T2K_NO_KEY;
    // The entry box and the help text are prepared before the form is shown, so it appears
    // complete.
    CreerSaisie();
    CreerAide();
    ShowWindow(SW_SHOW);
    UpdateWindow();
    rt::win::WaitFor how;
    how.label = "form " + GetClassName();
    const int key = WaitKey(
        [this](int k) {
            return k == static_cast<int>(VK_F1) || k == static_cast<int>(VK_F7) ||
                   (k == T2K_KEY_ENTER && isPassageEcranSuivantAutorise(k));
        },
        std::move(how));
    // Once the form is gone no member may be touched; the key is a local copy and can still be
    // returned.
    if (!*life) return key;
    if (GetHandle()) Destroy(0);
    return key;
}

void TEvFormulaireEx::CreerSaisie() {
    const int line = GetLigneCourante();
    if (line >= 0 && line < m_nb_champs && m_types_champs[line] == eParamEdit) {
        TEvFormulaire::CreerSaisie();
        // A wParam of 0 makes the box editable again, through EvSetReadOnly.
        if (m_pSaisie) m_pSaisie->SendMessageA(EM_SETREADONLY, 0, 0);
        return;
    }
    // Headings and tick lines take no entry: the form keeps the keyboard (the space bar ticks).
    if (m_pSaisie && m_pSaisie->GetHandle()) m_pSaisie->ShowWindow(SW_HIDE);
    if (GetHandle() && IsWindowVisible()) SetFocus();
}

void TEvFormulaireEx::BasculeCoche() {
    const int line = GetLigneCourante();
    if (line < 0 || line >= m_nb_champs || m_types_champs[line] != eParamCoche) return;
    // "x" is the ticked state; any other value, not just an empty one, becomes "x".
    m_valeurs_champs[line] = m_valeurs_champs[line] == "x" ? "" : "x";
    m_champs_modifies[line] = 1;
    if (m_pListe) m_pListe->ValidationChamp(line);
}

bool TEvFormulaireEx::Find(TEventInfo& info) {
    // This table is searched before the base class's, so the space bar reaches EvKeyDownEx first.
    static const TResponseTableEntry table[] = {OnKeyDown<&TEvFormulaireEx::EvKeyDownEx>()};
    return SearchTable(table, info) || TEvFormulaire::Find(info);
}

void TEvFormulaireEx::EvKeyDownEx(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SPACE) {
        const int line = GetLigneCourante();
        if (line >= 0 && line < m_nb_champs && m_types_champs[line] == eParamCoche) {
            BasculeCoche();
            return;
        }
    }
    EvKeyDown(key, repeat, flags);
}

void TEvFormulaireEx::ValidEvent() {
    // Cleared first, so an early return below leaves Enter unable to end the form.
    m_bConfirmation = 0;
    const int line = GetLigneCourante();
    if (line < 0 || line >= m_nb_champs) return;
    const std::string avant = m_valeurs_champs[line];
    const int ok = m_types_champs[line] == eParamEdit ? ValidationChamp(line) : 1;
    if (!ok) return;
    FlecheBasseDownEvent(1);
    if (m_valeurs_champs[line] == avant) m_bConfirmation = 1;
}

void TEvFormulaireEx::ToucheFonctionEvent(int key) {
    if (key == static_cast<int>(VK_F7)) {
        // The form may be deleted while the confirmation is open, so the token is checked before
        // getKey is called on it.
        auto life = LifeToken();
        // Not confirmed: the key is dropped and the form stays.
        if (!confirmGetBack() && *life) getKey();
    } else if (key == static_cast<int>(VK_F8)) {
        PrintFormulaire();
    }
}

// Lets the list choose the line, so that headings are skipped, where the base class steps by
// exactly one. SendMessage returns only after the list has handled the key, so the entry box and
// the help already see the new line.
void TEvFormulaireEx::FlecheHauteDownEvent(int) {
    if (!m_pListe) return;
    m_pListe->SendMessageA(WM_KEYDOWN, VK_UP, 1);
    CreerSaisie();
    CreerAide();
}

void TEvFormulaireEx::FlecheBasseDownEvent(int) {
    if (!m_pListe) return;
    m_pListe->SendMessageA(WM_KEYDOWN, VK_DOWN, 1);
    CreerSaisie();
    CreerAide();
}
