/*
 * A value type holding a rectangle as four stored edges, with width, height, corners, size and
 * center all derived from them. Most mutators return *this, so calls such as
 * r.offset(...).inset(...) chain. setWidth, setHeight and setSize move only right and bottom, so
 * the top-left corner stays fixed. pointInside and rectOverlap treat right and bottom as
 * exclusive, while rectInside allows shared edges.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "gui/cpoint.h"

namespace VSTGUI {

// A rectangle by its edges; y grows downwards. Edges are inclusive at the
// top-left and exclusive at the bottom-right for point tests.
struct CRect {
    CCoord left = 0.;
    CCoord top = 0.;
    CCoord right = 0.;
    CCoord bottom = 0.;

    constexpr CRect() = default;
    // The edges are stored as given and nothing reorders them. Passing left greater than right
    // yields a negative width until normalize is called.
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // The second point is a size, not a corner: origin (10,20) with size (30,40) gives edges 10,
    // 20, 40, 60.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {
    }

    // Reassigns all four edges at once with call syntax, as in r(0, 0, 10, 10), and returns the
    // rectangle for chaining.
    CRect& operator()(CCoord l, CCoord t, CCoord r, CCoord b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    CRect& setWidth(CCoord width)
    {
        right = left + width;
        return *this;
    }
    CRect& setHeight(CCoord height)
    {
        bottom = top + height;
        return *this;
    }
    CPoint getTopLeft() const { return {left, top}; }
    CPoint getTopRight() const { return {right, top}; }
    CPoint getBottomLeft() const { return {left, bottom}; }
    CPoint getBottomRight() const { return {right, bottom}; }
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    // The center is taken from half the width and height, so left 10 and right 30 give x = 20.
    CPoint getCenter() const { return {left + getWidth() / 2., top + getHeight() / 2.}; }
    CRect& setTopLeft(const CPoint& p)
    {
        left = p.x;
        top = p.y;
        return *this;
    }
    CRect& setBottomRight(const CPoint& p)
    {
        right = p.x;
        bottom = p.y;
        return *this;
    }
    CRect& setSize(const CPoint& size)
    {
        setWidth(size.x);
        return setHeight(size.y);
    }

    CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    CRect& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }
    // Moves without resizing by offsetting by the distance to the target: (5,5,15,15) moved to
    // (0,0) becomes (0,0,10,10).
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    // Moves the rectangle so that its top-left corner is the origin.
    CRect& originize() { return offset(-left, -top); }

    // Positive values shrink the rectangle from both sides, so the width drops by 2*dx:
    // (0,0,10,10) inset by (2,2) becomes (2,2,8,8). An inset larger than half the size leaves
    // right below left, which isEmpty then reports.
    CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& inset(const CPoint& p) { return inset(p.x, p.y); }
    // Implemented as a negative inset, so each side grows outward by dx or dy.
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
    CRect& extend(const CPoint& p) { return extend(p.x, p.y); }

    // Zero or negative width or height counts as empty, so an inverted rectangle contains no
    // points.
    bool isEmpty() const { return right <= left || bottom <= top; }
    // In (0,0,10,10), point (10,5) is outside and point (0,5) is inside.
    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool rectInside(const CRect& r) const
    {
        // Edges may coincide, so a rectangle is inside itself.
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    bool rectOverlap(const CRect& r) const
    {
        // The comparisons are strict, so rectangles that only touch along an edge do not overlap.
        return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
    }

    // Cuts the rectangle down to its intersection with r (empty when they
    // do not meet).
    CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        right = std::min(right, r.right);
        bottom = std::min(bottom, r.bottom);
        // A disjoint intersection collapses to zero size instead of going negative. For example,
        // (0,0,10,10) bound by (20,0,30,10) first gives left 20 and right 10, then right becomes
        // 20, for width 0.
        if (right < left)
            right = left;
        if (bottom < top)
            bottom = top;
        return *this;
    }
    // Grows the rectangle to cover r as well; an empty rectangle takes r.
    CRect& unite(const CRect& r)
    {
        // An empty r is ignored so that its stray edges cannot stretch the union.
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
    CRect& normalize()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        return *this;
    }
    // Rounds every edge outwards to whole numbers.
    CRect& makeIntegral()
    {
        // Floor on the top-left and ceil on the bottom-right make the result cover the original:
        // (0.5,0.5,9.2,9.2) becomes (0,0,10,10).
        left = std::floor(left);
        top = std::floor(top);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
        return *this;
    }
    CRect& centerInside(const CRect& r)
    {
        const CPoint c = r.getCenter();
        // Keeps its own size: a 4x4 rectangle centered in (0,0,10,10) lands at (3,3,7,7).
        return moveTo(c.x - getWidth() / 2., c.y - getHeight() / 2.);
    }
};

} // namespace VSTGUI
