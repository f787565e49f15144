/*
 * Paints two small arrow pictures in memory and shares each one among its users by counting them.
 * The first getInstance builds the picture and the last releaseInstance deletes it, so each
 * getInstance needs exactly one matching release, and the pointer must not be used after it. The
 * colours are read when a picture is built: a later change of colours appears only after all users
 * have given the mark back and it is built again.
 */
#include "forms/cursors.h"

#include "forms/globaldata.h"

namespace {

constexpr int kMarkWidth = 10;
constexpr int kMarkHeight = 16;

// An arrow on the selected line's background: pointing right for the left mark, left for the
// right one.
std::unique_ptr<TBitmap> MakeArrow(bool pointsRight) {
    CGDIDataServer* data = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    const uint32_t background = data->getColor(16);
    const uint32_t arrow = data->getColor(17);
    rt::Picture p;
    p.width = kMarkWidth;
    p.height = kMarkHeight;
    p.name = pointsRight ? "curseur_gauche" : "curseur_droit";
    p.pixels.assign(static_cast<size_t>(kMarkWidth * kMarkHeight), 0);
    const int middle = kMarkHeight / 2;
    for (int y = 0; y < kMarkHeight; ++y) {
        int distance = y < middle ? middle - 1 - y : y - middle; // 0 on the two middle rows
        // The arrow narrows from the middle rows outwards: distance 0 gives 8 pixels, distance 3
        // gives 8 * 5 / 8 = 5, and distance 7, on the first and last rows, gives 1.
        int length = (kMarkWidth - 2) * (middle - distance) / middle;
        for (int x = 0; x < kMarkWidth; ++x) {
            // Counting columns from the arrow's base lets one test draw both directions. Columns 0
            // and 9 of that count stay background, as a border.
            int fromBase = pointsRight ? x : kMarkWidth - 1 - x;
            uint32_t c = fromBase >= 1 && fromBase < 1 + length ? arrow : background;
            // Pictures hold 0x00RRGGBB; colours are 0x00BBGGRR.
            p.pixels[static_cast<size_t>(y * kMarkWidth + x)] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    }
    return TBitmap::FromPicture(std::move(p));
}

// The instance is non-null exactly while users is above 0.
template <class Loader> struct Shared {
    Loader* instance = nullptr;
    int users = 0;
};

Shared<CListBoxLeftCursorLoader>& Left() {
    static Shared<CListBoxLeftCursorLoader> s;
    return s;
}
Shared<CListBoxRightCursorLoader>& Right() {
    static Shared<CListBoxRightCursorLoader> s;
    return s;
}

} // namespace

CBitmapLoader::CBitmapLoader(std::unique_ptr<TBitmap> bitmap) : m_pBitmap(std::move(bitmap)) {}
CBitmapLoader::~CBitmapLoader() = default;

int CBitmapLoader::getWidth() const { return m_pBitmap ? m_pBitmap->Width() : 0; }
int CBitmapLoader::getHeight() const { return m_pBitmap ? m_pBitmap->Height() : 0; }

void CBitmapLoader::insertBitmap(TDC& dc, int x, int y, int srcX, int srcY) const {
    if (!m_pBitmap || !m_pBitmap->IsOK()) return;
    TMemoryDC memory(dc);
    memory.SelectObject(*m_pBitmap);
    // The size shrinks by the source offset so that the copy stays inside the picture: starting at
    // column 4 of 10 copies 6 columns.
    dc.BitBlt(x, y, getWidth() - srcX, getHeight() - srcY, memory, srcX, srcY, SRCCOPY);
    // The bitmap is taken out of the memory context before that context ends, since GDI allows a
    // bitmap in only one context at a time and this one is used again.
    memory.RestoreBitmap();
}

CListBoxLeftCursorLoader::CListBoxLeftCursorLoader() : CBitmapLoader(MakeArrow(true)) {}

CListBoxLeftCursorLoader* CListBoxLeftCursorLoader::getInstance() {
    auto& s = Left();
    if (!s.instance) s.instance = new CListBoxLeftCursorLoader();
    ++s.users;
    return s.instance;
}

void CListBoxLeftCursorLoader::releaseInstance() {
    auto& s = Left();
    // A release without a user does nothing, so the count never goes below 0.
    if (s.users > 0 && --s.users == 0) {
        delete s.instance;
        s.instance = nullptr;
    }
}

int CListBoxLeftCursorLoader::getUsers() { return Left().users; }

CListBoxRightCursorLoader::CListBoxRightCursorLoader() : CBitmapLoader(MakeArrow(false)) {}

CListBoxRightCursorLoader* CListBoxRightCursorLoader::getInstance() {
    auto& s = Right();
    if (!s.instance) s.instance = new CListBoxRightCursorLoader();
    ++s.users;
    return s.instance;
}

void CListBoxRightCursorLoader::releaseInstance() {
    auto& s = Right();
    if (s.users > 0 && --s.users == 0) {
        delete s.instance;
        s.instance = nullptr;
    }
}

int CListBoxRightCursorLoader::getUsers() { return Right().users; }
