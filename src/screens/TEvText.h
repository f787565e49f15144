#pragma once
// The text zone of the main window: the formatted text of a usual cell, each line in its own
// font and colour, wrapped to the zone's width. A short text is centred; a text taller than the
// zone gets a vertical scroll bar and scrolls by an average line. Everything is drawn off screen
// and copied in one block, so that a repaint does not flicker.
#include "base/FormatSheet.h"
#include "framework/window.h"

#include <memory>

class TEvText : public TWindow {
public:
    TEvText(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    ~TEvText() override;

    // A new text (recalc 1; a sheet without lines is ignored), or the scroll bar computed again
    // for the stored text (recalc 0).
    void SetText(const TFormatSheet& sheet, int recalc);
    const TFormatSheet& GetSheet() const { return m_oSheet; }
    // The printer takes every line in its normal font: the three flags are always 0.
    void GetLineFormat(int& large, int& italic, int& bold, int line) const;

    void Paint(TDC& dc, bool erase, TRect& rect) override;
    bool Find(TEventInfo& info) override;
    bool EvEraseBkgnd(HDC hdc);
    void EvVScroll(UINT code, UINT pos, HWND bar);

    TFormatSheet m_oSheet;
    int m_iLineStep = 1;
    int m_iScrollOffset = 0;
    int m_bScrollable = 0;
    int m_iMargin = 0;
    int m_iDrawState = 0;

private:
    // Font and colour of one line; the font belongs to the caller.
    std::unique_ptr<TFont> MakeLineFont(const TFormat& format, TColor& color) const;
    void DrawLines(TDC& dc, const TFormatSheet& sheet, TRect rect, int measureOnly, uint16_t layout, int& total,
                   int& drawState) const;
    void DrawSingleLine(TDC& dc, const TFormatSheet& sheet, TRect& rect, int measureOnly) const;
    int MeasureLines(TDC& dc, const TFormatSheet& sheet) const;
    LRESULT VScrollMessage(WPARAM wParam, LPARAM lParam);
    TRect InnerRect() const;

    // The off-screen drawing, made at the first paint and again when the zone's size changes.
    std::unique_ptr<TBitmap> m_pOffscreenBitmap;
    std::unique_ptr<TMemoryDC> m_pOffscreen;
};
