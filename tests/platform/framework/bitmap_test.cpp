// Bitmaps read from .bmp files.
#include "framework/dc.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// The shift runs from 0 to 24 bits, so the lowest byte goes first: 2835 (0x0B13) is appended as 13
// 0B 00 00.
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& b, uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}

// A .bmp file: the headers, a palette and the rows as given (bottom row first unless topDown).
std::string Bmp(int width, int height, int bpp, const std::string& palette, const std::string& rows) {
    std::string h;
    // The pixel data starts after the 14-byte file header, the 40-byte info header and the
    // palette: 54 without a palette, 62 with two colours of 4 bytes. Nothing is checked or padded
    // here, so a caller can describe a size that its rows do not match.
    uint32_t offBits = 14 + 40 + static_cast<uint32_t>(palette.size());
    h += "BM";
    Put32(h, offBits + static_cast<uint32_t>(rows.size()));
    Put32(h, 0);
    Put32(h, offBits);
    Put32(h, 40);
    Put32(h, static_cast<uint32_t>(width));
    Put32(h, static_cast<uint32_t>(height));
    Put16(h, 1);
    Put16(h, static_cast<uint16_t>(bpp));
    Put32(h, 0);
    Put32(h, static_cast<uint32_t>(rows.size()));
    Put32(h, 2835);
    Put32(h, 2835);
    Put32(h, static_cast<uint32_t>(palette.size() / 4));
    Put32(h, 0);
    return h + palette + rows;
}

TEST(Bmp, DecodesTheUsualDepths) {
    rt::Picture p;
    // 24 bits, 2 x 2: bottom row blue, white; top row red, green (rows padded to 4 bytes).
    std::string rows24 = std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8) +
                         std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    // Each pixel is stored blue, green, red, while the decoded value is 0xRRGGBB with the top row
    // first. The file's first bytes FF 00 00 therefore become 0x0000FF at index 2.
    ASSERT_TRUE(rt::DecodeBmp(Bmp(2, 2, 24, "", rows24), p));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
    // 8 bits with a palette of two colours.
    std::string palette = std::string("\x00\x00\x00\x00\x00\x80\xFF\x00", 8);
    // A palette entry is blue, green, red and an unused byte, so 00 80 FF 00 is 0xFF8000. The
    // indices are 1, 0, 1; the fourth byte of the row is padding.
    ASSERT_TRUE(rt::DecodeBmp(Bmp(3, 1, 8, palette, std::string("\x01\x00\x01\x00", 4)), p));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF8000, 0x000000, 0xFF8000}));
    // 1 bit.
    ASSERT_TRUE(rt::DecodeBmp(Bmp(3, 1, 1, palette, std::string("\xA0\x00\x00\x00", 4)), p));
    // 0xA0 is 1010 0000 in binary and the highest bit is the leftmost pixel, which gives indices
    // 1, 0, 1.
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF8000, 0x000000, 0xFF8000}));
}

TEST(Bmp, RefusesWhatIsNotOne) {
    // One pixel takes 3 bytes padded to 4, so this file has 58 bytes. The huge case below
    // announces 30,000,000,000 bytes of pixels, more than 32 bits can count, and brings only four.
    std::string good = Bmp(1, 1, 24, "", std::string(4, '\0'));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"magic", "XX" + good.substr(2)},
        {"truncated rows", good.substr(0, good.size() - 2)},
        {"huge", Bmp(100000, 100000, 24, "", std::string(4, '\0'))},
        {"zero width", Bmp(0, 1, 24, "", std::string(4, '\0'))},
        {"depth", Bmp(1, 1, 16, "", std::string(4, '\0'))},
        {"palette beyond the file", Bmp(1, 1, 8, "", std::string(4, '\0')).substr(0, 60)},
    };
    rt::Picture p;
    for (const Case& c : cases) EXPECT_FALSE(rt::DecodeBmp(c.bytes, p)) << c.name;
}

class BitmapTest : public ScreenTest {};

TEST_F(BitmapTest, AFileBitmapIsStretchedOntoAWindowAndFreedWithItsHandle) {
    // The row is a red and a white pixel, 6 bytes padded to 8. The file is opened below with
    // backslashes and in capitals, so the lookup has to accept both.
    inst.WriteFile("IMG/logo.bmp", Bmp(2, 1, 24, "", std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8)));
    auto bitmap = TBitmap::FromFile("IMG\\LOGO.BMP");
    ASSERT_TRUE(bitmap->IsOK());
    EXPECT_EQ(bitmap->Width(), 2);
    EXPECT_EQ(bitmap->Height(), 1);
    EXPECT_FALSE(TBitmap::FromFile("IMG\\none.bmp")->IsOK());

    HANDLE h = LoadImageA(nullptr, "IMG\\logo.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(h, nullptr);
    {
        // The window, the contexts and the wrapper end with this block. The handle must outlive
        // the wrapper built on it, as the first DeleteObject after the block has to succeed.
        TWindow w(nullptr, "image");
        w.Attr.Style = WS_POPUP | WS_VISIBLE;
        w.Attr.W = 200;
        w.Attr.H = 100;
        ASSERT_TRUE(w.Create());
        TClientDC dc(w.GetHandle());
        TBitmap wrapper(static_cast<HBITMAP>(h));
        TMemoryDC mem(dc);
        mem.SelectObject(wrapper);
        // The 2 x 1 source covers 200 x 100 pixels, so each source pixel becomes a 100 x 100
        // square.
        dc.StretchBlt(TRect(0, 0, 200, 100), mem, TRect(0, 0, 2, 1));
        auto items = Display().WindowItems(w.GetHandle());
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back().kind, HeadlessDisplay::DrawnItem::Picture);
        EXPECT_EQ(items.back().text, "IMG\\logo.bmp");
        EXPECT_EQ(items.back().rect.right, 200);
    }
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_FALSE(DeleteObject(h));
}

} // namespace
