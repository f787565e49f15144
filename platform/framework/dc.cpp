/*
 * Turns drawing calls into clipped primitives on a canvas, which is the context's own or that of
 * the selected bitmap. Each operation first works out its clip from the surface, the saved state
 * and an optional extra rectangle, and sets it on the canvas before drawing. Text from TextOut and
 * DrawText ends in DrawLine, which may change the colour so that it reads on what lies below. The
 * window contexts take their size from the client area when built; memory contexts draw nowhere
 * until a bitmap is selected.
 */
#include "framework/dc.h"

#include "framework/contrast.h"

#include "runtime/display.h"
#include "runtime/text.h"
#include "win/winsys.h"

#include <algorithm>

namespace {

rt::CanvasRect ToCanvas(const TRect& r) { return rt::CanvasRect{r.left, r.top, r.right, r.bottom}; }

// The text without its '&' marks ("&&" is one '&').
std::string WithoutPrefixes(const std::string& s) {
    // "A&&B &C" gives "A&B C"; a single '&' at the end is dropped.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Gives at least one line, even for empty text. "a\r\nb" gives two lines and "a\n" gives "a" and
// an empty one; a '\r' alone does not break a line.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> lines(1);
    for (char c : s) {
        if (c == '\r') continue;
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace

// A null canvas is replaced by one that draws nothing, so Canvas() has a valid object to return.
TDC::TDC(std::unique_ptr<rt::Canvas> canvas, int width, int height)
    : m_pCanvas(canvas ? std::move(canvas) : rt::MakeNullCanvas()), m_iWidth(width), m_iHeight(height) {}

TDC::~TDC() = default;

rt::Canvas& TDC::Canvas() const { return m_pBitmap ? m_pBitmap->Canvas() : *m_pCanvas; }

TRect TDC::Bounds() const {
    if (m_pBitmap) return TRect(0, 0, m_pBitmap->Width(), m_pBitmap->Height());
    return TRect(0, 0, m_iWidth, m_iHeight);
}

// Intersections can only shrink the area: neither the state's clip nor the extra one can reach
// outside the surface.
TRect TDC::Clip(const std::optional<TRect>& extraClip) const {
    TRect clip = Bounds();
    if (m_State.clip) clip = clip & *m_State.clip;
    if (extraClip) clip = clip & *extraClip;
    return clip;
}

// Set again before each drawing operation, because the canvas may still hold the clip of the
// previous one, such as the rectangle of a DrawText.
void TDC::Apply(const std::optional<TRect>& extraClip) const {
    rt::CanvasRect c = ToCanvas(Clip(extraClip));
    Canvas().SetClip(&c);
}

TColor TDC::SetTextColor(const TColor& color) {
    TColor old = m_State.text;
    m_State.text = color;
    return old;
}

TColor TDC::SetBkColor(const TColor& color) {
    TColor old = m_State.background;
    m_State.background = color;
    return old;
}

int TDC::SetBkMode(int mode) {
    int old = m_State.bkMode;
    m_State.bkMode = mode;
    return old;
}

void TDC::SelectObject(const TFont& font) { m_State.font = font; }
void TDC::SelectObject(const TPen& pen) { m_State.pen = pen; }
void TDC::SelectObject(const TBrush& brush) { m_State.brush = brush; }
// Only the address is kept, so the bitmap must outlive its selection. A bitmap that is not OK puts
// drawing back on the context's own canvas.
void TDC::SelectObject(const TBitmap& bitmap) { m_pBitmap = bitmap.IsOK() ? &bitmap : nullptr; }
void TDC::RestoreFont() { m_State.font = TFont(); }
void TDC::RestorePen() { m_State.pen = TPen(); }
void TDC::RestoreBrush() { m_State.brush = TBrush(); }
void TDC::RestoreBitmap() { m_pBitmap = nullptr; }

void TDC::RestoreObjects() {
    RestoreFont();
    RestorePen();
    RestoreBrush();
    RestoreBitmap();
}

// The result is the new depth, counted from 1, and is the number RestoreDC accepts. The selected
// bitmap is not part of the saved state.
int TDC::SaveDC() {
    m_Saved.push_back(m_State);
    return static_cast<int>(m_Saved.size());
}

bool TDC::RestoreDC(int saved) {
    if (m_Saved.empty()) return false;
    // With three states saved, -1 picks index 2 and 1 picks index 0. A value of 0 wraps to a huge
    // index, which the next test rejects.
    size_t keep = saved < 0 ? m_Saved.size() - 1 : static_cast<size_t>(saved - 1);
    if (keep >= m_Saved.size()) return false;
    m_State = m_Saved[keep];
    // The restored state and those saved after it are dropped, so each can be restored only once.
    m_Saved.resize(keep);
    return true;
}

int TDC::IntersectClipRect(const TRect& rect) {
    TRect r = rect;
    r.Normalize();
    // The clip can only get smaller here; to widen it again, save the state before and restore it
    // afterwards.
    m_State.clip = m_State.clip ? (*m_State.clip & r) : r;
    return m_State.clip->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int TDC::GetClipBox(TRect& rect) const {
    rect = Bounds();
    if (m_State.clip) rect = rect & *m_State.clip;
    return rect.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

bool TDC::FillRect(const TRect& rect, const TBrush& brush) {
    TRect r = rect;
    r.Normalize();
    Apply();
    Canvas().FillRect(ToCanvas(r), brush.GetColor());
    return true;
}

bool TDC::FrameRect(const TRect& rect, const TBrush& brush) {
    Apply();
    rt::Canvas& c = Canvas();
    COLORREF color = brush.GetColor();
    // Right and bottom lie just outside the rectangle, hence the -1: for (0, 0, 10, 5) the sides
    // run along x = 0 and 9, y = 0 and 4.
    c.Line(rect.left, rect.top, rect.right - 1, rect.top, color, 1);
    c.Line(rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1, color, 1);
    c.Line(rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1, color, 1);
    c.Line(rect.left, rect.top, rect.left, rect.bottom - 1, color, 1);
    return true;
}

bool TDC::Rectangle(const TRect& rect) {
    // Filled first, because the fill covers the whole rectangle and would paint over the outline.
    FillRect(rect, m_State.brush);
    if (m_State.pen.GetStyle() != PS_NULL) FrameRect(rect, TBrush(m_State.pen.GetColor()));
    return true;
}

bool TDC::RoundRect(const TRect& rect, const TPoint&) { return Rectangle(rect); }

bool TDC::PatBlt(const TRect& rect, DWORD rop) {
    if (rop == WHITENESS) return FillRect(rect, TBrush(TColor::White));
    if (rop == BLACKNESS) return FillRect(rect, TBrush(TColor::Black));
    return FillRect(rect, m_State.brush);
}

bool TDC::CheckerboardBlt(const TRect& rect, DWORD rop) {
    if (rop != PATORINVERSE) return PatBlt(rect, rop);
    TRect r = rect;
    r.Normalize();
    if (r.IsEmpty()) return true;
    Apply();
    Canvas().Checkerboard(ToCanvas(r));
    return true;
}

bool TDC::MoveTo(int x, int y) {
    m_State.position = TPoint(x, y);
    return true;
}

bool TDC::LineTo(int x, int y) {
    if (m_State.pen.GetStyle() != PS_NULL) {
        Apply();
        Canvas().Line(m_State.position.x, m_State.position.y, x, y, m_State.pen.GetColor(), m_State.pen.GetWidth());
    }
    // The position moves even with a null pen, so the next segment starts from the right point.
    m_State.position = TPoint(x, y);
    return true;
}

// Draws one line that is already laid out. The colour adjusted for contrast serves this call only;
// the state keeps the colour that was set.
void TDC::DrawLine(const std::string& text, int x, int y, const std::optional<TRect>& clip) {
    if (text.empty()) return;
    Apply(clip);
    rt::CanvasFont font = m_State.font.CanvasFont();
    TSize size = GetTextExtent(text);
    TColor color = m_State.text;
    if (m_State.bkMode == OPAQUE) {
        Canvas().FillRect(rt::CanvasRect{x, y, x + size.cx, y + size.cy}, m_State.background);
        color = contrast::ReadableOn(color, m_State.background);
    } else {
        // The text must read on what it lands on, whatever colour its screen chose.
        TRect seen = TRect(x, y, x + size.cx, y + size.cy) & Clip(clip);
        uint32_t below = 0;
        if (!seen.IsEmpty() && Canvas().BackgroundAt(ToCanvas(seen), below))
            color = contrast::ReadableOn(color, TColor(below));
    }
    Canvas().Text(x, y, text, font, color);
}

bool TDC::TextOut(int x, int y, const std::string& text, int count) {
    // A negative count means the whole text, and a count past the end is cut to the length.
    std::string s = count < 0 ? text : text.substr(0, static_cast<size_t>(std::min<int>(count, text.size())));
    DrawLine(s, x, y, std::nullopt);
    return true;
}

TSize TDC::GetTextExtent(const std::string& text, int count) const {
    std::string s = count < 0 ? text : text.substr(0, static_cast<size_t>(std::min<int>(count, text.size())));
    int w = 0, h = 0;
    Canvas().MeasureText(s, m_State.font.CanvasFont(), w, h);
    return TSize(w, h);
}

bool TDC::GetTextMetrics(TEXTMETRIC& tm) const {
    TSize one = GetTextExtent("X");
    // Ascent is four fifths of the height and descent the remainder, so they add up to it despite
    // integer rounding: a height of 16 gives 12 and 4.
    tm = TEXTMETRIC{one.cy, one.cy * 4 / 5, one.cy - one.cy * 4 / 5, 0, 0, one.cx, one.cx * 2};
    return true;
}

int TDC::DrawText(const std::string& text, int count, const TRect& rect, UINT format) {
    TRect r = rect;
    // The caller's rectangle is const, so the measuring flag is removed and the text is drawn
    // using a copy.
    return DrawText(text, count, r, format & ~DT_CALCRECT);
}

// Works in three stages: clean the text, break it into lines, then measure or draw them. Prefixes
// go first so that '&' marks take no width in the wrapping.
int TDC::DrawText(const std::string& text, int count, TRect& rect, UINT format) {
    std::string s = count < 0 ? text : text.substr(0, static_cast<size_t>(std::min<int>(count, text.size())));
    if (!(format & DT_NOPREFIX)) s = WithoutPrefixes(s);
    if (format & DT_EXPANDTABS) {
        std::string t;
        // A tab becomes eight spaces wherever it stands; it does not align to a column.
        for (char c : s)
            t += c == '\t' ? std::string(8, ' ') : std::string(1, c);
        s = t;
    }
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : s)
            one += (c == '\r' || c == '\n') ? ' ' : c;
        lines.push_back(one);
    } else {
        for (const std::string& line : SplitLines(s)) {
            if (!(format & DT_WORDBREAK)) {
                lines.push_back(line);
                continue;
            }
            // Greedy word wrap: a word wider than the rectangle stays alone on its line.
            std::string current;
            size_t i = 0;
            bool any = false;
            // The <= gives an empty line one pass, so blank lines keep their height in the result.
            while (i <= line.size()) {
                size_t sp = line.find(' ', i);
                if (sp == std::string::npos) sp = line.size();
                std::string word = line.substr(i, sp - i);
                std::string candidate = current.empty() ? word : current + " " + word;
                if (!current.empty() && GetTextExtent(candidate).cx > rect.Width()) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                // As an edit control shows it: a word too wide goes on over the next lines, cut
                // between two characters (a letter the program kept stays whole).
                const auto after = [&current](size_t at) {
                    const size_t kept = rt::KeptLetterLength(current, at);
                    return at + (kept ? kept : 1);
                };
                // Needs more than one character left, so each cut takes at least one and the loop
                // ends even in a very narrow rectangle. With characters 10 wide and a width of 35,
                // "ABCDEFGH" gives "ABC" and "DEF", and "GH" stays to be joined by the next word.
                while ((format & DT_EDITCONTROL) && after(0) < current.size() &&
                       GetTextExtent(current).cx > rect.Width()) {
                    size_t fit = after(0);
                    while (fit < current.size() && GetTextExtent(current.substr(0, after(fit))).cx <= rect.Width())
                        fit = after(fit);
                    lines.push_back(current.substr(0, fit));
                    current = current.substr(fit);
                }
                any = true;
                i = sp + 1;
            }
            if (any) lines.push_back(current);
        }
    }
    int lineHeight = GetTextExtent("X").cy;
    int total = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (auto& l : lines)
        widest = std::max(widest, static_cast<int>(GetTextExtent(l).cx));
    // Left and top stay fixed; the width becomes that of the widest line, which may be narrower
    // than the rectangle passed in. Nothing is drawn.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    int y = rect.top;
    // Vertical alignment applies to single-line text only; other text starts at the top. With both
    // flags set, DT_BOTTOM wins.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect.top + (rect.Height() - lineHeight) / 2;
        if (format & DT_BOTTOM) y = rect.bottom - lineHeight;
    }
    std::optional<TRect> clip;
    // DT_NOCLIP lifts only the limit of this rectangle; the context's own clip still holds.
    if (!(format & DT_NOCLIP)) clip = rect;
    for (auto& l : lines) {
        int w = GetTextExtent(l).cx;
        int x = rect.left;
        // A line wider than the rectangle gets a negative offset and sticks out equally on both
        // sides. DT_RIGHT wins over DT_CENTER.
        if (format & DT_CENTER) x = rect.left + (rect.Width() - w) / 2;
        if (format & DT_RIGHT) x = rect.right - w;
        DrawLine(l, x, y, clip);
        y += lineHeight;
    }
    return total;
}

bool TDC::BitBlt(int x, int y, int width, int height, const TDC& source, int sx, int sy, DWORD rop) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool TDC::StretchBlt(int x, int y, int width, int height, const TDC& source, int sx, int sy, int sw, int sh,
                     DWORD rop) {
    TRect dest(x, y, x + width, y + height);
    // These operations use no source pixels, so they become plain fills of the destination.
    if (rop == WHITENESS || rop == BLACKNESS || rop == PATCOPY) return PatBlt(dest, rop);
    if (&source.Canvas() == &Canvas()) return true;
    Apply();
    Canvas().Blit(ToCanvas(dest), source.Canvas(), rt::CanvasRect{sx, sy, sx + sw, sy + sh});
    return true;
}

// The size follows the selected bitmap, if there is one; colour depth and resolution are fixed,
// and an unknown index gives 0.
int TDC::GetDeviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return Bounds().Width();
    case VERTRES:
        return Bounds().Height();
    case BITSPIXEL:
        return 24;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

namespace {
TRect ClientRectOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return TRect(r);
}
} // namespace

// The size is read once here, so a context kept while the window is resized still clips to the old
// area.
TClientDC::TClientDC(HWND hwnd)
    : TDC(rt::CreateWindowCanvas(hwnd), ClientRectOf(hwnd).Width(), ClientRectOf(hwnd).Height()) {}

TPaintDC::TPaintDC(HWND hwnd)
    : TDC(rt::CreateWindowCanvas(hwnd), ClientRectOf(hwnd).Width(), ClientRectOf(hwnd).Height()) {
    RECT update{};
    bool erase = false;
    if (rt::win::TakeUpdate(hwnd, update, erase)) m_Rect = TRect(update);
    // Must come before the erase message: the handler draws through this same context, and the
    // clip keeps it inside the update area.
    SetClip(m_Rect);
    // The message is sent only when an erase is due; a nonzero answer means the handler did it,
    // and Erase() is then false.
    m_bErase = erase && !SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetHDC()), 0);
}

TMemoryDC::TMemoryDC() : TDC(nullptr, 1, 1) {}

// Nothing is copied from the other context: colours, font and clip start at their defaults.
TMemoryDC::TMemoryDC(const TDC&) : TDC(nullptr, 1, 1) {}
