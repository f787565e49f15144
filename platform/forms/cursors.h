#pragma once
// The cursor marks of the screen library's lists: a small arrow on each side of the selected
// line. Each mark is one picture shared by every list that shows it, taken with getInstance and
// given back with releaseInstance; the picture is freed when the last user gives it back.
#include "framework/dc.h"
#include "framework/gdi.h"

#include <memory>

// A picture of the library, drawn unscaled into a device context.
class CBitmapLoader {
public:
    virtual ~CBitmapLoader();
    int getWidth() const;
    int getHeight() const;
    // Copies the picture, from (srcX, srcY) of it, with its top-left corner at (x, y).
    void insertBitmap(TDC& dc, int x, int y, int srcX = 0, int srcY = 0) const;
    void insertBitmap(TDC& dc, const TPoint& dest, const TPoint& src) const {
        insertBitmap(dc, dest.x, dest.y, src.x, src.y);
    }

protected:
    explicit CBitmapLoader(std::unique_ptr<TBitmap> bitmap);

private:
    std::unique_ptr<TBitmap> m_pBitmap;
};

// The mark on the left of the selected line: an arrow pointing at the line.
class CListBoxLeftCursorLoader : public CBitmapLoader {
public:
    static CListBoxLeftCursorLoader* getInstance();
    static void releaseInstance();
    // The number of users of the shared mark (0 when it is not made).
    static int getUsers();

private:
    CListBoxLeftCursorLoader();
};

// The mark on the right of the selected line: an arrow pointing back at the line.
class CListBoxRightCursorLoader : public CBitmapLoader {
public:
    static CListBoxRightCursorLoader* getInstance();
    static void releaseInstance();
    static int getUsers();

private:
    CListBoxRightCursorLoader();
};
