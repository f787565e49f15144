/*
 * An owner-drawn list box that shows the entries of a text table whose visible flag is 1.
 * SetupWindow adds the rows and records in m_iCorrespondance which entry each one stands for;
 * measuring and drawing go back to the tables through TranslateIndex. MeasureItem sets a row's
 * height from the two parts that Decouper makes of its text, and DrawItem paints the row off
 * screen with DessinerLigne. Clicks are passed to the parent window as arrow and Enter keys, so
 * mouse and keyboard share the parent's key handling.
 */
#include "faults/CJddListPhase2.h"

#include "forms/cursors.h"
#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "win/key_rule.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

CGDIDataServer* DataServer() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }

bool RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0; }

uint16_t TextLayout() { return LEXA_GlobalExternalData::gObj()->getFormatTexte(); }

// Moves the leading edge of a text rectangle (the right one in right-to-left languages).
TRect Decaler(TRect rect, int decalage) {
    if (RightToLeft())
        rect.right -= decalage;
    else
        rect.left += decalage;
    return rect;
}

} // namespace

// A negative count is taken as 0. The three tables are kept as pointers and read again at setup,
// measuring and drawing, so the caller must keep them alive as long as the list.
CJddListPhase2::CJddListPhase2(TWindow* parent, int id, int x, int y, int w, int h, const std::string* listeDef,
                               const int32_t* apparition, const int32_t* visible, int count, TModule* module)
    : TListBox(parent, id, x, y, w, h, module), m_listeDef(listeDef), m_tabApparition(apparition),
      m_nbDefauts(std::max(count, 0)), m_tabVisible(visible) {
    CGDIDataServer* server = DataServer();
    m_colFondLigneImpaire = server->getTColor(31);
    m_colFondLignePaire = server->getTColor(32);
    m_colFondSelection = server->getTColor(16);
    m_colTexte = server->getTColor(17);
    m_colTexteSelection = server->getTColor(18);
    m_iMarge = server->getSize(12);
    m_iTailleIcone = server->getSize(20);
    m_pCurseurGauche = CListBoxLeftCursorLoader::getInstance();
    m_pCurseurDroit = CListBoxRightCursorLoader::getInstance();
    // Counted only to reserve room; the rows themselves are recorded in SetupWindow.
    int visibles = 0;
    if (m_tabVisible && m_listeDef) {
        for (int j = 0; j < m_nbDefauts; ++j)
            if (m_tabVisible[j] == 1) ++visibles;
    }
    m_iCorrespondance.reserve(static_cast<size_t>(visibles));
    // LBS_SORT is left out on purpose of the mapping: rows must stay in the order they are added
    // for m_iCorrespondance to match. LBS_OWNERDRAWVARIABLE makes Windows ask for the height of
    // each row separately.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT;
    SetBkgndColor(server->getTColor(15));
}

CJddListPhase2::~CJddListPhase2() {
    CListBoxLeftCursorLoader::releaseInstance();
    CListBoxRightCursorLoader::releaseInstance();
}

void CJddListPhase2::SetupWindow() {
    TListBox::SetupWindow();
    if (!m_tabVisible || !m_listeDef) return;
    m_iCorrespondance.clear();
    for (int j = 0; j < m_nbDefauts; ++j) {
        if (m_tabVisible[j] != 1) continue;
        // The mapping comes before AddString, because Windows asks for the height of a
        // variable-height row while it is being added, and MeasureItem already needs to find the
        // row's text then.
        m_iCorrespondance.push_back(j);
        AddString(m_listeDef[j]);
    }
}

// With visible flags 1, 0, 1 there are two rows, and row 1 gives entry 2. A row outside the list,
// including the negative index of an absent selection, gives -1.
int CJddListPhase2::TranslateIndex(int row) {
    if (row < 0 || row >= static_cast<int>(m_iCorrespondance.size())) return -1;
    return m_iCorrespondance[static_cast<size_t>(row)];
}

int CJddListPhase2::GetTranslateSelIndex() { return TranslateIndex(GetSelIndex()); }

// The caller owns the returned font; the matching text colour comes back through the reference.
TFont* CJddListPhase2::CalcFont(int selected, TColor& textColour) {
    textColour = selected ? m_colTexteSelection : m_colTexte;
    return new TFont(FontManager::GetNormal(selected));
}

void CJddListPhase2::Decouper(int row, std::string& premiere, std::string& reste) {
    premiere.clear();
    reste.clear();
    const int event = TranslateIndex(row);
    if (event < 0 || event >= m_nbDefauts) return;
    const std::string& texte = m_listeDef[event];
    // Only the first line break splits the text: "A\nB\nC" gives "A" and "B\nC".
    const size_t nl = texte.find('\n');
    if (nl == std::string::npos) {
        premiere = texte;
        reste = texte;
    } else {
        premiere = texte.substr(0, nl);
        reste = texte.substr(nl + 1);
    }
}

void CJddListPhase2::MeasureItem(MEASUREITEMSTRUCT& measure) {
    const int minimum = 2 * m_iMarge + std::max(m_iTailleIcone + 4, m_pCurseurGauche->getHeight());
    // Set before the row is checked, so that a negative row still leaves with a usable height.
    measure.itemHeight = static_cast<UINT>(minimum);
    const int row = static_cast<int>(measure.itemID);
    if (row < 0) return;
    std::string premiere, reste;
    Decouper(row, premiere, reste);

    // While the client area has no width, the width given at creation serves instead. Taking off a
    // scroll bar measures the text for the narrower row that remains when the bar is shown.
    const int width = (GetClientRect().Width() > 0 ? GetClientRect().Width() : Attr.W) - GetSystemMetrics(SM_CXVSCROLL);
    const TRect texte = Decaler(TRect(m_pCurseurGauche->getWidth() + 3 * m_iMarge + m_iTailleIcone, 0,
                                      width - 2 * m_iMarge - m_pCurseurDroit->getWidth(), 0x7FFF),
                                m_iDecalageTexte);
    // Before the window has a handle there is no client device context, so a memory one is used
    // for measuring.
    std::unique_ptr<TDC> dc;
    if (GetHandle())
        dc = std::make_unique<TClientDC>(GetHandle());
    else
        dc = std::make_unique<TMemoryDC>();
    TColor couleur;
    std::unique_ptr<TFont> font(CalcFont(0, couleur));
    m_pFont = font.get();
    dc->SelectObject(*font);
    const int rtl = RightToLeft() ? 1 : 0;
    int hauteurPremiere = 0, hauteurReste = 0, lignes = 0;
    DrawTextInRect(*dc, premiere, texte, 1, TextLayout(), hauteurPremiere, lignes, rtl);
    TRect dessous = texte;
    dessous.top += hauteurPremiere;
    DrawTextInRect(*dc, reste, dessous, 1, TextLayout(), hauteurReste, lignes, rtl);
    dc->RestoreFont();
    // m_pFont points to a font owned by this call and is cleared before that font is destroyed.
    m_pFont = nullptr;
    // With a margin of 4 and text heights of 16 and 32, the row needs 4 + 16 + 32 + 4 = 56; an
    // icon of 32 and a cursor of 20 set the minimum at 8 + 36 = 44, so 56 is kept.
    measure.itemHeight = static_cast<UINT>(std::max(m_iMarge + hauteurPremiere + hauteurReste + m_iMarge, minimum));
}

void CJddListPhase2::DrawItem(DRAWITEMSTRUCT& draw) {
    const int row = static_cast<int>(draw.itemID);
    if (row < 0) return;
    TDC* screen = TDC::FromHDC(draw.hDC);
    if (!screen) return;
    const TRect ligne(draw.rcItem);
    if (ligne.IsEmpty()) return;
    const bool selected = draw.itemState == ODS_SELECTED;
    TMemoryDC memory(*screen);
    TBitmap bitmap(*screen, ligne.Width(), ligne.Height());
    memory.SelectObject(bitmap);
    const TRect local(0, 0, ligne.Width(), ligne.Height());
    // The stripes follow the row and not the table entry, so they alternate evenly even where
    // hidden entries were skipped.
    const TColor fond = selected ? m_colFondSelection : (row % 2 ? m_colFondLigneImpaire : m_colFondLignePaire);
    memory.FillRect(local, TBrush(fond));
    DessinerLigne(memory, local, row, selected);
    screen->BitBlt(ligne.left, ligne.top, ligne.Width(), ligne.Height(), memory, 0, 0, SRCCOPY);
    memory.RestoreBitmap();
}

void CJddListPhase2::DessinerLigne(TDC& dc, const TRect& rect, int row, bool selected) {
    const int event = TranslateIndex(row);
    if (event < 0 || event >= m_nbDefauts) return;
    const int largeurGauche = m_pCurseurGauche->getWidth();
    const int xCurseurDroit = rect.right - m_iMarge - m_pCurseurDroit->getWidth();
    if (selected) {
        m_pCurseurGauche->insertBitmap(dc, rect.left + m_iMarge, rect.top + m_iMarge);
        m_pCurseurDroit->insertBitmap(dc, xCurseurDroit, rect.top + m_iMarge);
    }

    // The icon's frame, two pixels wide, and the icon of the event's kind inside.
    const int cote = m_iTailleIcone + 4;
    const int x = rect.left + m_iMarge + largeurGauche + m_iMarge;
    const TRect cadre(x, rect.top + m_iMarge, x + cote, rect.top + m_iMarge + cote);
    dc.SelectObject(TPen(m_colTexte, 2, PS_SOLID));
    dc.MoveTo(cadre.left, cadre.top);
    dc.LineTo(cadre.right - 2, cadre.top);
    dc.LineTo(cadre.right - 2, cadre.bottom - 2);
    dc.LineTo(cadre.left, cadre.bottom - 2);
    dc.LineTo(cadre.left, cadre.top);
    // The inside leaves out the 2-pixel border on each side: an icon size of 32 gives a frame of
    // 36 and an inside of 32 again.
    const TRect dedans(cadre.left + 2, cadre.top + 2, cadre.right - 2, cadre.bottom - 2);
    // Without the table, or with a value other than 1, the event gets the jdd_disp.bmp icon.
    const bool apparition = m_tabApparition && m_tabApparition[event] == 1;
    const std::string icone = DataServer()->getSkinPath() + (apparition ? "jdd_app.bmp" : "jdd_disp.bmp");
    std::unique_ptr<TBitmap> image;
    if (rt::FileExists(icone)) image = TBitmap::FromFile(icone);
    if (image && image->IsOK()) {
        TMemoryDC imageDc(dc);
        imageDc.SelectObject(*image);
        dc.BitBlt(dedans.left, dedans.top, dedans.Width(), dedans.Height(), imageDc, 0, 0, SRCCOPY);
        imageDc.RestoreBitmap();
    } else {
        dc.FillRect(dedans, TBrush(TColor::LtGray));
    }

    // The first line of the text, then the rest under it.
    dc.SetBkMode(TRANSPARENT);
    TColor couleur;
    std::unique_ptr<TFont> font(CalcFont(selected ? 1 : 0, couleur));
    m_pFont = font.get();
    dc.SelectObject(*font);
    dc.SetTextColor(couleur);
    std::string premiere, reste;
    Decouper(row, premiere, reste);
    TRect texte = Decaler(TRect(cadre.right + m_iMarge, cadre.top, xCurseurDroit - m_iMarge, rect.bottom - m_iMarge),
                          m_iDecalageTexte);
    const int rtl = RightToLeft() ? 1 : 0;
    int hauteur = 0, lignes = 0;
    DrawTextInRect(dc, premiere, texte, 0, TextLayout(), hauteur, lignes, rtl);
    texte.top += hauteur;
    DrawTextInRect(dc, reste, texte, 0, TextLayout(), hauteur, lignes, rtl);
    dc.RestorePen();
    // The font must leave the device context before `font` deletes it at the end of the function.
    dc.RestoreFont();
    m_pFont = nullptr;
}

bool CJddListPhase2::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnLButtonDown<&CJddListPhase2::EvLButtonDown>(),
        OnLButtonUp<&CJddListPhase2::EvLButtonUp>(),
        OnLButtonDblClk<&CJddListPhase2::EvLButtonDblClk>(),
        OnSetFocus<&CJddListPhase2::EvSetFocus>(),
    };
    // Messages that the list does not handle itself fall through to TListBox.
    return SearchTable(table, info) || TListBox::Find(info);
}

void CJddListPhase2::EvSetFocus(HWND) {
    DefaultProcessing();
    // The focus goes straight back to the parent, so that keys typed after a click still reach it.
    if (TWindow* parent = GetParentO()) parent->SetFocus();
}

void CJddListPhase2::EvLButtonDown(UINT modKeys, const TPoint& point) {
    // A new press drops a flag left over from a double-click whose release did not arrive here.
    m_bDoubleClickTook = false;
    TListBox::EvLButtonDown(modKeys, point);
}

void CJddListPhase2::EvLButtonUp(UINT, const TPoint& point) {
    DefaultProcessing();
    // Windows sends a double-click as press, release, double-click, release. The flag is read and
    // cleared in one step, so the second release is not reported as an unused click, while the
    // next ordinary one can be.
    const bool doubleClickTook = std::exchange(m_bDoubleClickTook, false);
    const int row = ItemFromPoint(point);
    const int selected = GetSelIndex();
    TWindow* parent = GetParentO();
    const char* unused = !parent           ? "it has no window"
                         : row < 0         ? "clicked outside its lines"
                         : row == selected ? "its line clicked is already the chosen one"
                                           : nullptr;
    if (unused) {
        if (!doubleClickTook) rt::win::SayClickUnused(GetHandle(), point, unused);
        return;
    }
    // The parent receives one arrow key per row of distance: from row 2 to row 5 it gets VK_DOWN
    // three times. This relies on the parent moving the selection by one row per key.
    const UINT key = row < selected ? VK_UP : VK_DOWN;
    auto life = LifeToken();
    // The parent's handling of a key may destroy the list, so the token is tested before each
    // further key.
    for (int i = std::abs(row - selected); i > 0 && *life; --i)
        parent->SendMessageA(WM_KEYDOWN, key, 1);
}

void CJddListPhase2::EvLButtonDblClk(UINT, const TPoint&) {
    TWindow* parent = GetParentO();
    if (!parent) return;
    // Set before the key is sent, since afterwards the list may no longer exist and its members
    // must not be touched.
    m_bDoubleClickTook = true;
    auto life = LifeToken();
    parent->SendMessageA(WM_KEYDOWN, VK_RETURN, 1);
    // Enter may close the screen: the release is sent only if the list still lives, and the parent
    // is fetched again instead of reusing the earlier pointer.
    if (*life && GetParentO()) GetParentO()->SendMessageA(WM_KEYUP, VK_RETURN, 1);
}
