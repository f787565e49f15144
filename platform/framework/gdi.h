#pragma once
// Drawing objects of the framework: fonts, pens, brushes and bitmaps.
#include "framework/color.h"
#include "framework/geometry.h"
#include "runtime/canvas.h"

#include <memory>
#include <string>

class TDC;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

class TFont {
public:
    TFont(const char* facename = "Sans", int height = 16, int width = 0, int escapement = 0, int orientation = 0,
          int weight = FW_NORMAL, BYTE pitchAndFamily = 0, BYTE italic = 0, BYTE underline = 0, BYTE strikeout = 0);
    explicit TFont(const LOGFONT& logFont);

    // Heights are in pixels; a negative height is read as its size.
    int GetHeight() const { return m_iHeight; }
    int GetWeight() const { return m_iWeight; }
    bool IsBold() const { return m_iWeight >= FW_BOLD; }
    bool IsItalic() const { return m_bItalic; }
    bool IsUnderline() const { return m_bUnderline; }
    const std::string& GetFaceName() const { return m_sFace; }
    bool GetObject(LOGFONT& logFont) const;
    rt::CanvasFont CanvasFont() const;
    bool operator==(const TFont& o) const;

private:
    std::string m_sFace;
    int m_iHeight;
    int m_iWidth;
    int m_iWeight;
    bool m_bItalic;
    bool m_bUnderline;
    bool m_bStrikeOut;
};

class TPen {
public:
    TPen(const TColor& color = TColor::Black, int width = 1, int style = PS_SOLID)
        : m_Color(color), m_iWidth(width), m_iStyle(style) {}
    const TColor& GetColor() const { return m_Color; }
    int GetWidth() const { return m_iWidth < 1 ? 1 : m_iWidth; }
    int GetStyle() const { return m_iStyle; }

private:
    TColor m_Color;
    int m_iWidth;
    int m_iStyle;
};

class TBrush {
public:
    TBrush(const TColor& color = TColor::White) : m_Color(color) {}
    const TColor& GetColor() const { return m_Color; }

private:
    TColor m_Color;
};

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x0010;

// Loads a bitmap file (IMAGE_BITMAP with LR_LOADFROMFILE; the name is a Windows path text);
// null when it cannot be read. The caller frees it with DeleteObject.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// Frees a bitmap made by LoadImageA or by a TBitmap that was told to give up its handle.
BOOL DeleteObject(HGDIOBJ object);

namespace rt {
// Decodes a .bmp file (1, 4, 8, 24 and 32 bits a pixel, uncompressed); false when it is not one.
bool DecodeBmp(const std::string& bytes, Picture& picture);
} // namespace rt

// A bitmap: a picture of its own or a wrapper of a bitmap handle. Drawing on it goes through a
// memory device context that selects it.
class TBitmap {
public:
    // A blank bitmap (white).
    TBitmap(int width, int height);
    // A blank bitmap for drawing off screen what will be copied to that device context.
    TBitmap(const TDC& compatible, int width, int height);
    // A wrapper of a handle; with autoDelete the wrapper frees the handle.
    explicit TBitmap(HBITMAP handle, bool autoDelete = false);
    // A bitmap read from a .bmp file (a Windows path text); IsOK is false when it cannot be read.
    static std::unique_ptr<TBitmap> FromFile(const std::string& winPath);
    // A bitmap holding a picture made in memory.
    static std::unique_ptr<TBitmap> FromPicture(rt::Picture picture);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    bool IsOK() const;
    int Width() const;
    int Height() const;
    HBITMAP GetHandle() const { return m_hBitmap; }
    // The surface the bitmap's drawing goes to.
    rt::Canvas& Canvas() const;

    struct Data;

private:
    HBITMAP m_hBitmap = nullptr;
    std::shared_ptr<Data> m_pData;
    bool m_bOwned = false;
};
