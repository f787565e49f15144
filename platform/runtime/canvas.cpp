/*
 * Supplies what a canvas can do without a real display: fixed text metrics, a checkerboard made of
 * one-pixel fills, and a canvas that discards drawing but still measures text.
 */
#include "runtime/canvas.h"

namespace rt {

void FixedTextMetrics(const std::string& text, const CanvasFont& font, int& width, int& height) {
    // Height 16 gives 8 per byte, so "abc" measures 24 by 16; height 1 would halve to 0 and is
    // raised to 1.
    int charWidth = font.height / 2;
    if (charWidth < 1) charWidth = 1;
    width = static_cast<int>(text.size()) * charWidth;
    height = font.height;
}

// Odd rows, counted from the rectangle's top, start one pixel further right: a 3 by 2 rectangle at
// the origin whitens x 0 and 2, then x 1.
void Canvas::Checkerboard(const CanvasRect& rect) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left + ((y - rect.top) & 1); x < rect.right; x += 2)
            FillRect(CanvasRect{x, y, x + 1, y + 1}, 0x00FFFFFF);
}

bool Canvas::BackgroundAt(const CanvasRect&, uint32_t&) { return false; }

namespace {
class NullCanvas : public Canvas {
public:
    void SetClip(const CanvasRect*) override {}
    void FillRect(const CanvasRect&, uint32_t) override {}
    void Line(int, int, int, int, uint32_t, int) override {}
    void Text(int, int, const std::string&, const CanvasFont&, uint32_t) override {}
    void DrawPicture(const CanvasRect&, const Picture&, const CanvasRect&) override {}
    void Blit(const CanvasRect&, Canvas&, const CanvasRect&) override {}
    void Checkerboard(const CanvasRect&) override {}
    void MeasureText(const std::string& text, const CanvasFont& font, int& width, int& height) override {
        FixedTextMetrics(text, font, width, height);
    }
};
} // namespace

std::unique_ptr<Canvas> MakeNullCanvas() { return std::make_unique<NullCanvas>(); }

} // namespace rt
