#pragma once
// The owner-drawn list of ECU families of the global-test screens. It is not a window: it draws
// into the device context that its screen passes to every operation, and the screen forwards
// the arrows, the mouse and its repaints to it. Each line shows one listed family (shown flag
// set, or a hidden family whose faults were read: the technician sees every fault that the prints
// report): the two cursor marks on the highlighted line, the family's framed picture and up to
// three lines of text. Every line is measured once; the list keeps a first visible line and a
// highlighted line and scrolls so that the highlighted line is entirely visible.
#include "framework/color.h"
#include "framework/dc.h"
#include "framework/gdi.h"

#include <vector>

class CListBoxLeftCursorLoader;
class CListBoxRightCursorLoader;
class ResultatTestGlobal;
class SetOfResultatsTestGlobal;

class CGlobalTestList {
public:
    // Builds the line table over the result set (not owned) and paints the whole list.
    CGlobalTestList(TDC& dc, const TRect& zone, SetOfResultatsTestGlobal* results);
    ~CGlobalTestList();
    CGlobalTestList(const CGlobalTestList&) = delete;
    CGlobalTestList& operator=(const CGlobalTestList&) = delete;

    void paintAll(TDC& dc);
    // Draws the visible lines, redrawing those at or after `from` (-1: the whole zone afresh).
    void paintLines(TDC& dc, int from);
    // Moves the highlight to a line (-1: none) and scrolls so that the line is visible.
    void setHighlight(TDC& dc, int line);
    // Highlights the line of a family; removes the highlight when the family is not listed.
    void selectFamily(TDC& dc, int family);
    void selectLast(TDC& dc);
    void moveUp(TDC& dc);
    void moveDown(TDC& dc);
    // Measures the family's line again (its texts changed) and repaints from it. A hidden family
    // that now has faults takes its line, in the order of the results.
    void refreshFamily(TDC& dc, int family);

    // A family has a line: shown, or hidden with faults present.
    static bool IsListed(const ResultatTestGlobal& family);

    // The family of the highlighted line; -1 when no line is highlighted.
    int getHighlightedFamily() const;
    // The on-screen rectangle of a visible line; false for a line that has none.
    bool getLineRect(TDC& dc, int line, TRect& rect);
    // 1 when the measured lines are together taller than the zone.
    int isTallerThanZone() const;

    int getLineCount() const { return m_iLineCount; }
    int getHighlightedLine() const { return m_iHighlighted; }
    int getFirstVisibleLine() const { return m_iFirstVisible; }
    // The line of a family; -1 when the family is not listed.
    int getLineOfFamily(int family) const;
    // The height of a line, -1 while it is not measured.
    int getLineHeight(int line) const;
    const TRect& getZone() const { return m_Zone; }

private:
    ResultatTestGlobal* familyOfLine(int line) const;
    // Gives a family its line when it is listed and has none yet (the highlight stays on its
    // family); true when a line was added.
    bool addLineOf(int family);
    int measureLine(TDC& dc, int line);
    int heightOf(TDC& dc, int line);
    void drawLine(TDC& dc, int line, const TRect& rect);
    // The first visible line that shows `line` whole at the bottom (the line itself when it is
    // taller than the zone).
    int candidateTop(TDC& dc, int line);
    int zoneHeight() const { return m_Zone.bottom - m_Zone.top; }

    TRect m_Zone;
    SetOfResultatsTestGlobal* m_resultats;
    TFont m_NormalFont;
    TFont m_HighlightFont;
    TFont m_ThirdFont;
    TFont m_ThirdHighlightFont;
    TColor m_BackColor;
    TColor m_HighlightColor;
    TColor m_FrameColor;
    int m_iMargin;
    int m_iIconSize;
    int m_iIndent;
    CListBoxLeftCursorLoader* m_pLeftCursor;
    CListBoxRightCursorLoader* m_pRightCursor;
    int m_iLineCount = 0;
    int m_iHighlighted = 0;
    int m_iFirstVisible = 0;
    std::vector<int> m_Heights;
    std::vector<int> m_Families;
};
