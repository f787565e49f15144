/*
 * Lays out a sheet of formatted lines in a child window, by measuring first and drawing afterwards
 * with the same routine. SetText stores the sheet, measures it and derives the scroll range, the
 * line step and the offset; EvVScroll turns a bar position into a new offset and asks for a
 * repaint; Paint measures again and places the text from that offset or in the middle. The stored
 * sheet, offset and step are the state these three share. Measuring depends on the client width,
 * which the scroll bar narrows, so the bar must be up before SetText measures.
 */
#include "screens/TEvText.h"

#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"

namespace {
CGDIDataServer* Data() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
// The phrase library's text-layout setting: no layout is used here.
constexpr uint16_t kLayout = 0;
} // namespace

TEvText::TEvText(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, nullptr, module) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    // The window is created hidden, so its owner has to show it.
    Attr.Style = (WS_CHILD | WS_VSCROLL) & ~WS_VISIBLE;
    SetBkgndColor(Data()->getTColor(3));
    m_iMargin = Data()->getSize(11);
}

// Members are destroyed in reverse order of declaration, so the memory DC goes before the bitmap
// that is selected in it.
TEvText::~TEvText() = default;

bool TEvText::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnPaint<&TWindow::EvPaint>(),
        OnEraseBkgnd<&TEvText::EvEraseBkgnd>(),
        OnMessage<WM_VSCROLL, &TEvText::VScrollMessage>(),
    };
    // The table is searched first; a message it does not hold goes on to the base window.
    return SearchTable(table, info) || TWindow::Find(info);
}

bool TEvText::EvEraseBkgnd(HDC hdc) {
    TWindow::EvEraseBkgnd(hdc);
    // Reports the background as erased whatever the base handler returned; Paint fills the whole
    // client area itself.
    return true;
}

LRESULT TEvText::VScrollMessage(WPARAM wParam, LPARAM lParam) {
    // The low word of wParam is the scroll code and the high word the thumb position.
    EvVScroll(rt::response::LoWord(wParam), rt::response::HiWord(wParam), reinterpret_cast<HWND>(lParam));
    return 0;
}

void TEvText::GetLineFormat(int& large, int& italic, int& bold, int) const {
    large = 0;
    italic = 0;
    bold = 0;
}

TRect TEvText::InnerRect() const {
    TRect r = GetClientRect();
    // The client rectangle leaves out a visible scroll bar, so the result changes when the bar
    // comes or goes. With a margin of 10, a 400 by 200 client gives 10, 10, 390, 190.
    return TRect(r.left + m_iMargin, r.top + m_iMargin, r.right - m_iMargin, r.bottom - m_iMargin);
}

std::unique_ptr<TFont> TEvText::MakeLineFont(const TFormat& format, TColor& color) const {
    auto font =
        std::make_unique<TFont>(FontManager::GetNormal(0, format.large, format.italic, format.bold, format.underline));
    // A colour value of 0 counts as not set and takes the default, so black cannot be asked for
    // through the format.
    color = format.colour.GetValue() != 0 ? format.colour : Data()->getTColor(30);
    return font;
}

// Adds each line's height to total without clearing it first, so the caller starts it at 0. The
// rectangle is a copy, whose top moves down line by line.
void TEvText::DrawLines(TDC& dc, const TFormatSheet& sheet, TRect rect, int measureOnly, uint16_t layout, int& total,
                        int& drawState) const {
    if (sheet.IsEmpty()) return;
    int rtl = LEXA_GlobalExternalData::gObj()->getBidi();
    for (int i = 0; i < sheet.Lines.GetItemsInContainer(); ++i) {
        TColor color;
        std::unique_ptr<TFont> font = MakeLineFont(sheet.GetFormat(i), color);
        dc.SetTextColor(color);
        dc.SelectObject(*font);
        dc.SetBkMode(TRANSPARENT);
        drawState = 0;
        int height = 0;
        DrawTextInRect(dc, *sheet.Lines[i], rect, measureOnly, layout, height, drawState, rtl);
        total += height;
        rect.top += height;
        // The font must leave the DC before the unique_ptr deletes it at the end of this turn.
        dc.RestoreFont();
    }
}

// Averages the unwrapped heights, rounded down: 16, 20 and 21 give 57 / 3 = 19.
int TEvText::MeasureLines(TDC& dc, const TFormatSheet& sheet) const {
    int count = sheet.Lines.GetItemsInContainer();
    if (count == 0) return 0;
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) {
        TColor color;
        std::unique_ptr<TFont> font = MakeLineFont(sheet.GetFormat(i), color);
        dc.SelectObject(*font);
        sum += static_cast<unsigned>(dc.GetTextExtent(*sheet.Lines[i]).cy);
        dc.RestoreFont();
    }
    return static_cast<int>(sum / static_cast<unsigned>(count));
}

void TEvText::DrawSingleLine(TDC& dc, const TFormatSheet& sheet, TRect& rect, int measureOnly) const {
    if (sheet.IsEmpty()) return;
    TColor color;
    std::unique_ptr<TFont> font = MakeLineFont(sheet.GetFormat(0), color);
    dc.SetTextColor(color);
    dc.SelectObject(*font);
    dc.SetBkMode(TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;
    if (measureOnly == 1) {
        TRect measured = rect;
        dc.DrawText(*sheet.Lines[0], -1, measured, format | DT_CALCRECT);
        // Only the height comes from the measurement; the full width is kept so that DT_CENTER
        // still centres in the zone.
        rect = TRect(rect.left, rect.top, rect.right, rect.top + measured.Height());
    } else {
        dc.DrawText(*sheet.Lines[0], -1, rect, format | DT_VCENTER);
    }
    dc.RestoreFont();
}

void TEvText::SetText(const TFormatSheet& sheet, int recalc) {
    if (recalc == 1 && sheet.IsEmpty()) return;
    ::SetScrollRange(GetHandle(), SB_VERT, 1, 5, FALSE);
    TRect rect = InnerRect();
    if (recalc == 1) {
        // Only recalc 1 replaces the stored sheet; with recalc 0 the argument is not used.
        m_iDrawState = 0;
        m_oSheet = sheet;
    }
    int total = 0;
    int average = 0;
    if (!m_oSheet.IsEmpty() && !m_oSheet.Lines[0]->empty()) {
        TClientDC dc(GetHandle());
        DrawLines(dc, m_oSheet, rect, 1, kLayout, total, m_iDrawState);
        average = MeasureLines(dc, m_oSheet);
    }
    // With total 500, height 300 and step 20, the last position is 200 / 20 + 3 = 13, an offset of
    // 240, which is past the 200 hidden pixels even when the division drops a remainder.
    if (total > rect.Height()) {
        m_bScrollable = 1;
        // At least 1, because the range is divided by it.
        m_iLineStep = average > 0 ? average : 1;
        if (recalc == 1) {
            // The second pass works on the stored sheet and sets the final range; with recalc 0 it
            // cannot recurse again.
            SetText(TFormatSheet(), 0);
        } else {
            ::SetScrollRange(GetHandle(), SB_VERT, 1, (total - rect.Height()) / m_iLineStep + 3, FALSE);
            ::SetScrollPos(GetHandle(), SB_VERT, 1, FALSE);
            m_iScrollOffset = 0;
        }
    } else {
        // Equal limits in the range below hide the bar.
        m_bScrollable = 0;
        ::SetScrollRange(GetHandle(), SB_VERT, 0, 0, TRUE);
        m_iScrollOffset = 0;
        m_iLineStep = 1;
        if (recalc == 1) SetText(TFormatSheet(), 0);
    }
    if (recalc == 1) Invalidate(true);
}

void TEvText::Paint(TDC& dc, bool, TRect&) {
    TRect rect = InnerRect();
    TRect client = GetClientRect();
    if (!m_pOffscreen || !m_pOffscreenBitmap || m_pOffscreenBitmap->Width() != client.Width() ||
        m_pOffscreenBitmap->Height() != client.Height()) {
        // The old DC goes first, since a bitmap still selected in a DC cannot be deleted.
        m_pOffscreen.reset();
        m_pOffscreenBitmap = std::make_unique<TBitmap>(dc, client.Width(), client.Height());
        m_pOffscreen = std::make_unique<TMemoryDC>(dc);
        m_pOffscreen->SelectObject(*m_pOffscreenBitmap);
    }
    TDC& off = *m_pOffscreen;
    TBrush background(Data()->getTColor(3));
    off.FillRect(client, background);

    int total = 0;
    DrawLines(off, m_oSheet, rect, 1, kLayout, total, m_iDrawState);
    int average = MeasureLines(off, m_oSheet);
    // Equal when one line fits without wrapping: 20 and 20. Two such lines give 40 against 20 and
    // take the general path.
    bool single = total == average;
    int textHeight = total;
    if (single) {
        TRect measured = rect;
        DrawSingleLine(off, m_oSheet, measured, 1);
        textHeight = measured.Height();
    }

    TRect target;
    if (m_bScrollable == 1) {
        // The offset moves the whole text up, so the lines scrolled past lie above the zone.
        target = TRect(rect.left, rect.top - m_iScrollOffset, rect.right, rect.top - m_iScrollOffset + total);
    } else {
        int top = rect.top + (rect.Height() - textHeight) / 2;
        target = TRect(rect.left, top, rect.right, top + textHeight);
        if (single) {
            // Room is added on both sides, so the vertical centre stays: 100 to 120 becomes 70 to
            // 150, still centred on 110.
            target.top -= 30;
            target.bottom = std::min<int>(target.bottom + 30, rect.bottom);
        }
    }
    if (!m_oSheet.IsEmpty()) {
        off.FillRect(target, background);
        if (single) {
            DrawSingleLine(off, m_oSheet, target, 0);
        } else {
            int drawn = 0;
            DrawLines(off, m_oSheet, target, 0, kLayout, drawn, m_iDrawState);
        }
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), off, 0, 0, SRCCOPY);
}

void TEvText::EvVScroll(UINT code, UINT, HWND) {
    DefaultProcessing();
    HWND h = GetHandle();
    int pos = ::GetScrollPos(h, SB_VERT);
    int minPos = 0;
    int maxPos = 0;
    ::GetScrollRange(h, SB_VERT, &minPos, &maxPos);
    int next = pos;
    if (code == SB_LINEUP && pos > minPos) next = pos - 1;
    if (code == SB_LINEDOWN && pos < maxPos) next = pos + 1;
    // Page and thumb codes end here too, as only the two line codes change the position.
    if (next == pos) return;
    ShowWindow(SW_HIDE);
    ::SetScrollPos(h, SB_VERT, next, TRUE);
    ShowWindow(SW_SHOW);
    // Positions start at 1, so position 1 is offset 0 and position 4 with a step of 20 is offset
    // 60.
    m_iScrollOffset = (next - 1) * m_iLineStep;
    Invalidate(true);
}
