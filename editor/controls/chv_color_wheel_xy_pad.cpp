/*
 * Keeps the handle's position in the XY pad's single packed value and reads it two ways: setValue
 * decodes it to centred coordinates and derives the angle in degrees and the radius in percent of
 * radius_limit, while setAngle and setRadius go the other way through moveHandle, which packs a
 * position and passes it back through setValue. radius_limit comes from the handle diameter and
 * frame width in setRoundRectRadius, and it bounds the radius scale, the drawn handle and the hit
 * area. Right click resets to the centre.
 */
#include "editor/controls/chv_color_wheel_xy_pad.h"

#include <cmath>
#include <numbers>

#include "gui/cdrawcontext.h"

namespace hv1 {

using namespace VSTGUI;

namespace {

constexpr float two_pi_f = 6.2831855f;
constexpr float centre_value = 0.50005f; // x = y = 0.5

// The position of an XY pad value, centred: -1..1, y growing downwards.
struct centred_position {
    float x;  // 0..1
    float y;  // 0..1
    float cx; // 2x - 1
    float cy; // 2y - 1
};

centred_position decode(float value)
{
    centred_position p{};
    CXYPad::calculateXY(value, p.x, p.y);
    p.cx = 2.f * p.x - 1.f;
    p.cy = 2.f * p.y - 1.f;
    return p;
}

} // namespace

CHVColorWheelXYPad::CHVColorWheelXYPad(const CRect& size, IControlListener* listener, hv1::uid angle_uid,
                                       hv1::uid radius_uid, CBitmap* background)
    : CXYPad(size), angle_uid(angle_uid.value()), radius_uid(radius_uid.value())
{
    setListener(listener);
    if (background)
        setBackground(background);
    // Must come before setRoundRectRadius, which reads the frame width to compute radius_limit.
    setFrameWidth(2.5);
    setRoundRectRadius(12.);
    setDefaultValue(centre_value);
    setValue(centre_value);
    setFontColor(CColor(255, 255, 255, 0));
}

CHVColorWheelXYPad::CHVColorWheelXYPad(const CHVColorWheelXYPad& other) = default;

CHVColorWheelXYPad::~CHVColorWheelXYPad() noexcept = default;

void CHVColorWheelXYPad::setValue(float v)
{
    // Only a changed value goes to the base, but angle and radius are worked out on every call,
    // including the calls from moveHandle.
    if (v != getValue())
        CXYPad::setValue(v);

    const centred_position p = decode(v);
    if (p.cx == 0.f || p.cy == 0.f)
        return; // on a centre line: angle and radius stay
    // Up is negative cy, so this measures from straight up toward the left. For example, cx = cy =
    // -0.5 (up and left) gives atan2(0.5, 0.5) = π/4, so the angle is 45.
    float a = std::atan2(-p.cx, -p.cy);
    // atan2 returns (-π, π]; adding 2π moves right-side angles into [π, 2π), so the angle stays in
    // [0, 360).
    if (a < 0.f)
        a += two_pi_f;
    angle = static_cast<float>(static_cast<double>(a) * 180. / std::numbers::pi);
    // For example, cx = cy = -0.5 with a limit of 1 gives r ≈ 0.707 and a radius of 70.7.
    // Distances beyond the limit are held at 100.
    const float r = std::sqrt(p.cx * p.cx + p.cy * p.cy) / radius_limit;
    radius = r > 1.f ? 100.f : 100.f * r;
}

void CHVColorWheelXYPad::setRadius(float r)
{
    if (r == getRadius())
        return;
    radius = r;
    moveHandle();
    invalid();
}

void CHVColorWheelXYPad::setAngle(float a)
{
    if (a == getAngle())
        return;
    angle = a;
    moveHandle();
    invalid();
}

void CHVColorWheelXYPad::moveHandle()
{
    const float theta = angle * std::numbers::pi_v<float> / 180.f;
    // For example, angle 90, radius 100 and limit 1 give k = -1, px = 0 and py = 0.5: the left end
    // of the horizontal centre line.
    const float k = -0.01f * radius_limit * radius;
    const float px = (1.f + k * std::sin(theta)) / 2.f;
    const float py = (1.f + k * std::cos(theta)) / 2.f;
    // setValue then reads angle and radius back from this position, overwriting the values just
    // stored, except on a centre line.
    setValue(calculateValue(px, py));
}

void CHVColorWheelXYPad::setRoundRectRadius(const CCoord& s)
{
    if (s != getRoundRectRadius())
        CXYPad::setRoundRectRadius(s);
    const double width = getWidth();
    // For example, width 200, diameter 12 and frame 2.5 give (200 - 4.75) / 200 ≈ 0.976.
    radius_limit = static_cast<float>(((s - getFrameWidth()) * -0.5 + width) / width);
}

void CHVColorWheelXYPad::draw(CDrawContext* context)
{
    drawBack(context, nullptr);

    const centred_position p = decode(getValue());
    const float d = std::sqrt(p.cx * p.cx + p.cy * p.cy);
    float px = p.x;
    float py = p.y;
    // Only the drawing is held to the circle; the stored value keeps the outside position.
    if (d > radius_limit) {
        // Beyond the rim: the same direction, on the limit circle.
        const float a = std::atan2(-p.cy, p.cx);
        px = (1.f + radius_limit * std::cos(a)) / 2.f;
        py = (1.f - radius_limit * std::sin(a)) / 2.f;
    }

    const CCoord s = getRoundRectRadius();
    const CRect& view = getViewSize();
    // The travel is reduced by the diameter s, so at px = 0 or 1 the handle touches the view's
    // edge without crossing it.
    const CCoord left = view.left + (view.getWidth() - s) * px;
    const CCoord top = view.top + (view.getHeight() - s) * py;
    const CRect handle(left, top, left + s, top + s);

    context->setLineWidth(getFrameWidth());
    context->setFrameColor(getFrameColor());
    context->setFillColor(getFontColor());
    context->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
    context->drawEllipse(handle, kDrawFilledAndStroked);

    setDirty(false);
}

CMouseEventResult CHVColorWheelXYPad::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.isRightButton()) {
        // Already at the default: nothing is reported, and no edit gesture is opened.
        if (getValue() == getDefaultValue())
            return kMouseEventNotHandled;
        // The listener may drop the last reference to this control.
        const SharedPointer<CView> self(this);
        beginEdit();
        setValue(getDefaultValue());
        // At the centre both centred coordinates are 0, so setValue keeps the old angle and
        // radius; they are zeroed here instead.
        angle = 0.f;
        radius = 0.f;
        valueChanged();
        invalid();
        endEdit();
        return kMouseEventHandled;
    }
    if (buttons.isLeftButton())
        return CXYPad::onMouseDown(where, buttons);
    return kMouseEventNotHandled;
}

bool CHVColorWheelXYPad::hitTest(const CPoint& where, const CButtonState& buttons)
{
    const CRect& view = getViewSize();
    const CPoint centre = view.getCenter();
    // Each axis is scaled by its own half size, so on a view that is not square the accepted area
    // is an ellipse.
    const double dx = (where.x - centre.x) / (view.getWidth() / 2.);
    const double dy = (where.y - centre.y) / (view.getHeight() / 2.);
    if (std::sqrt(dx * dx + dy * dy) > radius_limit)
        return false;
    return CXYPad::hitTest(where, buttons);
}

bool CHVColorWheelXYPad::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& /*axis*/,
                                 const float& /*distance*/, const CButtonState& /*buttons*/)
{
    return false;
}

} // namespace hv1
