#pragma once
// The fault list form: the result of one fault reading as an owner-drawn list, one line per
// fault with the ECU family's picture, the family's name and the fault's sentences, a cursor on
// the selected line and the consulted faults greyed. The form keeps its own copy of the reading;
// the list (CLectureDefautsList) is its only child and draws from that copy.
#include "base/Key.h"
#include "forms/t2kwindow.h"
#include "framework/listbox.h"

#include <memory>
#include <string>

class cLectureDefauts;
class CLectureDefautsList;
class CListBoxLeftCursorLoader;
class CListBoxRightCursorLoader;
class CodeDefault;

class CLectureDefautsForm : public TT2KWindow {
public:
    // The list's identifier.
    static constexpr int kListId = 218;

    // `lecture` (copied) and `keys` may be null.
    CLectureDefautsForm(TWindow* parent, const std::string& title, const std::string& subtitle,
                        cLectureDefauts* lecture, SetOfKey* keys);
    ~CLectureDefautsForm() override;

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    // The list paints itself.
    void PaintZonePrincipale(TDC& dc) override;

    // The selected line; -1 while there is no list.
    int GetSelIndex() const;
    // Selects a line of the list; nothing while there is no list.
    void SetSelIndex(int index);
    // The form's copy of the reading (null when none was given).
    cLectureDefauts* GetLectureDefauts() const { return m_pLectureDefauts.get(); }
    CLectureDefautsList* GetList() const { return m_pList; }

protected:
    void ChildRemoved(TWindow* child) override;

private:
    // F6 only for a fault with associated variables; Enter only for a listed fault.
    void ApplyKeyRule();
    CodeDefault* SelectedFault() const;

    CLectureDefautsList* m_pList = nullptr; // a child window: the framework deletes it
    std::unique_ptr<cLectureDefauts> m_pLectureDefauts;
    TRect m_ListArea;
};

class CLectureDefautsList : public TListBox {
public:
    CLectureDefautsList(TWindow* parent, int id, int x, int y, int w, int h, cLectureDefauts* lecture);
    ~CLectureDefautsList() override;

    void SetupWindow() override;
    void MeasureItem(MEASUREITEMSTRUCT& measure) override;
    void DrawItem(DRAWITEMSTRUCT& draw) override;
    // Draws line `index` in `rect` of `dc`.
    void DrawItem(TDC& dc, const TRect& rect, int index, int selected);
    // A new font for a line's state (the caller deletes it); `color` gets the text colour.
    TFont* GetFont(int selected, TColor& color);

    bool Find(TEventInfo& info) override;
    void EvLButtonDown(UINT modKeys, const TPoint& point);
    // A click acts on its release: on another line it moves the choice there. One that does
    // nothing (outside the lines, on the line already chosen) is said in the debug trace, save the
    // release of a double-click, which acted on its press.
    void EvLButtonUp(UINT modKeys, const TPoint& point);
    void EvLButtonDblClk(UINT modKeys, const TPoint& point);
    void EvSetFocus(HWND lostFocus);

private:
    // The family's label, asked once.
    const std::string& FamilyLabel();
    // The rectangle of a line's texts, from `left` to `right`, with the indent.
    TRect TextRect(int left, int top, int right, int bottom) const;

    cLectureDefauts* m_pLectureDefauts;
    TColor m_LineColor;
    TColor m_SelectedLineColor;
    TColor m_TextColor;
    TColor m_SelectedTextColor;
    int m_iMargin;
    int m_iPictureSide;
    int m_iTextIndent;
    CListBoxLeftCursorLoader* m_pLeftCursor;
    CListBoxRightCursorLoader* m_pRightCursor;
    bool m_bFamilyLabelKnown = false;
    std::string m_sFamilyLabel;
    // The press before the release to come was a double-click that acted.
    bool m_bDoubleClickTook = false;
};
