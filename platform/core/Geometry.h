/*
 * Provides the plain value types that window layout and drawing compute with, plus packing and
 * unpacking of colours. Sizes come from subtracting edges, with no one-pixel correction, so
 * neighbouring rectangles can share an edge value without overlapping. Nothing forces a
 * rectangle's edges into order: methods may leave right below left, which counts as empty until
 * NormalizeRect swaps the edges.
 */
#pragma once
// Integer geometry of windows and surfaces. A rectangle holds its left and top
// edges and excludes its right and bottom ones.

#include <algorithm>
#include <cstdint>

struct Point {
    int x = 0;
    int y = 0;
    constexpr Point() = default;
    constexpr Point(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const Point&) const = default;
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point& operator+=(Point o) { x += o.x; y += o.y; return *this; }
    constexpr Point& operator-=(Point o) { x -= o.x; y -= o.y; return *this; }
};

struct Size {
    int cx = 0;
    int cy = 0;
    constexpr Size() = default;
    constexpr Size(int w, int h) : cx(w), cy(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr Rect(Point p, Size s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr Point TopLeft() const { return {left, top}; }
    // Halves round toward zero, so edges 0 and 5 give 2.
    constexpr Point CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Reversed edges count as empty too, not just zero width or height.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    constexpr void SetRectEmpty() { left = top = right = bottom = 0; }
    constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    constexpr void OffsetRect(Point p) { OffsetRect(p.x, p.y); }
    constexpr void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    // Shrinking too far reverses the edges: a width of 4 deflated by 3 on each side becomes -2,
    // which IsRectEmpty reports as empty.
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // Intersection; an empty result is set to all zeros and answers false.
    constexpr bool IntersectRect(const Rect& a, const Rect& b)
    {
        // Built in a local first, so either operand may be this same rectangle. (0, 0, 10, 10) and
        // (5, 5, 20, 20) give (5, 5, 10, 10); rectangles that merely touch give an empty result.
        Rect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // Smallest rectangle holding both; empty operands are ignored.
    constexpr bool UnionRect(const Rect& a, const Rect& b)
    {
        // If both operands are empty the second is copied as it is, not zeroed, and the answer is
        // false.
        if (a.IsRectEmpty()) {
            *this = b;
        } else if (b.IsRectEmpty()) {
            *this = a;
        } else {
            *this = Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                         std::max(a.bottom, b.bottom));
        }
        return !IsRectEmpty();
    }
};

// A 0x00RRGGBB colour value.
using Colour = std::uint32_t;
// Red sits in the high byte here, the reverse of the Windows COLORREF order: RGB(255, 0, 0) is
// 0x00FF0000. Each part keeps only its low 8 bits, so 256 becomes 0 and is not clamped to 255.
constexpr Colour RGB(int r, int g, int b)
{
    return (static_cast<Colour>(r & 255) << 16) | (static_cast<Colour>(g & 255) << 8) | static_cast<Colour>(b & 255);
}
constexpr int GetRValue(Colour c) { return static_cast<int>((c >> 16) & 255); }
constexpr int GetGValue(Colour c) { return static_cast<int>((c >> 8) & 255); }
constexpr int GetBValue(Colour c) { return static_cast<int>(c & 255); }
