/*
 * Edits two coordinates through one control value. calculateValue packs x and y into that value,
 * and calculateXY unpacks them. Drags, the wheel and drawing all unpack, change x or y, clamp them
 * with boundValues and pack again. A drag runs between beginEdit and endEdit, and mouseStartValue
 * holds the value a cancel restores.
 */
#include "gui/controls/cxypad.h"

#include <cmath>

#include "gui/cdrawcontext.h"

namespace VSTGUI {

CXYPad::CXYPad(const CRect& size) : CParamDisplay(size)
{
    // The packed value goes a little past 1 (x up to 1, plus y up to 0.0001), so the range is
    // widened to 2.
    CParamDisplay::setMax(2.f);
}

CXYPad::CXYPad(const CXYPad& other)
    : CParamDisplay(other), mouseStartValue(other.mouseStartValue), stopTrackingOnMouseExit(other.stopTrackingOnMouseExit)
{
}

float CXYPad::calculateValue(float x, float y)
{
    // Example: x 0.25, y 0.5 gives 0.25 + 500 ten-millionths = 0.25005.
    x = std::floor(x * 1000.f + 0.5f) * 0.001f;
    y = std::floor(y * 1000.f + 0.5f) * 0.0000001f;
    return x + y;
}

void CXYPad::calculateXY(float value, float& x, float& y)
{
    x = std::floor(value * 1000.f + 0.5f) * 0.001f;
    // Unpacking 0.25005: rounding to thousandths gives x 0.25, and the remainder 0.00005 times ten
    // million is 500 thousandths, so y is 0.5. Float rounding makes this only approximate.
    y = std::floor((value - x) * 10000000.f + 0.5f) * 0.001f;
}

void CXYPad::boundValues(float& x, float& y)
{
    x = x < 0.f ? 0.f : (x > 1.f ? 1.f : x);
    y = y < 0.f ? 0.f : (y > 1.f ? 1.f : y);
}

void CXYPad::draw(CDrawContext* context)
{
    drawBack(context);
    float x = 0.f;
    float y = 0.f;
    calculateXY(getValue(), x, y);
    const CCoord handle = getRoundRectRadius();
    const CCoord width = getWidth() - handle;
    const CCoord height = getHeight() - handle;
    // The handle's left and top edges travel over the size less one diameter, so the circle stays
    // inside the view at 0 and at 1.
    CRect r(x * width, y * height, x * width + handle, y * height + handle);
    r.offset(size.left, size.top);
    context->setFillColor(getFontColor());
    context->setDrawMode(kAntiAliasing);
    context->drawEllipse(r, kDrawFilled);
    setDirty(false);
}

CMouseEventResult CXYPad::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Saved before any movement so onMouseCancel can restore it.
    mouseStartValue = getValue();
    beginEdit();
    // beginEdit must come first, because onMouseMoved ignores moves outside an edit.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CXYPad::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // The edit may already have ended when the pointer left the pad.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing())
        return kMouseEventNotHandled;
    if (stopTrackingOnMouseExit && !hitTest(where, buttons)) {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    // The handle's centre follows the pointer.
    const CCoord handle = getRoundRectRadius();
    const CCoord width = getWidth() - handle;
    const CCoord height = getHeight() - handle;
    // Example: a width of 110 with a handle of 10 and the pointer 60 in gives (60 - 5) / 100 =
    // 0.55. A view no larger than the handle yields 0, avoiding division by zero.
    float x = width > 0. ? static_cast<float>((where.x - size.left - handle / 2.) / width) : 0.f;
    float y = height > 0. ? static_cast<float>((where.y - size.top - handle / 2.) / height) : 0.f;
    boundValues(x, y);
    setValue(calculateValue(x, y));
    valueChangedWhenMoved();
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseCancel()
{
    if (isEditing()) {
        setValue(mouseStartValue);
        valueChangedWhenMoved();
        endEdit();
    }
    return kMouseEventHandled;
}

bool CXYPad::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& /*buttons*/)
{
    if (!getMouseEnabled())
        return false;
    float x = 0.f;
    float y = 0.f;
    calculateXY(getValue(), x, y);
    if (axis == kMouseWheelAxisX)
        x -= distance * getWheelInc();
    else
        y -= distance * getWheelInc();
    boundValues(x, y);
    setValue(calculateValue(x, y));
    oneStepEditWhenMoved();
    return true;
}

} // namespace VSTGUI
