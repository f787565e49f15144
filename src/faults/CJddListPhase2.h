#pragma once
// The list of the phase-2 fault-journal window: one row per visible event, with a framed icon
// for its kind (appearance or disappearance) and its text beside it (the first line, then the
// rest); cursor marks on both sides of the selected row. Rows are translated into event
// indexes, and mouse clicks become the arrow and Enter keys of the parent window, so that the
// keyboard handling of the window serves the mouse too.
#include "framework/color.h"
#include "framework/listbox.h"

#include <cstdint>
#include <string>
#include <vector>

class CListBoxLeftCursorLoader;
class CListBoxRightCursorLoader;
class TFont;

class CJddListPhase2 : public TListBox {
public:
    // The texts, kinds and visibility flags are the caller's and must outlive the list; each
    // holds `count` elements.
    CJddListPhase2(TWindow* parent, int id, int x, int y, int w, int h, const std::string* listeDef,
                   const int32_t* apparition, const int32_t* visible, int count, TModule* module = nullptr);
    ~CJddListPhase2() override;

    // The event shown on a row; -1 for no such row.
    virtual int GetTranslateSelIndex();
    virtual int TranslateIndex(int row);

    // A new font for a row's state (the caller deletes it); `textColour` gets the text colour.
    TFont* CalcFont(int selected, TColor& textColour);

    void SetupWindow() override;
    void MeasureItem(MEASUREITEMSTRUCT& measure) override;
    void DrawItem(DRAWITEMSTRUCT& draw) override;
    bool Find(TEventInfo& info) override;
    void EvSetFocus(HWND lostFocus);
    void EvLButtonDown(UINT modKeys, const TPoint& point);
    // A click acts on its release: on another row it moves the choice there. One that does nothing
    // (outside the rows, on the row already chosen) is said in the debug trace, save the release
    // of a double-click, which acted on its press.
    void EvLButtonUp(UINT modKeys, const TPoint& point);
    void EvLButtonDblClk(UINT modKeys, const TPoint& point);

    // The number of rows that have an event (0: the list has no table).
    int GetNbCorrespondances() const { return static_cast<int>(m_iCorrespondance.size()); }

private:
    // The first line of an event's text and the rest (the whole text twice without a newline).
    void Decouper(int row, std::string& premiere, std::string& reste);
    // Draws row `row` in `rect` of `dc`.
    void DessinerLigne(TDC& dc, const TRect& rect, int row, bool selected);

    TColor m_colFondLigneImpaire;
    TColor m_colFondLignePaire;
    TColor m_colFondSelection;
    TColor m_colTexte;
    TColor m_colTexteSelection;
    int m_iMarge;
    int m_iTailleIcone;
    int m_iDecalageTexte = 0;
    CListBoxLeftCursorLoader* m_pCurseurGauche;
    CListBoxRightCursorLoader* m_pCurseurDroit;
    TFont* m_pFont = nullptr;
    const std::string* m_listeDef;
    const int32_t* m_tabApparition;
    int m_nbDefauts;
    const int32_t* m_tabVisible;
    std::vector<int> m_iCorrespondance;
    // The press before the release to come was a double-click that acted.
    bool m_bDoubleClickTook = false;
};
