#pragma once
// Controls of the screen library: the list of formatted lines, buttons, and the base of its
// dialogs.
#include "framework/frame.h"
#include "framework/window.h"

#include <string>
#include <vector>

// A list of lines, each with its format (bold, italic, large, underline, colour), its options
// (fixed, level of indentation) and possibly several text lines ("\n"); one line is selected.
class TT2KListBox : public TWindow {
public:
    TT2KListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);

    // The format of the next line added.
    void AddItemsFormat(int bold, int italic, int large, int underline, const TColor& color);
    // Adds a line; answers its index.
    int AddString(const std::string& text);
    // The options of the last line added.
    void AddOptions(int fixed, int level);
    bool GetFormat(int index, int& bold, int& italic, int& large, int& underline, TColor& color) const;
    // The text of a line (answers its length, -1 for no such line).
    int GetString(std::string& text, int index) const;
    int GetCount() const { return static_cast<int>(m_Lines.size()); }
    int GetSelIndex() const { return m_iSelected; }
    // Selects a line (-1: none); answers the index, or -1 when there is no such line.
    int SetSelIndex(int index);
    void ClearList();
    // The first line drawn: the selected line is always among those drawn.
    int GetFirstShown() const { return m_iFirst; }

    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    struct Line {
        std::string text;
        int bold = 1;
        int italic = 0;
        int large = 0;
        int underline = 0;
        TColor color;
        int fixed = 0;
        int level = 0;
    };
    std::vector<Line> m_Lines;
    Line m_NextFormat;
    int m_iSelected = -1;
    // Kept as the view last lay: it moves only as far as the selected line needs.
    int m_iFirst = 0;
};

// A push button: a click sends WM_COMMAND with its id to its parent.
class TEvButton : public TWindow {
public:
    TEvButton(TWindow* parent, int id, const std::string& text, int x, int y, int w, int h, bool isDefault = false,
              TModule* module = nullptr);
    void Click();
    bool IsDefault() const { return m_bDefault; }
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    bool Find(TEventInfo& info) override;
    void EvLButtonUp(UINT modKeys, const TPoint& point);

private:
    bool m_bDefault;
};

// The base of the library's dialogs: a dialog on a resource id with the library's colours.
class TEvBaseDial : public TDialog {
public:
    TEvBaseDial(TWindow* parent, int resId, TModule* module = nullptr);
};
