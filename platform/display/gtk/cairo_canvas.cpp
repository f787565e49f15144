/*
 * Draws shapes, text and pictures on a cairo surface for the program's canvas interface, with
 * pango laying out the text. Operations that change pixels end in Drawn, which flushes the surface
 * and runs the owner's callback, so a display learns that it must show the surface again. Pictures
 * and canvas copies share one scaling routine, and drawn and measured text share one layout
 * builder, so measured sizes match what is painted. Colours come in with red in the low byte and
 * are converted at the border to cairo.
 */
#include "display/gtk/cairo_canvas.h"

#include "runtime/text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace gtkdisplay {

namespace {

// The em size that gives a line of `height` pixels: the faces of the desktop take about 1.17 em
// from the top of their ascent to the bottom of their descent.
constexpr double kEmOfLine = 0.85;

// The caller owns the returned layout and must release it with g_object_unref. The size is
// absolute, so the desktop's font resolution does not change it: a height of 20 gives 20 * 0.85 =
// 17 pixels, which is 17408 in pango's units of 1/1024.
PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const rt::CanvasFont& font) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.face.empty() ? "Sans" : font.face.c_str());
    pango_font_description_set_absolute_size(desc, std::max(1, font.height) * kEmOfLine * PANGO_SCALE);
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (font.underline) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes over the attribute, so only the list itself is released here, once the
        // layout holds its own reference.
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    std::string utf8 = rt::Cp1252ToUtf8(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

} // namespace

cairo_surface_t* NewWhiteSurface(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // A new RGB24 surface starts out black, so the white has to be painted.
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

void SetSourceColor(cairo_t* cr, uint32_t color) {
    // For example, 0x00844800 gives red 0x00, green 0x48 and blue 0x84, each divided by 255.
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

// Does not report the drawing; CairoCanvas::Text does that after calling it. Pango puts the top of
// the layout, not the baseline, at y.
void DrawText(cairo_t* cr, int x, int y, const std::string& text, const rt::CanvasFont& font, uint32_t color) {
    PangoLayout* layout = MakeLayout(cr, text, font);
    SetSourceColor(cr, color);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// The canvas takes its own reference, so the caller may release the surface straight after
// construction.
CairoCanvas::CairoCanvas(cairo_surface_t* surface, std::function<void()> drawn)
    : m_pSurface(cairo_surface_reference(surface)), m_pCr(cairo_create(surface)), m_Drawn(std::move(drawn)) {}

CairoCanvas::~CairoCanvas() {
    cairo_destroy(m_pCr);
    cairo_surface_destroy(m_pSurface);
}

void CairoCanvas::Drawn() {
    cairo_surface_flush(m_pSurface);
    // A bitmap canvas is made with no callback, hence the test.
    if (m_Drawn) m_Drawn();
}

void CairoCanvas::SetClip(const rt::CanvasRect* clip) {
    // cairo_clip can only narrow the current clip, so the old one must go first. A null clip
    // leaves the whole surface open, while an empty rectangle shuts out all drawing.
    cairo_reset_clip(m_pCr);
    if (!clip) return;
    cairo_rectangle(m_pCr, clip->left, clip->top, std::max(0, clip->Width()), std::max(0, clip->Height()));
    cairo_clip(m_pCr);
}

void CairoCanvas::FillRect(const rt::CanvasRect& rect, uint32_t color) {
    if (rect.Empty()) return;
    SetSourceColor(m_pCr, color);
    cairo_rectangle(m_pCr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(m_pCr);
    Drawn();
}

void CairoCanvas::Line(int x1, int y1, int x2, int y2, uint32_t color, int width) {
    int w = std::max(1, width);
    SetSourceColor(m_pCr, color);
    // The far end is included: from x 10 to 20 with width 1, the rectangle is 11 pixels wide and 1
    // high.
    if (x1 == x2 || y1 == y2) {
        // Straight lines cover whole pixels, from one end to the other.
        cairo_rectangle(m_pCr, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + w, std::abs(y2 - y1) + w);
        cairo_fill(m_pCr);
    } else {
        cairo_set_line_width(m_pCr, w);
        // Cairo centres a stroke on its path. Half a width of offset makes slanted lines grow
        // right and down from their points, as the straight ones do.
        cairo_move_to(m_pCr, x1 + w / 2.0, y1 + w / 2.0);
        cairo_line_to(m_pCr, x2 + w / 2.0, y2 + w / 2.0);
        cairo_stroke(m_pCr);
    }
    Drawn();
}

void CairoCanvas::Text(int x, int y, const std::string& text, const rt::CanvasFont& font, uint32_t color) {
    if (text.empty()) return;
    DrawText(m_pCr, x, y, text, font, color);
    Drawn();
}

void CairoCanvas::PaintScaled(cairo_surface_t* source, const rt::CanvasRect& dest, const rt::CanvasRect& from) {
    if (dest.Empty() || from.Empty()) return;
    cairo_save(m_pCr);
    // The clip is set before the scaling, in canvas coordinates, and narrows the one from SetClip.
    // Without it, cairo_paint would also show the source outside the wanted part.
    cairo_rectangle(m_pCr, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_clip(m_pCr);
    cairo_translate(m_pCr, dest.left, dest.top);
    // With dest starting at 100 and 200 wide, and from starting at 10 and 50 wide, the scale is 4:
    // source column 10 lands at 100 and column 60 at 300.
    cairo_scale(m_pCr, static_cast<double>(dest.Width()) / from.Width(),
                static_cast<double>(dest.Height()) / from.Height());
    cairo_set_source_surface(m_pCr, source, -from.left, -from.top);
    // The filter belongs to the pattern made by the line above, so it must be set after it.
    cairo_pattern_set_filter(cairo_get_source(m_pCr), CAIRO_FILTER_GOOD);
    cairo_paint(m_pCr);
    cairo_restore(m_pCr);
    Drawn();
}

void CairoCanvas::DrawPicture(const rt::CanvasRect& dest, const rt::Picture& picture, const rt::CanvasRect& source) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return;
    // The picture's pixels are what an RGB24 surface holds: 0x00RRGGBB in rows from the top.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, picture.width);
    // The rows are packed without padding, so cairo must agree on 4 bytes a pixel. A width too
    // large for cairo gives -1 and ends here too.
    if (stride != picture.width * 4) return;
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(picture.pixels.data()));
    // The surface borrows the picture's pixels without copying them. They are only read, which is
    // why casting away const is acceptable.
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, picture.width, picture.height, stride);
    PaintScaled(image, dest, source);
    cairo_surface_destroy(image);
}

void CairoCanvas::Blit(const rt::CanvasRect& dest, rt::Canvas& from, const rt::CanvasRect& source) {
    auto* other = dynamic_cast<CairoCanvas*>(&from);
    // Another kind of canvas, or this canvas itself, is ignored without any drawing.
    if (!other || other == this) return;
    cairo_surface_flush(other->m_pSurface);
    PaintScaled(other->m_pSurface, dest, source);
}

void CairoCanvas::MeasureText(const std::string& text, const rt::CanvasFont& font, int& width, int& height) {
    // An empty text still has the height of a line.
    PangoLayout* layout = MakeLayout(m_pCr, text.empty() ? std::string(" ") : text, font);
    PangoRectangle logical{};
    // The logical extents include the spacing around the glyphs, not just their ink, so trailing
    // spaces count.
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    width = text.empty() ? 0 : logical.width;
    height = logical.height;
    g_object_unref(layout);
}

// Returns false and leaves color untouched when the surface is not an image or the rectangle lies
// outside it.
bool CairoCanvas::BackgroundAt(const rt::CanvasRect& rect, uint32_t& color) {
    if (cairo_surface_get_type(m_pSurface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    cairo_surface_flush(m_pSurface);
    const int width = cairo_image_surface_get_width(m_pSurface);
    const int height = cairo_image_surface_get_height(m_pSurface);
    const int stride = cairo_image_surface_get_stride(m_pSurface);
    const unsigned char* data = cairo_image_surface_get_data(m_pSurface);
    const int left = std::max(0, rect.left), top = std::max(0, rect.top);
    const int right = std::min(width, rect.right), bottom = std::min(height, rect.bottom);
    if (!data || left >= right || top >= bottom) return false;
    // A grid of at most 16 x 8 points: the colour met most often is the background, the
    // glyphs of texts already there cover less of it.
    const int dx = std::max(1, (right - left) / 16), dy = std::max(1, (bottom - top) / 8);
    // Sampling starts half a step in: a 160 x 40 rectangle has steps of 10 and 5, so the first
    // point is 5 right and 2 down.
    std::map<uint32_t, int> seen;
    for (int y = top + dy / 2; y < bottom; y += dy)
        for (int x = left + dx / 2; x < right; x += dx) {
            uint32_t pixel;
            std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
            // The top byte of an RGB24 pixel is unused and may hold anything, so it must not split
            // one colour into several.
            ++seen[pixel & 0x00FFFFFF];
        }
    // On a tie the lowest RGB value wins, since the map is sorted and the first maximum is taken.
    auto most = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
    if (most == seen.end()) return false;
    const uint32_t rgb = most->first;
    // Swaps red and blue back to the canvas's order: 0x112233 becomes 0x332211.
    color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

} // namespace gtkdisplay
