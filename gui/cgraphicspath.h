#pragma once

#include <vector>

#include "gui/cbaseobject.h"
#include "gui/cgraphicstransform.h"

namespace VSTGUI {

// A shape made of sub-paths, kept as a list of elements and turned into
// the platform's path when drawn. Angles are degrees, 0 pointing right and
// growing clockwise on screen.
class CGraphicsPath : public CBaseObject {
public:
    struct Element {
        enum Type { kArc, kEllipse, kRect, kRoundRect, kLine, kBezierCurve, kBeginSubpath, kCloseSubpath };
        Type type = kLine;
        CRect rect;          // kArc, kEllipse, kRect, kRoundRect
        double startAngle = 0.; // kArc
        double endAngle = 0.;   // kArc
        bool clockwise = true;  // kArc
        CCoord radius = 0.;  // kRoundRect
        CPoint points[3];    // kLine, kBeginSubpath: [0]; kBezierCurve: control 1, control 2, end
    };

    CGraphicsPath() = default;

    // An arc of the ellipse in rect from startAngle to endAngle, joined to
    // the current point by a line.
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void addEllipse(const CRect& rect);
    void addRect(const CRect& rect);
    // A rectangle with four quarter-circle corners of radius.
    void addRoundRect(const CRect& size, CCoord radius);
    void addLine(const CPoint& to);
    void addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end);
    void beginSubpath(const CPoint& start);
    void closeSubpath();
    // Appends path's elements, transformed when a transform is given (only
    // translation and scaling keep arcs exact).
    void addPath(const CGraphicsPath& path, CGraphicsTransform* transformation = nullptr);

    const std::vector<Element>& getElements() const { return elements; }
    bool empty() const { return elements.empty(); }
    void clear() { elements.clear(); }

private:
    std::vector<Element> elements;
};

} // namespace VSTGUI
