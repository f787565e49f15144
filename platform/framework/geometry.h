/*
 * Adds constructors, comparison and rectangle arithmetic to the plain Windows structures, with no
 * data of its own, so values pass freely to and from API calls. Rectangles are half-open: right
 * and bottom lie just outside, which makes width simply right minus left and lets neighbours share
 * an edge without overlapping.
 */
#pragma once
// Points, sizes and rectangles of the framework, over the Windows structures.
#include "win/winuser.h"

#include <algorithm>

class TPoint : public POINT {
public:
    constexpr TPoint() : POINT{0, 0} {}
    constexpr TPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr TPoint(const POINT& p) : POINT(p) {}
    constexpr bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
    constexpr TPoint OffsetBy(int dx, int dy) const { return TPoint(x + dx, y + dy); }
};

class TSize : public SIZE {
public:
    constexpr TSize() : SIZE{0, 0} {}
    constexpr TSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    constexpr bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

class TRect : public RECT {
public:
    constexpr TRect() : RECT{0, 0, 0, 0} {}
    constexpr TRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr TRect(const RECT& r) : RECT(r) {}
    constexpr TRect(const TPoint& topLeft, const TSize& size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr TSize Size() const { return TSize(Width(), Height()); }
    constexpr TPoint TopLeft() const { return TPoint(left, top); }
    constexpr TPoint BottomRight() const { return TPoint(right, bottom); }
    // True for inverted rectangles too, whereas IsNull wants all four edges at zero: (5, 5, 5, 9)
    // is empty but not null.
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    constexpr bool IsNull() const { return !left && !top && !right && !bottom; }
    constexpr bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool operator==(const TRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    // Offset, Inflate and Normalize change the rectangle itself and return it for chaining;
    // OffsetBy and InflatedBy work on a copy.
    TRect& Offset(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Each side moves, so the width grows by 2 * dx. Negative values shrink and can turn the
    // rectangle inside out.
    TRect& Inflate(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
        return *this;
    }
    TRect& Normalize() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        return *this;
    }
    TRect OffsetBy(int dx, int dy) const { return TRect(*this).Offset(dx, dy); }
    TRect InflatedBy(int dx, int dy) const { return TRect(*this).Inflate(dx, dy); }
    // The common part (empty when none).
    TRect operator&(const TRect& o) const {
        // (0, 0, 10, 10) and (5, 5, 20, 20) give (5, 5, 10, 10). Without overlap the edges cross,
        // and the zero rectangle is returned instead.
        TRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
        if (r.IsEmpty()) return TRect();
        return r;
    }
    // The smallest rectangle holding both.
    TRect operator|(const TRect& o) const {
        // An empty side is skipped, otherwise a zero rectangle would stretch the result to the
        // origin.
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return TRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                     std::max(bottom, o.bottom));
    }
};
