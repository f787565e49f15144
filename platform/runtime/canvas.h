#pragma once
// A drawing surface of the display backend: a window's client area or an off-screen bitmap.
// The device contexts of the framework keep the drawing state (objects, colours, position,
// clipping, text layout) and hand finished primitives to a canvas; the headless backend records
// them, the GTK backend draws them with cairo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct CanvasRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

struct CanvasFont {
    std::string face = "Sans";
    int height = 16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A picture in memory: pixels 0x00RRGGBB, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Where it came from (a file name), for the records of the headless backend.
    std::string name;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // The clip of the following operations; null: the whole surface.
    virtual void SetClip(const CanvasRect* clip) = 0;
    // Colours are Windows colour values 0x00BBGGRR.
    virtual void FillRect(const CanvasRect& rect, uint32_t color) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, uint32_t color, int width) = 0;
    // One line of text whose top-left corner is (x, y).
    virtual void Text(int x, int y, const std::string& text, const CanvasFont& font, uint32_t color) = 0;
    virtual void DrawPicture(const CanvasRect& dest, const Picture& picture, const CanvasRect& source) = 0;
    // Copies a part of another canvas, scaled when the two rectangles differ in size.
    virtual void Blit(const CanvasRect& dest, Canvas& from, const CanvasRect& source) = 0;
    // Width and height of one line of text.
    virtual void MeasureText(const std::string& text, const CanvasFont& font, int& width, int& height) = 0;
    // Whitens every other pixel of the rectangle, in a checkerboard (a greyed picture).
    virtual void Checkerboard(const CanvasRect& rect);
    // The colour (0x00BBGGRR) that most of the rectangle shows now, what a text drawn there
    // stands on; false when the canvas cannot tell.
    virtual bool BackgroundAt(const CanvasRect& rect, uint32_t& color);
};

// The fixed metrics of the headless backend: each character is half the font height wide,
// a line is the font height tall.
void FixedTextMetrics(const std::string& text, const CanvasFont& font, int& width, int& height);
// A canvas that draws nothing and measures with the fixed metrics (no display).
std::unique_ptr<Canvas> MakeNullCanvas();

} // namespace rt
