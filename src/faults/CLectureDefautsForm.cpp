/*
 * Puts one fault reading on screen as an owner-drawn list box inside a form, with one row per
 * entry of the result, so that a row number is also an index into the reading. The form owns a
 * copy of the reading and the list borrows a pointer to it. A mouse release on another row becomes
 * arrow keys sent to the form, whose arrow handlers check the bounds, pass the key on to the list
 * and then set the command keys for the fault now selected. Measuring and drawing a row are
 * separate passes that must keep to the same layout.
 */
#include "faults/CLectureDefautsForm.h"

#include "base/DebugPrintf.h"
#include "base/StringTripperParams.h"
#include "cards/cLectureDefauts.h"
#include "faults/KeyBarTable.h"
#include "forms/cursors.h"
#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "win/key_rule.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

CGDIDataServer* DataServer() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }

bool RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0; }

uint16_t TextLayout() { return LEXA_GlobalExternalData::gObj()->getFormatTexte(); }

} // namespace

// --- The form ---

CLectureDefautsForm::CLectureDefautsForm(TWindow* parent, const std::string& title, const std::string& subtitle,
                                         cLectureDefauts* lecture, SetOfKey* keys)
    : TT2KWindow(parent, title, subtitle) {
    // A null reading leaves the member null. The form and the list both test for that before they
    // use it, and the list then stays without rows.
    if (lecture) m_pLectureDefauts = std::make_unique<cLectureDefauts>(*lecture);
    m_ListArea = getClientArea();
    const int dx = DataServer()->getSize(29);
    const int dy = DataServer()->getSize(30);
    // The inset is taken off both sides: with dx 10, an area from 0 to 800 becomes 10 to 790.
    m_ListArea = TRect(m_ListArea.left + dx, m_ListArea.top + dy, m_ListArea.right - dx, m_ListArea.bottom - dy);

    // The first number of an FKey row counts from zero, so 5 is F6. ApplyKeyRule uses the same
    // number to show or hide the key of the associated variables.
    keybar::PutUp(*this, keys,
                  {{Key::_YES, keybar::Shows::FKey, 2, 30},
                   {Key::_NO, keybar::Shows::FKey, 3, 19},
                   {Key::_NEXT, keybar::Shows::FKey, 1, 18},
                   {Key::_PREV, keybar::Shows::Prev},
                   {Key::_VALID, keybar::Shows::Valid},
                   {Key::_RESTART, keybar::Shows::Restart},
                   {Key::_VARIABLE_ASSOCIEE, keybar::Shows::FKey, 5, 29},
                   {Key::_JDD, keybar::Shows::FKey, 4, 9},
                   {Key::_ACCESSCHEMA, keybar::Shows::FKey, 8, 8},
                   {Key::_PRINT, keybar::Shows::FKey, 7, 24}});
    // Set after the table, so that these calls have the last word on the three keys. ApplyKeyRule
    // may turn Enter off again once a fault is selected.
    affichageValid(1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    setFKey(7, 24, 1);
}

// Members are destroyed before the base class gets to delete the child windows, so without this
// explicit delete the list would outlive the reading it points into. If the list is already gone,
// ChildRemoved has cleared the pointer and the delete does nothing.
CLectureDefautsForm::~CLectureDefautsForm() {
    // The list draws from the copy: it goes first.
    delete m_pList;
}

bool CLectureDefautsForm::Find(TEventInfo& info) { return TT2KWindow::Find(info); }

// Forgets the list as soon as it leaves the form, whoever removed it. The destructor then cannot
// delete it twice, and GetSelIndex answers -1 instead of following a dead pointer.
void CLectureDefautsForm::ChildRemoved(TWindow* child) {
    if (child == m_pList) m_pList = nullptr;
    TT2KWindow::ChildRemoved(child);
}

void CLectureDefautsForm::SetupWindow() {
    TT2KWindow::SetupWindow();
    // A second call keeps the list that exists, with its selection.
    if (m_pList) return;
    m_pList = new CLectureDefautsList(this, kListId, m_ListArea.left, m_ListArea.top, m_ListArea.Width(),
                                      m_ListArea.Height(), m_pLectureDefauts.get());
    m_pList->Create();
    m_pList->ShowWindow(SW_SHOW);
    // The first entry flagged as selected wins, and without a flag row 0 is taken: flags 0, 0, 1,
    // 1 give row 2.
    int selected = 0;
    if (m_pLectureDefauts) {
        CalculoFlaws* result = m_pLectureDefauts->GetResultat();
        for (int i = 0; i < result->GetItemsInContainer(); ++i) {
            const CodeDefault* fault = (*result)[i];
            if (fault && fault->GetSelect()) {
                selected = i;
                break;
            }
        }
    }
    m_pList->SetSelIndex(selected);
    ApplyKeyRule();
}

// Rows and entries share their numbering because the list adds a row even for a null entry. The
// result is null without a list or a reading, when nothing is selected, and for a null entry, so
// callers must test it.
CodeDefault* CLectureDefautsForm::SelectedFault() const {
    if (!m_pList || !m_pLectureDefauts) return nullptr;
    const int index = m_pList->GetSelIndex();
    CalculoFlaws* result = m_pLectureDefauts->GetResultat();
    if (index < 0 || index >= result->GetItemsInContainer()) return nullptr;
    return (*result)[index];
}

// Has to run again after each move of the selection, since both keys depend on the fault selected.
// Without one, the keys stay as they were.
void CLectureDefautsForm::ApplyKeyRule() {
    const CodeDefault* fault = SelectedFault();
    if (!fault) return;
    setKeyVisible(5, fault->IsVariablesAssociees() ? 1 : 0);
    affichageValid(fault->IsNonRepertorie() ? 0 : 1);
}

void CLectureDefautsForm::FlecheHauteDownEvent(int) {
    // The test stops at the first row and also covers -1, when no row is selected.
    if (!m_pList || m_pList->GetSelIndex() <= 0) return;
    // SendMessage returns once the list has handled the key, so ApplyKeyRule already reads the new
    // selection. A posted message would leave the keys one row behind.
    m_pList->SendMessageA(WM_KEYDOWN, VK_UP, 0);
    ApplyKeyRule();
    refreshKeys();
}

void CLectureDefautsForm::FlecheBasseDownEvent(int) {
    if (!m_pList || !m_pLectureDefauts) return;
    // With 5 entries, index 4 stops here. An empty reading stops too, as -1 is not below 0 - 1.
    if (m_pList->GetSelIndex() >= m_pLectureDefauts->GetResultat()->GetItemsInContainer() - 1) return;
    m_pList->SendMessageA(WM_KEYDOWN, VK_DOWN, 0);
    ApplyKeyRule();
    refreshKeys();
}

void CLectureDefautsForm::PaintZonePrincipale(TDC&) {}

int CLectureDefautsForm::GetSelIndex() const { return m_pList ? m_pList->GetSelIndex() : -1; }

void CLectureDefautsForm::SetSelIndex(int index) {
    if (m_pList) m_pList->SetSelIndex(index);
}

// --- The list ---

CLectureDefautsList::CLectureDefautsList(TWindow* parent, int id, int x, int y, int w, int h, cLectureDefauts* lecture)
    : TListBox(parent, id, x, y, w, h), m_pLectureDefauts(lecture) {
    CGDIDataServer* server = DataServer();
    m_LineColor = server->getTColor(15);
    m_SelectedLineColor = server->getTColor(16);
    m_TextColor = server->getTColor(17);
    m_SelectedTextColor = server->getTColor(18);
    m_iMargin = server->getSize(12);
    m_iPictureSide = server->getSize(20);
    m_iTextIndent = server->getSize(21);
    // Each getInstance is paired with a releaseInstance in the destructor; keep the two in step.
    m_pLeftCursor = CListBoxLeftCursorLoader::getInstance();
    m_pRightCursor = CListBoxRightCursorLoader::getInstance();
    // LBS_OWNERDRAWVARIABLE gives each row its own height, asked through MeasureItem as the row is
    // added. LBS_NOINTEGRALHEIGHT keeps the size the form gave instead of rounding it to whole
    // rows. The style must be in place before the form calls Create.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT;
    SetBkgndColor(m_LineColor);
}

CLectureDefautsList::~CLectureDefautsList() {
    CListBoxLeftCursorLoader::releaseInstance();
    CListBoxRightCursorLoader::releaseInstance();
}

void CLectureDefautsList::SetupWindow() {
    TListBox::SetupWindow();
    if (!m_pLectureDefauts) return;
    CalculoFlaws* result = m_pLectureDefauts->GetResultat();
    for (int i = 0; i < result->GetItemsInContainer(); ++i) {
        const CodeDefault* fault = (*result)[i];
        if (fault) {
            DebugPrintf("CLectureDefautsList::SetupWindow PCode=%s, CodeMethode=%s, Caracterisation=%s, Libelle=%s, "
                        "Localisation=%d, Statut=%d\n",
                        fault->GetPcode().c_str(), fault->GetCodeMethode().c_str(), fault->GetCaracterisation().c_str(),
                        fault->Getlibelle().c_str(), fault->GetLocalisation(), fault->Getstatut());
        }
        // Outside the null test on purpose: skipping a row for a null entry would shift the later
        // rows against the reading. The texts are looked up by row number when a row is measured
        // or drawn.
        AddString("");
    }
}

// Measuring and drawing both need the label for each row, so it is worked out once and kept. The
// flag, not the text, tells whether it was asked, so an empty answer is not asked for again.
// Without a reading the text is empty and the flag stays down.
const std::string& CLectureDefautsList::FamilyLabel() {
    if (!m_bFamilyLabelKnown && m_pLectureDefauts) {
        std::string raw;
        Calculator_Sentences().Calculator_sentence(m_pLectureDefauts->GetResultat()->GetFamilly(), m_sFamilyLabel, raw,
                                                   ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne());
        m_bFamilyLabelKnown = true;
    }
    return m_sFamilyLabel;
}

// The indent goes on the side where reading starts. With an indent of 10, the span 100 to 400
// becomes 110 to 400 from left to right, and 100 to 390 from right to left.
TRect CLectureDefautsList::TextRect(int left, int top, int right, int bottom) const {
    if (RightToLeft())
        right -= m_iTextIndent;
    else
        left += m_iTextIndent;
    return TRect(left, top, right, bottom);
}

TFont* CLectureDefautsList::GetFont(int selected, TColor& color) {
    color = selected ? m_SelectedTextColor : m_TextColor;
    return new TFont(FontManager::GetNormal(selected));
}

void CLectureDefautsList::MeasureItem(MEASUREITEMSTRUCT& measure) {
    // The least height holds the taller of the cursor and the framed picture, with a margin above
    // and below: cursor 20, picture 32 and margin 4 give max(20, 36) + 8 = 44. It is stored first,
    // so that the early returns below still leave a usable height.
    const int minimum = std::max(m_pLeftCursor->getHeight(), m_iPictureSide + 4) + 2 * m_iMargin;
    measure.itemHeight = static_cast<UINT>(minimum);
    if (!m_pLectureDefauts) return;
    CalculoFlaws* result = m_pLectureDefauts->GetResultat();
    const int index = static_cast<int>(measure.itemID);
    if (index < 0 || index >= result->GetItemsInContainer() || !(*result)[index]) return;
    CodeDefault* fault = (*result)[index];

    // Falls back on the width asked for at creation while the client area has none.
    const int width = GetClientRect().Width() > 0 ? GetClientRect().Width() : Attr.W;
    // Follows the columns of DrawItem; change both together, or texts will wrap differently from
    // what was measured. A scroll bar's width is taken off as well, which leaves room for the
    // extra lines a narrower row would need. The large bottom keeps the height from limiting the
    // text.
    const TRect text =
        TextRect(3 * m_iMargin + m_pLeftCursor->getWidth() + m_iPictureSide, 0,
                 width - GetSystemMetrics(SM_CXVSCROLL) - 2 * m_iMargin - m_pRightCursor->getWidth(), 0x7FFF);
    std::unique_ptr<TDC> dc;
    if (GetHandle())
        dc = std::make_unique<TClientDC>(GetHandle());
    else
        dc = std::make_unique<TMemoryDC>();
    std::unique_ptr<TFont> font(new TFont(FontManager::GetNormal(0)));
    dc->SelectObject(*font);
    dc->SetTextColor(m_TextColor);

    const int rtl = RightToLeft() ? 1 : 0;
    int total = 0;
    int height = 0;
    int lines = 0;
    // Only the height handed back matters here; DrawItem passes 0 where this passes 1.
    DrawTextInRect(*dc, FamilyLabel(), text, 1, TextLayout(), height, lines, rtl);
    total += height;
    if (ListString* sentences = fault->GetSentences()) {
        for (int i = 0; i < sentences->GetItemsInContainer(); ++i) {
            const std::string* line = (*sentences)[i];
            if (!line) continue;
            DrawTextInRect(*dc, *line, text, 1, TextLayout(), height, lines, rtl);
            total += height;
        }
    }
    // The font must leave the device context before the smart pointer deletes it.
    dc->RestoreFont();
    // A label of 18 and two sentences of 16 make 50, or 58 with margins of 4, which beats a
    // minimum of 44. A short text falls back on the minimum.
    measure.itemHeight = static_cast<UINT>(std::max(m_iMargin + total + m_iMargin, minimum));
}

void CLectureDefautsList::DrawItem(DRAWITEMSTRUCT& draw) {
    // Windows sends item -1 for a list box without rows; there is nothing to draw then.
    if (static_cast<int>(draw.itemID) < 0) return;
    TDC* screen = TDC::FromHDC(draw.hDC);
    if (!screen) return;
    const TRect line(draw.rcItem);
    if (line.IsEmpty()) return;
    const bool selected = draw.itemState == ODS_SELECTED;
    // The row is composed in a memory bitmap and copied to the screen in one go, which avoids
    // flicker. Drawing therefore uses coordinates that start at 0, and only the final copy uses
    // the row's place on screen.
    TMemoryDC memory(*screen);
    TBitmap bitmap(*screen, line.Width(), line.Height());
    memory.SelectObject(bitmap);
    const TRect local(0, 0, line.Width(), line.Height());
    memory.FillRect(local, TBrush(selected ? m_SelectedLineColor : m_LineColor));
    DrawItem(memory, local, static_cast<int>(draw.itemID), selected ? 1 : 0);
    screen->BitBlt(line.left, line.top, line.Width(), line.Height(), memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory context, being declared after it, so it has to be
    // deselected first.
    memory.RestoreBitmap();
}

void CLectureDefautsList::DrawItem(TDC& dc, const TRect& rect, int index, int selected) {
    if (!m_pLectureDefauts || index < 0) return;
    CalculoFlaws* result = m_pLectureDefauts->GetResultat();
    if (index >= result->GetItemsInContainer() || !(*result)[index]) return;
    CodeDefault* fault = (*result)[index];
    const bool consulted = fault->GetGrey() == 1;

    // Columns from the left: margin, cursor, margin, frame, margin, text, margin, cursor, margin.
    // With margin 4, cursors 10, picture 32 and a row 400 wide, the frame spans 18 to 54, the text
    // 58 to 382 before its indent, and the right cursor starts at 386. The cursor columns stay
    // reserved on unselected rows, so the text does not shift when the selection moves.
    const int leftWidth = m_pLeftCursor->getWidth();
    const int rightWidth = m_pRightCursor->getWidth();
    const int rightCursorX = rect.right - m_iMargin - rightWidth;
    if (selected) {
        m_pLeftCursor->insertBitmap(dc, rect.left + m_iMargin, rect.top + m_iMargin);
        m_pRightCursor->insertBitmap(dc, rightCursorX, rect.top + m_iMargin);
    }

    // The picture's frame, two pixels wide.
    const int side = m_iPictureSide + 4;
    const TRect frame(rect.left + m_iMargin + leftWidth + m_iMargin, rect.top + m_iMargin,
                      rect.left + m_iMargin + leftWidth + m_iMargin + side, rect.top + m_iMargin + side);
    dc.SelectObject(TPen(consulted ? TColor::Gray : m_TextColor, 2, PS_SOLID));
    dc.MoveTo(frame.left, frame.top);
    dc.LineTo(frame.right - 2, frame.top);
    dc.LineTo(frame.right - 2, frame.bottom - 2);
    dc.LineTo(frame.left, frame.bottom - 2);
    dc.LineTo(frame.left, frame.top);
    dc.RestorePen();

    const TRect inside(frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2);
    const std::string& path = m_pLectureDefauts->GetBmpFamille();
    std::unique_ptr<TBitmap> picture;
    // An empty path, a missing file or an image that fails to load all end in the light grey
    // square below. A loaded picture is stretched to the frame whatever its own size.
    if (!path.empty() && rt::FileExists(path)) picture = TBitmap::FromFile(path);
    if (picture && picture->IsOK()) {
        TMemoryDC pictureDc(dc);
        pictureDc.SelectObject(*picture);
        dc.StretchBlt(inside.left, inside.top, inside.Width(), inside.Height(), pictureDc, 0, 0, picture->Width(),
                      picture->Height(), SRCCOPY);
        pictureDc.RestoreBitmap();
        if (consulted) dc.CheckerboardBlt(inside, PATORINVERSE);
    } else {
        dc.FillRect(inside, TBrush(TColor::LtGray));
    }

    // The family's label, then the fault's sentences below it.
    TRect text = TextRect(frame.right + m_iMargin, frame.top, rightCursorX - m_iMargin, rect.bottom - m_iMargin);
    TColor color;
    std::unique_ptr<TFont> font(GetFont(selected, color));
    // Comes after GetFont, which sets the colour for the state, so a consulted fault keeps its
    // grey text even when selected.
    if (consulted) color = TColor::Gray;
    dc.SelectObject(*font);
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    const int rtl = RightToLeft() ? 1 : 0;
    int height = 0;
    int lines = 0;
    DrawTextInRect(dc, FamilyLabel(), text, 0, TextLayout(), height, lines, rtl);
    text.top += height;
    if (ListString* sentences = fault->GetSentences()) {
        // Each text starts where the previous one ended; the loop stops once the row is full.
        for (int i = 0; i < sentences->GetItemsInContainer() && text.top < text.bottom; ++i) {
            const std::string* sentence = (*sentences)[i];
            if (!sentence) continue;
            DrawTextInRect(dc, *sentence, text, 0, TextLayout(), height, lines, rtl);
            text.top += height;
        }
    }
    dc.RestoreFont();
}

bool CLectureDefautsList::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnLButtonDown<&CLectureDefautsList::EvLButtonDown>(),
        OnLButtonUp<&CLectureDefautsList::EvLButtonUp>(),
        OnLButtonDblClk<&CLectureDefautsList::EvLButtonDblClk>(),
        OnSetFocus<&CLectureDefautsList::EvSetFocus>(),
    };
    return SearchTable(table, info) || TListBox::Find(info);
}

void CLectureDefautsList::EvLButtonDown(UINT modKeys, const TPoint& point) {
    // Clears a mark left by a double-click whose release did not arrive here. The second press of
    // a double-click comes as its own message and does not pass this way.
    m_bDoubleClickTook = false;
    TListBox::EvLButtonDown(modKeys, point);
}

void CLectureDefautsList::EvLButtonUp(UINT, const TPoint& point) {
    DefaultProcessing();
    // Reads and clears the mark in one step, so it covers a single release.
    const bool doubleClickTook = std::exchange(m_bDoubleClickTook, false);
    const int line = ItemFromPoint(point);
    const int selected = GetSelIndex();
    TWindow* form = GetParentO();
    const char* unused = !form              ? "it has no form"
                         : line < 0         ? "clicked outside its lines"
                         : line == selected ? "its line clicked is already the chosen one"
                                            : nullptr;
    if (unused) {
        if (!doubleClickTook) rt::win::SayClickUnused(GetHandle(), point, unused);
        return;
    }
    // With row 2 selected, a click on row 5 sends three Down keys and a click on row 0 sends two
    // Up keys. They go to the form rather than to the list, so the form's bounds and key rule
    // apply to each step.
    const UINT key = line < selected ? VK_UP : VK_DOWN;
    // The form's handlers run inside SendMessage and may destroy this list; the token is checked
    // before each key so that the loop stops in that case.
    auto life = LifeToken();
    for (int i = std::abs(line - selected); i > 0 && *life; --i)
        form->SendMessageA(WM_KEYDOWN, key, 1);
}

void CLectureDefautsList::EvLButtonDblClk(UINT, const TPoint&) {
    TWindow* form = GetParentO();
    if (!form) return;
    // Marked before the key is sent, because the list may no longer exist when SendMessage
    // returns. The parent is asked for again below for the same reason.
    m_bDoubleClickTook = true;
    auto life = LifeToken();
    form->SendMessageA(WM_KEYDOWN, VK_RETURN, 1);
    if (*life && GetParentO()) GetParentO()->SendMessageA(WM_KEYUP, VK_RETURN, 1);
}

// Hands the focus to the form, where the keyboard is handled. It also keeps ODS_FOCUS out of the
// row state, which DrawItem compares for equality with ODS_SELECTED.
void CLectureDefautsList::EvSetFocus(HWND) {
    if (TWindow* form = GetParentO()) form->SetFocus();
}
