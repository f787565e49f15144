/*
 * Holds the data behind fonts and bitmaps, and turns .bmp bytes into pictures. Bitmap handles are
 * keys into one table of shared data: loading or constructing a bitmap registers an entry, a
 * wrapper looks it up, and DeleteObject drops the table's share. Drawing surfaces are made only
 * when a bitmap is first drawn on or read through its canvas.
 */
#include "framework/gdi.h"

#include "framework/dc.h"
#include "runtime/display.h"
#include "runtime/paths.h"

#include <cstdlib>
#include <cstring>
#include <map>

TFont::TFont(const char* facename, int height, int width, int, int, int weight, BYTE, BYTE italic, BYTE underline,
             BYTE strikeout)
    : m_sFace(facename && *facename ? facename : "Sans"), m_iHeight(std::abs(height)), m_iWidth(width),
      m_iWeight(weight), m_bItalic(italic != 0), m_bUnderline(underline != 0), m_bStrikeOut(strikeout != 0) {
    // A height of 0 asks for the default. The sign was dropped above, so -12 and 12 give equal
    // fonts.
    if (m_iHeight == 0) m_iHeight = 16;
}

TFont::TFont(const LOGFONT& lf)
    : TFont(lf.lfFaceName, lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight,
            lf.lfPitchAndFamily, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut) {}

bool TFont::GetObject(LOGFONT& lf) const {
    lf = LOGFONT();
    lf.lfHeight = m_iHeight;
    lf.lfWidth = m_iWidth;
    lf.lfWeight = m_iWeight;
    lf.lfItalic = m_bItalic;
    lf.lfUnderline = m_bUnderline;
    lf.lfStrikeOut = m_bStrikeOut;
    // Copies at most 31 characters; the last byte stays zero from the reset above, so a longer
    // face name is cut but still terminated.
    std::strncpy(lf.lfFaceName, m_sFace.c_str(), sizeof lf.lfFaceName - 1);
    return true;
}

rt::CanvasFont TFont::CanvasFont() const {
    rt::CanvasFont f;
    f.face = m_sFace;
    f.height = m_iHeight;
    // The canvas font has a flag instead of a weight: 600 comes out as not bold, 700 as bold.
    f.bold = IsBold();
    f.italic = m_bItalic;
    f.underline = m_bUnderline;
    return f;
}

bool TFont::operator==(const TFont& o) const {
    return m_sFace == o.m_sFace && m_iHeight == o.m_iHeight && m_iWidth == o.m_iWidth && m_iWeight == o.m_iWeight &&
           m_bItalic == o.m_bItalic && m_bUnderline == o.m_bUnderline && m_bStrikeOut == o.m_bStrikeOut;
}

// --- Bitmaps ---

struct TBitmap::Data {
    rt::Picture picture; // its pixels stay empty for a blank bitmap
    // Null until TBitmap::Canvas is first called.
    std::unique_ptr<rt::Canvas> canvas;
};

namespace {

// The table owns one share of each bitmap and every TBitmap on it another, so the data lives until
// the last of them lets go.
std::map<uintptr_t, std::shared_ptr<TBitmap::Data>>& Bitmaps() {
    static std::map<uintptr_t, std::shared_ptr<TBitmap::Data>> bitmaps;
    return bitmaps;
}

HBITMAP Register(std::shared_ptr<TBitmap::Data> data) {
    // Handles are counter values, not addresses, and must never be dereferenced. Starting above
    // zero keeps them apart from null.
    static uintptr_t next = 0x10;
    uintptr_t handle = next++;
    Bitmaps()[handle] = std::move(data);
    return reinterpret_cast<HBITMAP>(handle);
}

std::shared_ptr<TBitmap::Data> Lookup(HBITMAP h) {
    auto it = Bitmaps().find(reinterpret_cast<uintptr_t>(h));
    return it == Bitmaps().end() ? nullptr : it->second;
}

std::shared_ptr<TBitmap::Data> Blank(int width, int height) {
    auto d = std::make_shared<TBitmap::Data>();
    // Negative sizes become 0, so width and height are never below zero.
    d->picture.width = std::max(0, width);
    d->picture.height = std::max(0, height);
    return d;
}

std::shared_ptr<TBitmap::Data> ReadFile(const std::string& winPath) {
    std::string bytes;
    auto d = std::make_shared<TBitmap::Data>();
    if (!rt::ReadWholeFile(winPath, bytes) || !rt::DecodeBmp(bytes, d->picture)) return nullptr;
    d->picture.name = winPath;
    return d;
}

// Reads four bytes, lowest first: 36 00 01 00 gives 0x00010036. The casts to unsigned char stop
// bytes from 0x80 up from spreading their sign. The caller must make sure that at + 3 is inside
// the string.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

} // namespace

// Every check comes before the first write to the picture, so a refused file leaves it as it was.
// Sizes are held in 64 bits so that the products tested here cannot overflow.
bool rt::DecodeBmp(const std::string& b, Picture& picture) {
    constexpr int64_t kMaxSide = 8192;
    constexpr int64_t kMaxPixels = 4096 * 4096;
    // 54 bytes are the 14-byte file header and the 40-byte info header; all the fixed fields read
    // below lie within them.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    uint64_t offBits = U32(b, 10);
    uint64_t dibSize = U32(b, 14);
    if (dibSize < 40 || 14 + dibSize > b.size()) return false;
    int64_t width = static_cast<int32_t>(U32(b, 18));
    int64_t height = static_cast<int32_t>(U32(b, 22));
    unsigned bpp = U16(b, 28);
    uint32_t compression = U32(b, 30);
    uint64_t colorsUsed = U32(b, 46);
    // A negative height marks rows stored from the top down; otherwise the bottom row comes first.
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (compression != 0 && !(compression == 3 && bpp == 32)) return false;
    // A count of 0 means a full palette, 16 entries at 4 bits. Deeper formats have none.
    uint64_t paletteCount = bpp <= 8 ? (colorsUsed ? colorsUsed : (1ULL << bpp)) : 0;
    if (paletteCount > 256) return false;
    uint64_t paletteAt = 14 + dibSize;
    if (paletteAt + paletteCount * 4 > b.size()) return false;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, and (120 + 31) / 32 * 4 gives
    // 16.
    uint64_t rowSize = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    // offBits is tested first, because the unsigned subtraction would otherwise wrap round and let
    // a short file through.
    if (offBits > b.size() || rowSize * static_cast<uint64_t>(height) > b.size() - offBits) return false;

    auto paletteColor = [&](uint64_t index) -> uint32_t {
        // A short palette may not cover every index a pixel can hold; those pixels turn black
        // instead of reading past the table.
        if (index >= paletteCount) return 0;
        size_t at = paletteAt + index * 4;
        auto c = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
        // Entries are stored blue, green, red, and a spare byte; the result is 0xRRGGBB, as for
        // the direct formats below.
        return (c(2) << 16) | (c(1) << 8) | c(0);
    };
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.assign(static_cast<size_t>(width * height), 0);
    for (int64_t y = 0; y < height; ++y) {
        // In a bottom-up picture 3 rows high, y = 0 reads stored row 2.
        int64_t sourceRow = topDown ? y : height - 1 - y;
        const unsigned char* row =
            reinterpret_cast<const unsigned char*>(b.data()) + offBits + static_cast<uint64_t>(sourceRow) * rowSize;
        for (int64_t x = 0; x < width; ++x) {
            uint32_t p = 0;
            switch (bpp) {
            case 32:
            case 24: {
                const unsigned char* px = row + x * (bpp / 8);
                p = (static_cast<uint32_t>(px[2]) << 16) | (static_cast<uint32_t>(px[1]) << 8) | px[0];
                break;
            }
            case 8: p = paletteColor(row[x]); break;
            // The high half of the byte is the left pixel: 0x3A gives index 3, then 10.
            case 4: p = paletteColor((row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF); break;
            // The top bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5.
            case 1: p = paletteColor((row[x / 8] >> (7 - x % 8)) & 1); break;
            }
            picture.pixels[static_cast<size_t>(y * width + x)] = p;
        }
    }
    return true;
}

// The requested size is ignored; the bitmap keeps the size in its file.
HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags) {
    if (!name || type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) return nullptr;
    auto data = ReadFile(name);
    return data ? Register(std::move(data)) : nullptr;
}

// Removes only the table entry. A TBitmap still holding the data goes on working, but the handle
// can no longer be looked up.
BOOL DeleteObject(HGDIOBJ object) { return Bitmaps().erase(reinterpret_cast<uintptr_t>(object)) ? TRUE : FALSE; }

TBitmap::TBitmap(int width, int height) : m_pData(Blank(width, height)), m_bOwned(true) {
    m_hBitmap = Register(m_pData);
}

TBitmap::TBitmap(const TDC&, int width, int height) : TBitmap(width, height) {}

// An unknown or already deleted handle leaves the data null, which IsOK reports.
TBitmap::TBitmap(HBITMAP handle, bool autoDelete) : m_hBitmap(handle), m_pData(Lookup(handle)), m_bOwned(autoDelete) {}

std::unique_ptr<TBitmap> TBitmap::FromFile(const std::string& winPath) {
    auto data = ReadFile(winPath);
    // Failure gives an empty wrapper and not a null pointer, so callers test IsOK.
    if (!data) return std::make_unique<TBitmap>(nullptr, false);
    return std::make_unique<TBitmap>(Register(std::move(data)), true);
}

std::unique_ptr<TBitmap> TBitmap::FromPicture(rt::Picture picture) {
    auto data = std::make_shared<TBitmap::Data>();
    data->picture = std::move(picture);
    return std::make_unique<TBitmap>(Register(std::move(data)), true);
}

TBitmap::~TBitmap() {
    if (m_bOwned && m_hBitmap) DeleteObject(m_hBitmap);
}

bool TBitmap::IsOK() const { return m_pData != nullptr; }
int TBitmap::Width() const { return m_pData ? m_pData->picture.width : 0; }
int TBitmap::Height() const { return m_pData ? m_pData->picture.height : 0; }

rt::Canvas& TBitmap::Canvas() const {
    if (!m_pData) {
        static std::unique_ptr<rt::Canvas> none = rt::MakeNullCanvas();
        return *none;
    }
    Data& d = *m_pData;
    if (!d.canvas) {
        // The picture supplies only the size and the starting image; later drawing lands on the
        // canvas and does not change picture.pixels.
        d.canvas = rt::CreateBitmapCanvas(d.picture.width, d.picture.height);
        rt::CanvasRect all{0, 0, d.picture.width, d.picture.height};
        if (!d.picture.pixels.empty())
            d.canvas->DrawPicture(all, d.picture, all);
        else
            d.canvas->FillRect(all, TColor::White);
    }
    return *d.canvas;
}
