/*
 * Holds a 2-D affine transform as six doubles and offers composition, the translate, scale and
 * rotate builders, inversion, and the mapping of points and rectangles. The builders change the
 * transform in place and return it, so calls can be chained. Each new operation is applied after
 * those already in the transform. A rectangle maps to the axis-aligned bounding box of its four
 * transformed corners.
 */
#pragma once

#include <cmath>
#include <numbers>

#include "gui/crect.h"

namespace VSTGUI {

// An affine transform: x' = m11 x + m12 y + dx, y' = m21 x + m22 y + dy.
class CGraphicsTransform {
public:
    double m11 = 1.;
    double m12 = 0.;
    double m21 = 0.;
    double m22 = 1.;
    double dx = 0.;
    double dy = 0.;

    constexpr CGraphicsTransform() = default;
    constexpr CGraphicsTransform(double a11, double a12, double a21, double a22, double tx, double ty)
        : m11(a11), m12(a12), m21(a21), m22(a22), dx(tx), dy(ty)
    {
    }

    // True only for the exact identity values; no tolerance is used in the comparison.
    bool isInvariant() const { return *this == CGraphicsTransform(); }
    bool operator==(const CGraphicsTransform& o) const
    {
        return m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22 && dx == o.dx && dy == o.dy;
    }
    bool operator!=(const CGraphicsTransform& o) const { return !(*this == o); }

    // this * t: t is applied first, then this.
    CGraphicsTransform operator*(const CGraphicsTransform& t) const
    {
        return {m11 * t.m11 + m12 * t.m21, m11 * t.m12 + m12 * t.m22, m21 * t.m11 + m22 * t.m21,
                m21 * t.m12 + m22 * t.m22, m11 * t.dx + m12 * t.dy + dx, m21 * t.dx + m22 * t.dy + dy};
    }

    // The builders apply their operation after the current transform.
    CGraphicsTransform& translate(double x, double y)
    {
        // Adding to the offsets alone applies the shift after the current transform: each point is
        // mapped first, then moved.
        dx += x;
        dy += y;
        return *this;
    }
    CGraphicsTransform& translate(const CPoint& p) { return translate(p.x, p.y); }
    // Premultiplying puts the scale after the current transform, so a translation already present
    // is scaled too: translate(10, 0) then scale(2, 2) moves points by 20.
    CGraphicsTransform& scale(double sx, double sy)
    {
        *this = CGraphicsTransform(sx, 0., 0., sy, 0., 0.) * *this;
        return *this;
    }
    // Degrees, clockwise on screen (y grows downwards).
    CGraphicsTransform& rotate(double degrees)
    {
        const double a = degrees * std::numbers::pi / 180.;
        *this = CGraphicsTransform(std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0., 0.) * *this;
        return *this;
    }

    CGraphicsTransform inverse() const
    {
        const double det = m11 * m22 - m12 * m21;
        // A zero determinant means the transform has no inverse, and the identity is returned
        // instead.
        if (det == 0.)
            return {};
        const double i11 = m22 / det;
        const double i12 = -m12 / det;
        const double i21 = -m21 / det;
        const double i22 = m11 / det;
        // The new offsets are the inverted matrix applied to the negated translation, so
        // inverse().transform(transform(p)) gives back p, up to rounding.
        return {i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy)};
    }

    CPoint& transform(CPoint& p) const
    {
        // Both results are computed before p is written, because the new y still needs the
        // original x.
        const double x = m11 * p.x + m12 * p.y + dx;
        const double y = m21 * p.x + m22 * p.y + dy;
        p.x = x;
        p.y = y;
        return p;
    }
    // The bounding box of the transformed corners.
    CRect& transform(CRect& r) const
    {
        CPoint a(r.left, r.top), b(r.right, r.top), c(r.left, r.bottom), d(r.right, r.bottom);
        transform(a);
        transform(b);
        transform(c);
        transform(d);
        r.left = std::fmin(std::fmin(a.x, b.x), std::fmin(c.x, d.x));
        r.right = std::fmax(std::fmax(a.x, b.x), std::fmax(c.x, d.x));
        r.top = std::fmin(std::fmin(a.y, b.y), std::fmin(c.y, d.y));
        r.bottom = std::fmax(std::fmax(a.y, b.y), std::fmax(c.y, d.y));
        return r;
    }
    CPoint transform(const CPoint& p) const
    {
        CPoint copy = p;
        return transform(copy);
    }
    CRect transform(const CRect& r) const
    {
        CRect copy = r;
        return transform(copy);
    }
};

} // namespace VSTGUI
