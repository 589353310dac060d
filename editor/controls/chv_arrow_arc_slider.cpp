/*
 * Draws a vertical slider as one or two arrows that swing around a pivot at the vertical middle of
 * the view's right or left edge. The constructor turns the handle's travel limits into the arrow
 * angles for values 0 and 1. draw maps the normalized value linearly onto that arc and calls
 * drawArrow once per arrow. A right click resets the value to the default inside a begin/end edit
 * pair, and the wheel is left unhandled.
 */
#include "editor/controls/chv_arrow_arc_slider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

namespace hv1 {

using namespace VSTGUI;

namespace {

constexpr CColor arrow_fill_color{0xB0, 0xB0, 0xB0, 255};
constexpr CCoord arrow_half_width = 2.5;

// The angle at which an arrow as long as the view is wide reaches a height
// of ratio × width from the pivot. A height out of its reach (a background
// taller than the arrow can sweep) gives straight up or down, not NaN.
double reach_angle(double ratio)
{
    return std::asin(std::clamp(ratio, -1., 1.));
}

} // namespace

CHVArrowArcSlider::CHVArrowArcSlider(const CRect& size, IControlListener* listener, std::int32_t tag,
                                     std::int32_t iMinPos, std::int32_t iMaxPos, CBitmap* background)
    : CVerticalSlider(size, listener, tag, iMinPos, iMaxPos, nullptr, background, CPoint(0., 0.),
                      kVertical | kBottom)
{
    const double width = size.getWidth();
    const double cy = size.getCenter().y;
    // Screen y grows downwards, so iMaxPos below the centre gives a negative start angle. Example:
    // width 100, centre y 200, iMaxPos 250, iMinPos 150: a1 = asin(0.5) = 30°, arc_start = −30°,
    // arc_span = 30° + 30° = 60°, so value 0 points 30° down and value 1 points 30° up.
    const double a1 = reach_angle((iMaxPos - cy) / width);
    arc_start = -a1;
    arc_span = reach_angle((cy - iMinPos) / width) + a1;

    setFrameColor(kBlackCColor);
    setBackColor(arrow_fill_color);
    setFrameWidth(2.);
}

CHVArrowArcSlider::CHVArrowArcSlider(const CHVArrowArcSlider& other) = default;

CHVArrowArcSlider::~CHVArrowArcSlider() noexcept = default;

void CHVArrowArcSlider::setArrowSide(std::int32_t side)
{
    if (side == arrow_side)
        return;
    arrow_side = side;
    invalid();
}

void CHVArrowArcSlider::setArrowSpread(double degrees)
{
    const double spread = degrees * std::numbers::pi / 180.;
    if (spread == arrow_spread)
        return;
    arrow_spread = spread;
    invalid();
}

void CHVArrowArcSlider::draw(CDrawContext* context)
{
    if (CBitmap* back = getDrawBackground())
        back->draw(context, getViewSize(), CPoint(0., 0.), 1.f);

    context->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
    context->setLineWidth(getFrameWidth());
    context->setFrameColor(getFrameColor());
    context->setFillColor(getBackColor());

    const double theta = arc_start + getValueNormalized() * arc_span;
    // With spread 0 the single arrow lies exactly on theta. Otherwise the two arrows sit half the
    // spread to either side of it.
    drawArrow(context, theta - arrow_spread / 2.);
    if (arrow_spread > 0.)
        drawArrow(context, theta + arrow_spread / 2.);

    setDirty(false);
}

void CHVArrowArcSlider::drawArrow(CDrawContext* context, double theta) const
{
    const CRect& view = getViewSize();
    const double cy = view.getCenter().y;
    // The length stops one point plus the frame width short of the far edge, which keeps the
    // stroked tip inside the view.
    const double r = view.getWidth() - 1. - getFrameWidth(); // arrow length
    const double q = r - arrow_half_width;                    // shoulder radius
    // Shoulders sit delta to either side of the shaft at radius q. Taking atan of the half width
    // over q puts them about arrow_half_width off the axis.
    const double delta = std::atan(arrow_half_width / q);
    const double px = arrow_side == 0 ? view.right : view.left;
    // s mirrors x, so from the right edge the arrow points left. The y terms subtract sin because
    // positive angles point up on screen.
    const double s = arrow_side == 0 ? -1. : 1.;

    // There are two base corners, half a width from the pivot and perpendicular to theta, then a
    // shoulder, the tip and the other shoulder.
    const CDrawContext::PointList points{
        CPoint(px + s * arrow_half_width * std::sin(theta), cy + arrow_half_width * std::cos(theta)),
        CPoint(px + s * q * std::cos(theta - delta), cy - q * std::sin(theta - delta)),
        CPoint(px + s * r * std::cos(theta), cy - r * std::sin(theta)),
        CPoint(px + s * q * std::cos(theta + delta), cy - q * std::sin(theta + delta)),
        CPoint(px - s * arrow_half_width * std::sin(theta), cy - arrow_half_width * std::cos(theta)),
    };
    context->drawPolygon(points, kDrawFilledAndStroked);
}

CMouseEventResult CHVArrowArcSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // A right click on a value already at the default goes on to the base slider's handling.
    if (buttons.isRightButton() && getValue() != getDefaultValue()) {
        // The listener may drop the last reference to this control.
        const SharedPointer<CView> self(this);
        beginEdit();
        setValue(getDefaultValue());
        valueChanged();
        invalid();
        endEdit();
        return kMouseEventHandled;
    }
    return CVerticalSlider::onMouseDown(where, buttons);
}

bool CHVArrowArcSlider::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& /*axis*/, const float& /*distance*/,
                                const CButtonState& /*buttons*/)
{
    // Returning false leaves the wheel event unhandled by this control.
    return false;
}

} // namespace hv1
