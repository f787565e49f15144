#pragma once
// A canvas that draws with cairo on an image surface (a window's backing store or a bitmap) and
// lays out text with pango. Texts arrive in Windows-1252 and are turned into UTF-8 here.
#include "runtime/canvas.h"

#include <cairo.h>

#include <functional>

namespace gtkdisplay {

class CairoCanvas : public rt::Canvas {
public:
    // Draws on `surface` (an image surface, referenced for the canvas's life). `drawn` is called
    // after each operation that changed pixels (the display then shows them again).
    CairoCanvas(cairo_surface_t* surface, std::function<void()> drawn);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    cairo_surface_t* Surface() const { return m_pSurface; }

    void SetClip(const rt::CanvasRect* clip) override;
    void FillRect(const rt::CanvasRect& rect, uint32_t color) override;
    void Line(int x1, int y1, int x2, int y2, uint32_t color, int width) override;
    void Text(int x, int y, const std::string& text, const rt::CanvasFont& font, uint32_t color) override;
    void DrawPicture(const rt::CanvasRect& dest, const rt::Picture& picture, const rt::CanvasRect& source) override;
    void Blit(const rt::CanvasRect& dest, rt::Canvas& from, const rt::CanvasRect& source) override;
    void MeasureText(const std::string& text, const rt::CanvasFont& font, int& width, int& height) override;
    bool BackgroundAt(const rt::CanvasRect& rect, uint32_t& color) override;

private:
    void Drawn();
    // Paints `source` (a surface) from its rectangle `from` onto `dest`, scaled.
    void PaintScaled(cairo_surface_t* source, const rt::CanvasRect& dest, const rt::CanvasRect& from);

    cairo_surface_t* m_pSurface;
    cairo_t* m_pCr;
    std::function<void()> m_Drawn;
};

// A white image surface of that size (at least 1 x 1), owned by the caller.
cairo_surface_t* NewWhiteSurface(int width, int height);
// Sets a Windows colour (0x00BBGGRR) as the source of a cairo context.
void SetSourceColor(cairo_t* cr, uint32_t color);
// Draws one line of Windows-1252 text with its top-left corner at (x, y).
void DrawText(cairo_t* cr, int x, int y, const std::string& text, const rt::CanvasFont& font, uint32_t color);

} // namespace gtkdisplay
