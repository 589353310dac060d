/*
 * Records shape elements in the path's element list. Each add call builds an Element with
 * makeElement, fills only the fields its type uses and appends it, so the list keeps the order of
 * the calls. addPath copies another path's elements, passing each through a transform first when
 * one is given.
 */
#include "gui/cgraphicspath.h"

#include <cmath>

namespace VSTGUI {

namespace {

// Every element starts from the Element defaults, so fields its type does not use keep those
// values, and rect is empty unless given.
CGraphicsPath::Element makeElement(CGraphicsPath::Element::Type type, const CRect& rect = {})
{
    CGraphicsPath::Element e;
    e.type = type;
    e.rect = rect;
    return e;
}

} // namespace

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    Element e = makeElement(Element::kArc, rect);
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    e.clockwise = clockwise;
    elements.push_back(e);
}

void CGraphicsPath::addEllipse(const CRect& rect) { elements.push_back(makeElement(Element::kEllipse, rect)); }

void CGraphicsPath::addRect(const CRect& rect) { elements.push_back(makeElement(Element::kRect, rect)); }

void CGraphicsPath::addRoundRect(const CRect& size, CCoord radius)
{
    Element e = makeElement(Element::kRoundRect, size);
    e.radius = radius;
    elements.push_back(e);
}

void CGraphicsPath::addLine(const CPoint& to)
{
    Element e = makeElement(Element::kLine);
    e.points[0] = to;
    elements.push_back(e);
}

void CGraphicsPath::addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end)
{
    Element e = makeElement(Element::kBezierCurve);
    e.points[0] = control1;
    e.points[1] = control2;
    e.points[2] = end;
    elements.push_back(e);
}

void CGraphicsPath::beginSubpath(const CPoint& start)
{
    Element e = makeElement(Element::kBeginSubpath);
    e.points[0] = start;
    elements.push_back(e);
}

void CGraphicsPath::closeSubpath() { elements.push_back(makeElement(Element::kCloseSubpath)); }

void CGraphicsPath::addPath(const CGraphicsPath& path, CGraphicsTransform* transformation)
{
    for (Element e : path.elements) {
        if (transformation) {
            // A rect becomes the bounding box of its transformed corners, so under a rotation an
            // ellipse's or rectangle's box grows.
            transformation->transform(e.rect);
            for (auto& p : e.points)
                transformation->transform(p);
            // The radius scales by the square root of the absolute determinant, the transform's
            // area factor: scaling by 2 in x and 8 in y gives sqrt(16) = 4, so a radius of 3
            // becomes 12.
            e.radius *= std::sqrt(std::fabs(transformation->m11 * transformation->m22 -
                                            transformation->m12 * transformation->m21));
        }
        elements.push_back(e);
    }
}

} // namespace VSTGUI
