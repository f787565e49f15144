#pragma once
// Device contexts. TDC is the drawing interface the windows paint through: it keeps the drawing
// state (selected font, pen, brush and bitmap, colours, position, clipping) and lays out text,
// and hands finished primitives to the display backend's canvas. TClientDC draws on a window's
// client area, TPaintDC on the part of it that needs painting, TMemoryDC on a bitmap.
#include "framework/gdi.h"
#include "runtime/canvas.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// Each destination pixel ORed with the inverse of the pattern.
constexpr DWORD PATORINVERSE = 0x00AF0229;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// With DT_WORDBREAK, a word wider than the rectangle is broken where it passes the edge.
constexpr UINT DT_EDITCONTROL = 0x2000;
constexpr UINT DT_RTLREADING = 0x20000;

// GetDeviceCaps.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Regions answered by the clipping operations.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
};

class TDC {
public:
    virtual ~TDC();
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    // A handle that messages carry (WM_ERASEBKGND); FromHDC gives the context back.
    HDC GetHDC() const { return reinterpret_cast<HDC>(const_cast<TDC*>(this)); }
    static TDC* FromHDC(HDC hdc) { return reinterpret_cast<TDC*>(hdc); }

    virtual TColor SetTextColor(const TColor& color);
    virtual TColor GetTextColor() const { return m_State.text; }
    virtual TColor SetBkColor(const TColor& color);
    virtual TColor GetBkColor() const { return m_State.background; }
    virtual int SetBkMode(int mode);
    virtual int GetBkMode() const { return m_State.bkMode; }

    virtual void SelectObject(const TFont& font);
    virtual void SelectObject(const TPen& pen);
    virtual void SelectObject(const TBrush& brush);
    // Memory contexts only: the drawing goes to the bitmap from now on.
    virtual void SelectObject(const TBitmap& bitmap);
    virtual void RestoreFont();
    virtual void RestorePen();
    virtual void RestoreBrush();
    virtual void RestoreBitmap();
    virtual void RestoreObjects();
    const TFont& GetFont() const { return m_State.font; }

    // Saves the drawing state; RestoreDC gives back the last one saved (-1) or the n-th.
    virtual int SaveDC();
    virtual bool RestoreDC(int saved = -1);
    virtual int IntersectClipRect(const TRect& rect);
    virtual int GetClipBox(TRect& rect) const;

    virtual bool FillRect(const TRect& rect, const TBrush& brush);
    virtual bool FrameRect(const TRect& rect, const TBrush& brush);
    // The outline with the pen, the inside with the brush.
    virtual bool Rectangle(const TRect& rect);
    virtual bool RoundRect(const TRect& rect, const TPoint& corner);
    virtual bool PatBlt(const TRect& rect, DWORD rop = PATCOPY);
    // The 8 x 8 checkerboard pattern (the greyed-picture pattern) over the rectangle: with
    // PATORINVERSE every other pixel becomes white; other operations act as PatBlt.
    virtual bool CheckerboardBlt(const TRect& rect, DWORD rop = PATORINVERSE);
    virtual bool MoveTo(int x, int y);
    bool MoveTo(const TPoint& p) { return MoveTo(p.x, p.y); }
    virtual bool LineTo(int x, int y);
    bool LineTo(const TPoint& p) { return LineTo(p.x, p.y); }
    TPoint GetCurrentPosition() const { return m_State.position; }

    virtual bool TextOut(int x, int y, const std::string& text, int count = -1);
    // Lays out and draws (or with DT_CALCRECT measures, changing the rectangle) a text in a
    // rectangle; returns the height of the text.
    virtual int DrawText(const std::string& text, int count, TRect& rect, UINT format);
    int DrawText(const std::string& text, int count, const TRect& rect, UINT format);
    virtual TSize GetTextExtent(const std::string& text, int count = -1) const;
    virtual bool GetTextMetrics(TEXTMETRIC& metrics) const;

    virtual bool BitBlt(int x, int y, int width, int height, const TDC& source, int sx, int sy, DWORD rop = SRCCOPY);
    bool BitBlt(const TRect& dest, const TDC& source, const TPoint& sourcePos, DWORD rop = SRCCOPY) {
        return BitBlt(dest.left, dest.top, dest.Width(), dest.Height(), source, sourcePos.x, sourcePos.y, rop);
    }
    virtual bool StretchBlt(int x, int y, int width, int height, const TDC& source, int sx, int sy, int sw, int sh,
                            DWORD rop = SRCCOPY);
    bool StretchBlt(const TRect& dest, const TDC& source, const TRect& sourceRect, DWORD rop = SRCCOPY) {
        return StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), source, sourceRect.left, sourceRect.top,
                          sourceRect.Width(), sourceRect.Height(), rop);
    }

    virtual int GetDeviceCaps(int index) const;
    // The surface drawn on now (the selected bitmap's for a memory context).
    rt::Canvas& Canvas() const;

protected:
    // A context drawing on a canvas of the given size (none: nothing is drawn).
    TDC(std::unique_ptr<rt::Canvas> canvas, int width, int height);
    void SetClip(const std::optional<TRect>& clip) { m_State.clip = clip; }

private:
    struct State {
        TColor text = TColor::Black;
        TColor background = TColor::White;
        int bkMode = OPAQUE;
        TFont font;
        TPen pen;
        TBrush brush;
        std::optional<TRect> clip;
        TPoint position;
    };
    // The clip of the next operation: the surface, the context's clip and `extraClip`.
    TRect Clip(const std::optional<TRect>& extraClip = std::nullopt) const;
    void Apply(const std::optional<TRect>& extraClip = std::nullopt) const;
    void DrawLine(const std::string& text, int x, int y, const std::optional<TRect>& clip);
    TRect Bounds() const;

    State m_State;
    std::vector<State> m_Saved;
    std::unique_ptr<rt::Canvas> m_pCanvas;
    const TBitmap* m_pBitmap = nullptr;
    int m_iWidth;
    int m_iHeight;
};

// Draws on the client area of a window.
class TClientDC : public TDC {
public:
    explicit TClientDC(HWND hwnd);
};

// Draws on the part of a window that needs painting, and validates it (inside WM_PAINT).
// The background is erased first through WM_ERASEBKGND when it has to be.
class TPaintDC : public TDC {
public:
    explicit TPaintDC(HWND hwnd);
    TRect& PaintRect() { return m_Rect; }
    // True when the background still needs erasing (no WM_ERASEBKGND handler erased it).
    bool Erase() const { return m_bErase; }

private:
    TRect m_Rect;
    bool m_bErase = false;
};

// Draws on the bitmap it selects.
class TMemoryDC : public TDC {
public:
    TMemoryDC();
    explicit TMemoryDC(const TDC& compatible);
};
