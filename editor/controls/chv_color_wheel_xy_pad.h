#pragma once

#include <cstdint>

#include "gui/controls/cxypad.h"
#include "shared/uid.h"

namespace hv1 {

// The round colour-wheel pad: a ring-shaped handle dragged inside a circular
// image. The handle's position is read as an angle around the centre
// (degrees in [0, 360): 0 straight up, 90 left, 180 down, 270 right) and a
// distance from it (0..100, in percent of the radius limit), which drive
// the pad's two parameters.
//
// The position lives in the XY pad's single value. Two display settings
// have a meaning of their own here: the round-rect radius is the handle's
// diameter and the frame width its ring's line width; the font colour
// fills the handle (transparent by default).
class CHVColorWheelXYPad : public VSTGUI::CXYPad {
public:
    // Tag -1; the handle is centred.
    CHVColorWheelXYPad(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, hv1::uid angle_uid,
                       hv1::uid radius_uid, VSTGUI::CBitmap* background);
    CHVColorWheelXYPad(const CHVColorWheelXYPad& other);
    ~CHVColorWheelXYPad() noexcept override;
    CLASS_METHODS(CHVColorWheelXYPad, VSTGUI::CXYPad)

    void draw(VSTGUI::CDrawContext* context) override;
    // Right button alone resets the pad to its centre, angle and radius to 0,
    // as one gesture; left button alone drags the handle.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // Only the circle of the radius limit belongs to the pad.
    bool hitTest(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons = -1) override;
    // The wheel does not move the pad.
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    // Takes angle and radius from the new position, except on the pad's
    // centre lines, where both keep their values.
    void setValue(float v) override;
    // Also computes the radius limit from the handle's size.
    void setRoundRectRadius(const VSTGUI::CCoord& radius) override;

    std::uint32_t getAngleUid() const { return angle_uid; }
    std::uint32_t getRadiusUid() const { return radius_uid; }
    // Move the handle without telling the listener.
    void setRadius(float r);
    void setAngle(float a);
    float getRadius() const { return radius; }
    float getAngle() const { return angle; }

    float getRadiusLimit() const { return radius_limit; }

private:
    // Puts the handle at (angle, radius).
    void moveHandle();

    float radius_limit = 1.f; // largest distance of the handle's centre, in centred units
    std::uint32_t angle_uid;
    std::uint32_t radius_uid;
    float angle = 0.f;
    float radius = 0.f;
};

} // namespace hv1
