/*
 * Holds a 2-D point of CCoord values, with arithmetic and in-place offsets that return a reference
 * so calls can be chained.
 */
#pragma once

#include <cmath>

#include "gui/vstguifwd.h"

namespace VSTGUI {

struct CPoint {
    CCoord x = 0.;
    CCoord y = 0.;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord px, CCoord py) : x(px), y(py) {}

    // Sets both coordinates at once, e.g. p(3, 4).offset(1, 1) leaves (4, 5).
    CPoint& operator()(CCoord px, CCoord py)
    {
        x = px;
        y = py;
        return *this;
    }
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }

    CPoint operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    CPoint operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    CPoint operator-() const { return {-x, -y}; }
    CPoint& operator+=(const CPoint& p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    CPoint& operator-=(const CPoint& p)
    {
        x -= p.x;
        y -= p.y;
        return *this;
    }

    CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset(const CPoint& p) { return *this += p; }
    CPoint& offsetInverse(const CPoint& p) { return *this -= p; }
    CPoint& makeIntegral()
    {
        // Rounds half up: 2.5 becomes 3 and -2.5 becomes -2.
        x = std::floor(x + 0.5);
        y = std::floor(y + 0.5);
        return *this;
    }
};

} // namespace VSTGUI
