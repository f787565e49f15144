/*
 * Lays out, draws and scrolls one line per listed family inside a fixed zone of the caller's
 * device context. m_Families gives the index in the result set for each line, in ascending order,
 * and m_Heights runs parallel to it. Painting starts at m_iFirstVisible and takes heights from
 * heightOf, which measures a line on first need and then reuses the cached value; after a family's
 * texts change, refreshFamily must be called to measure again. setHighlight and refreshFamily ask
 * candidateTop whether to scroll, then repaint either the whole zone or only from one line on.
 */
#include "faults/CGlobalTestList.h"

#include "cards/TestGlobal.h"
#include "forms/cursors.h"
#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace {

CGDIDataServer* DataServer() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0 ? 1 : 0; }
uint16_t TextLayout() { return LEXA_GlobalExternalData::gObj()->getFormatTexte(); }

// The column of the second and third text lines: the first, indented from the reading side.
TRect Indented(TRect column, int indent) {
    // With an indent of 20, a column from 100 to 400 becomes 100 to 380 in right-to-left layout
    // and 120 to 400 otherwise.
    if (RightToLeft())
        column.right -= indent;
    else
        column.left += indent;
    return column;
}

int Measure(TDC& dc, const std::string& text, const TRect& column) {
    int height = 0;
    int lines = 0;
    DrawTextInRect(dc, text, column, 1, TextLayout(), height, lines, RightToLeft());
    return height;
}

} // namespace

CGlobalTestList::CGlobalTestList(TDC& dc, const TRect& zone, SetOfResultatsTestGlobal* results)
    : m_Zone(zone), m_resultats(results), m_NormalFont(FontManager::GetNormal(0)),
      m_HighlightFont(FontManager::GetNormal(1)), m_ThirdFont(FontManager::GetNormal(0, 0, 0, 0, 0)),
      m_ThirdHighlightFont(FontManager::GetNormal(1, 0, 0, 0, 0)), m_BackColor(DataServer()->getTColor(15)),
      m_HighlightColor(DataServer()->getTColor(16)), m_FrameColor(DataServer()->getTColor(17)),
      m_iMargin(DataServer()->getSize(12)), m_iIconSize(DataServer()->getSize(20)),
      m_iIndent(DataServer()->getSize(21)), m_pLeftCursor(CListBoxLeftCursorLoader::getInstance()),
      m_pRightCursor(CListBoxRightCursorLoader::getInstance()) {
    assert(m_resultats != nullptr && "m_resultats != NULL");
    const int count = m_resultats ? m_resultats->GetItemsInContainer() : 0;
    for (int i = 0; i < count; ++i) {
        const ResultatTestGlobal* family = (*m_resultats)[i];
        if (family && IsListed(*family)) m_Families.push_back(i);
    }
    m_iLineCount = static_cast<int>(m_Families.size());
    // The paintAll that follows fills in every height, because the loop of paintLines measures up
    // to the last line, even beyond the zone.
    m_Heights.assign(static_cast<size_t>(m_iLineCount), -1);
    paintAll(dc);
}

CGlobalTestList::~CGlobalTestList() {
    // Each release answers one getInstance of the constructor; a copied list would release them
    // twice, which is why copying is disabled.
    CListBoxLeftCursorLoader::releaseInstance();
    CListBoxRightCursorLoader::releaseInstance();
}

bool CGlobalTestList::IsListed(const ResultatTestGlobal& family) {
    return family.affiche != 0 || family.defauts.GetItemsInContainer() > 0;
}

bool CGlobalTestList::addLineOf(int family) {
    if (getLineOfFamily(family) != -1 || !m_resultats || family < 0 || family >= m_resultats->GetItemsInContainer())
        return false;
    const ResultatTestGlobal* result = (*m_resultats)[family];
    if (!result || !IsListed(*result)) return false;
    const auto at = std::lower_bound(m_Families.begin(), m_Families.end(), family);
    const int line = static_cast<int>(at - m_Families.begin());
    m_Families.insert(at, family);
    m_Heights.insert(m_Heights.begin() + line, -1);
    ++m_iLineCount;
    if (m_iHighlighted >= line) ++m_iHighlighted;
    // The comparison is strict: a family inserted exactly at the first visible line becomes the
    // top line itself instead of landing above the view.
    if (m_iFirstVisible > line) ++m_iFirstVisible;
    return true;
}

// The line must lie between 0 and m_iLineCount - 1, as it indexes m_Families directly; callers
// check or derive it first.
ResultatTestGlobal* CGlobalTestList::familyOfLine(int line) const {
    assert(m_resultats != nullptr && "m_resultats != NULL");
    ResultatTestGlobal* family = (*m_resultats)[m_Families[static_cast<size_t>(line)]];
    assert(family != nullptr && "res_item != NULL");
    return family;
}

int CGlobalTestList::getLineOfFamily(int family) const {
    for (int line = 0; line < m_iLineCount; ++line)
        if (m_Families[static_cast<size_t>(line)] == family) return line;
    return -1;
}

int CGlobalTestList::getLineHeight(int line) const {
    if (line < 0 || line >= m_iLineCount) return -1;
    return m_Heights[static_cast<size_t>(line)];
}

int CGlobalTestList::measureLine(TDC& dc, int line) {
    const ResultatTestGlobal* family = familyOfLine(line);
    // These edges repeat those of the text column in drawLine, so that the text wraps alike in
    // both. With a margin of 4, a left cursor of 16 and an icon of 32, the column starts at 16 +
    // 12 + 32 + 4 = 64, and drawLine reaches the same 64 from the frame's right edge at 60 plus
    // one margin.
    const TRect column(m_Zone.left + m_pLeftCursor->getWidth() + 3 * m_iMargin + m_iIconSize + 4, 0,
                       m_Zone.right - 2 * m_iMargin - m_pRightCursor->getWidth(), 0x7FFF);
    const TRect indented = Indented(column, m_iIndent);
    // The highlight fonts are used even for a plain line: one cached height then serves both
    // states, and moving the highlight does not shift the lines below.
    dc.SelectObject(m_HighlightFont);
    const int h1 = Measure(dc, family->libelle, column);
    const int h2 = family->zi.empty() ? 0 : Measure(dc, family->zi, indented);
    dc.RestoreFont();
    int h3 = 0;
    if (!family->defaut_local.empty()) {
        dc.SelectObject(m_ThirdHighlightFont);
        h3 = Measure(dc, family->defaut_local, indented);
        dc.RestoreFont();
    }
    // The cursor mark and the framed icon set the least height. With texts of 12 + 12 + 0, a
    // cursor of 20, an icon of 32 and a margin of 4, the line is max(24, 36) + 8 = 44 high.
    const int least = std::max(m_pLeftCursor->getHeight(), m_iIconSize + 4);
    const int height = std::max(h1 + h2 + h3, least) + 2 * m_iMargin;
    m_Heights[static_cast<size_t>(line)] = height;
    return height;
}

int CGlobalTestList::heightOf(TDC& dc, int line) {
    const int height = m_Heights[static_cast<size_t>(line)];
    return height == -1 ? measureLine(dc, line) : height;
}

void CGlobalTestList::paintAll(TDC& dc) { paintLines(dc, -1); }

void CGlobalTestList::paintLines(TDC& dc, int from) {
    if (from == -1) dc.FillRect(m_Zone, TBrush(m_BackColor));
    int y = m_Zone.top;
    // Lines before `from` are not redrawn but are still walked, because their heights give the
    // position of the first line to draw.
    for (int line = std::max(m_iFirstVisible, 0); line < m_iLineCount; ++line) {
        const int height = heightOf(dc, line);
        const TRect rect(m_Zone.left, y, m_Zone.right, std::min(y + height, m_Zone.bottom));
        if (rect.bottom < m_Zone.bottom) {
            if (line >= from) drawLine(dc, line, rect);
            y += height;
        }
    }
    // A partial repaint does not clear the zone first, so remains of earlier lines below the last
    // one drawn are erased here.
    if (y < m_Zone.bottom) dc.FillRect(TRect(m_Zone.left, y, m_Zone.right, m_Zone.bottom), TBrush(m_BackColor));
}

void CGlobalTestList::drawLine(TDC& screen, int line, const TRect& rect) {
    const ResultatTestGlobal* family = familyOfLine(line);
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0) return;
    const bool highlighted = line == m_iHighlighted;
    const bool greyed = family->erreur_zi != 0;
    const int M = m_iMargin;
    const int B = m_iIconSize;
    const int wL = m_pLeftCursor->getWidth();
    const int wR = m_pRightCursor->getWidth();

    // The line is composed in a bitmap with its own origin at 0, 0 and reaches the screen in a
    // single copy, so its intermediate stages do not flicker.
    TMemoryDC dc(screen);
    TBitmap bitmap(screen, w, h);
    dc.SelectObject(bitmap);
    dc.FillRect(TRect(0, 0, w, h), TBrush(highlighted ? m_HighlightColor : m_BackColor));
    if (highlighted) {
        m_pLeftCursor->insertBitmap(dc, M, M);
        m_pRightCursor->insertBitmap(dc, w - M - wR, M);
    }
    const TRect frame(M + wL + M, std::min(M, h), M + wL + M + B + 4, std::min(M + B + 4, h));
    dc.SetBkMode(TRANSPARENT);
    const TFont& font = highlighted ? m_HighlightFont : m_NormalFont;
    dc.SelectObject(font);
    TColor penColor = m_FrameColor;
    TColor textColor = m_FrameColor;
    // An identification error takes precedence over the highlight for the frame and text colours;
    // the background, cursor marks and font still show that the line is highlighted.
    if (greyed) {
        penColor = textColor = TColor::Gray;
    } else if (highlighted) {
        textColor = DataServer()->getTColor(18);
    }
    dc.SelectObject(TPen(penColor, 2, PS_SOLID));
    dc.SetTextColor(textColor);
    dc.Rectangle(frame);
    dc.RestorePen();

    const TRect inside(frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2);
    std::unique_ptr<TBitmap> picture;
    if (!family->image.empty() && rt::FileExists(family->image)) {
        picture = TBitmap::FromFile(family->image);
        if (picture && picture->IsOK()) {
            TMemoryDC pictureDc(screen);
            pictureDc.SelectObject(*picture);
            // The pattern is applied to the picture's own bitmap. This does not carry over to
            // later repaints, since the file is loaded again each time the line is drawn.
            if (greyed) pictureDc.CheckerboardBlt(TRect(0, 0, B, B), PATORINVERSE);
            if (inside.Width() > 0 && inside.Height() > 0)
                dc.BitBlt(inside.left, inside.top, inside.Width(), inside.Height(), pictureDc, 0, 0, SRCCOPY);
            pictureDc.RestoreBitmap();
        }
    } else if (inside.Width() > 0 && inside.Height() > 0) {
        // Filling for a family that names no picture or whose picture file does not exist.
        dc.FillRect(inside, TBrush(TColor::LtGray));
    }

    TRect column(frame.right + M, frame.top, w - M - wR - M, std::min(h - M, h));
    const int rtl = RightToLeft();
    int height = 0;
    int lines = 0;
    DrawTextInRect(dc, family->libelle, column, 0, TextLayout(), height, lines, rtl);
    TRect indented = Indented(column, m_iIndent);
    indented.top += height;
    // Each text starts where the previous one ended, and one with no room left in the column is
    // skipped.
    if (!family->zi.empty() && indented.top < indented.bottom) {
        DrawTextInRect(dc, family->zi, indented, 0, TextLayout(), height, lines, rtl);
        indented.top += height;
    }
    dc.RestoreFont();
    if (!family->defaut_local.empty() && indented.top < indented.bottom) {
        dc.SelectObject(highlighted ? m_ThirdHighlightFont : m_ThirdFont);
        DrawTextInRect(dc, family->defaut_local, indented, 0, TextLayout(), height, lines, rtl);
        dc.RestoreFont();
    }
    screen.BitBlt(rect.left, rect.top, w, h, dc, 0, 0, SRCCOPY);
    dc.RestoreBitmap();
}

int CGlobalTestList::candidateTop(TDC& dc, int line) {
    int sum = 0;
    int candidate = 0;
    for (int k = line; k >= 0; --k) {
        sum += heightOf(dc, k);
        if (sum > zoneHeight()) {
            candidate = k + 1;
            break;
        }
    }
    return std::min(candidate, line);
}

void CGlobalTestList::setHighlight(TDC& dc, int line) {
    const int old = m_iHighlighted;
    if (line == old) return;
    if (line == -1) {
        m_iHighlighted = -1;
        paintLines(dc, old);
        return;
    }
    // A target above the view becomes the first visible line, and since every line moves, the
    // whole zone is repainted.
    if (line < m_iFirstVisible) {
        m_iHighlighted = m_iFirstVisible = line;
        paintAll(dc);
        return;
    }
    if (line < old) {
        // The new value is stored before painting because drawLine compares its line with
        // m_iHighlighted; the old line must be redrawn too, to lose its marks.
        m_iHighlighted = line;
        paintLines(dc, old);
        paintLines(dc, line);
        return;
    }
    const int candidate = candidateTop(dc, line);
    m_iHighlighted = line;
    // Scrolls only forward: a smaller candidate means the view already starts far enough down, and
    // moving it back would shift the lines for nothing.
    if (candidate > m_iFirstVisible) {
        m_iFirstVisible = candidate;
        paintAll(dc);
    } else {
        // Without a previous highlight old is -1, which paintLines would take as an order to clear
        // the zone.
        if (old >= 0) paintLines(dc, old);
        paintLines(dc, line);
    }
}

void CGlobalTestList::selectFamily(TDC& dc, int family) { setHighlight(dc, getLineOfFamily(family)); }

void CGlobalTestList::selectLast(TDC& dc) {
    if (m_iLineCount > 0) setHighlight(dc, m_iLineCount - 1);
}

void CGlobalTestList::moveUp(TDC& dc) {
    if (m_iLineCount > 0 && m_iHighlighted > 0) setHighlight(dc, m_iHighlighted - 1);
}

void CGlobalTestList::moveDown(TDC& dc) {
    if (m_iHighlighted < m_iLineCount - 1) setHighlight(dc, m_iHighlighted + 1);
}

void CGlobalTestList::refreshFamily(TDC& dc, int family) {
    if (addLineOf(family)) {
        // The lines below the new one move down: all are drawn again.
        measureLine(dc, getLineOfFamily(family));
        paintAll(dc);
        return;
    }
    for (int line = 0; line < m_iLineCount; ++line) {
        if (m_Families[static_cast<size_t>(line)] != family) continue;
        measureLine(dc, line);
        // New texts can make the line taller and push it past the bottom of the zone, so the
        // scroll position is checked again. Without a scroll the lines above keep their place and
        // painting starts at this one.
        const int candidate = candidateTop(dc, line);
        if (candidate > m_iFirstVisible) {
            m_iFirstVisible = candidate;
            paintAll(dc);
        } else {
            paintLines(dc, line);
        }
    }
}

int CGlobalTestList::getHighlightedFamily() const {
    // The upper bound also covers an empty list, where the highlight still has its initial value
    // 0.
    if (m_iHighlighted < 0 || m_iHighlighted >= m_iLineCount) return -1;
    return m_Families[static_cast<size_t>(m_iHighlighted)];
}

bool CGlobalTestList::getLineRect(TDC& dc, int line, TRect& rect) {
    if (line < 0 || line >= m_iLineCount || line < m_iFirstVisible) return false;
    int y = m_Zone.top;
    for (int k = m_iFirstVisible; k < m_iLineCount; ++k) {
        const TRect r(m_Zone.left, y, m_Zone.right, std::min(y + heightOf(dc, k), m_Zone.bottom));
        // A line that reaches the zone's bottom is not drawn: it has no rectangle to hit.
        if (r.bottom >= m_Zone.bottom) return false;
        if (k == line) {
            rect = r;
            return true;
        }
        y = r.bottom;
    }
    return false;
}

int CGlobalTestList::isTallerThanZone() const {
    int sum = 0;
    // Heights of -1 belong to lines not measured yet and must not reduce the sum.
    for (int height : m_Heights)
        if (height > 0) sum += height;
    return sum > zoneHeight() ? 1 : 0;
}
