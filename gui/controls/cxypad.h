#pragma once

#include "gui/controls/cparamdisplay.h"

namespace VSTGUI {

// A two-dimensional pad. The position (x, y), each 0..1, x to the right
// and y downwards, is packed into the single value: x in thousandths, y in
// ten-millionths (calculateValue / calculateXY); the value range is 0..2.
// The handle is a circle of the round-rect radius's diameter, drawn with
// the font colour.
class CXYPad : public CParamDisplay {
public:
    explicit CXYPad(const CRect& size = CRect(0, 0, 0, 0));
    CXYPad(const CXYPad& other);
    CLASS_METHODS(CXYPad, CParamDisplay)

    void setStopTrackingOnMouseExit(bool state) { stopTrackingOnMouseExit = state; }
    bool getStopTrackingOnMouseExit() const { return stopTrackingOnMouseExit; }

    void draw(CDrawContext* context) override;
    // Left button alone: begins an edit and puts the handle's centre at the
    // pointer, following it until the button is released.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // Moves y (x for the horizontal axis) by the wheel increment.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    static float calculateValue(float x, float y);
    static void calculateXY(float value, float& x, float& y);

protected:
    static void boundValues(float& x, float& y);

    float mouseStartValue = 0.f;
    bool stopTrackingOnMouseExit = false;
};

} // namespace VSTGUI
