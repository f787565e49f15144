#pragma once
// The framework's list box. Each line holds a string; with LBS_OWNERDRAWVARIABLE the list asks
// MeasureItem for the height of each line when it is added, and DrawItem draws every visible
// line, the window drawing nothing of its own. The selected line is moved by the arrow keys and
// by SetSelIndex, and kept in view; a click only takes the focus, what it selects being the
// owner's business.
#include "framework/window.h"

#include <string>
#include <vector>

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;

constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;

// What MeasureItem fills: the height of line itemID.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    uintptr_t itemData;
};

// What DrawItem draws: line itemID (-1 as UINT for none) in rcItem of hDC.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    uintptr_t itemData;
};

class TListBox : public TWindow {
public:
    TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    ~TListBox() override;

    // Adds a line at the end (kept in order, whatever LBS_SORT says); answers its index.
    int AddString(const std::string& text);
    int GetCount() const { return static_cast<int>(m_Lines.size()); }
    // The text of a line (its length, -1 for no such line).
    int GetString(std::string& text, int index) const;
    void ClearList();
    // -1 when no line is selected.
    int GetSelIndex() const { return m_iSelected; }
    // Selects a line (-1: none) and brings it into view; the index, or -1 for no such line.
    int SetSelIndex(int index);
    int GetTopIndex() const { return m_iTop; }
    int GetItemHeight(int index) const;
    // The rectangle of a line in client coordinates (lines above the top one lie above 0);
    // -1 for no such line.
    int GetItemRect(int index, TRect& rect) const;
    // The line under a client point, -1 when none.
    int ItemFromPoint(const TPoint& point) const;

    // Owner-drawn lists: the height of a line, and its drawing.
    virtual void MeasureItem(MEASUREITEMSTRUCT& measure);
    virtual void DrawItem(DRAWITEMSTRUCT& draw);

    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    bool Find(TEventInfo& info) override;
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvLButtonDown(UINT modKeys, const TPoint& point);

protected:
    bool OwnerDrawn() const { return (Attr.Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

private:
    struct Line {
        std::string text;
        int height = 0;
    };
    int Measure(int index);
    void ScrollIntoView();

    std::vector<Line> m_Lines;
    int m_iSelected = -1;
    int m_iTop = 0;
};
