#pragma once

#include <cstdint>

#include "gui/controls/cslider.h"

namespace hv1 {

// A vertical slider drawn as an arrow that swings around a pivot on the
// view's right edge (side 0, pointing left) or left edge (pointing right),
// over an arc printed on the background. A spread above 0 draws two arrows
// that far apart, centred on the value's angle. Angles are measured from
// the horizontal, growing upwards on screen. Right click resets the value
// to the default.
class CHVArrowArcSlider : public VSTGUI::CVerticalSlider {
public:
    // iMinPos, iMaxPos: the handle's travel (y, parent coordinates). At a
    // distance of the view's width from the pivot the arrow points at the
    // height of iMaxPos for value 0 and of iMinPos for value 1.
    CHVArrowArcSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag,
                      std::int32_t iMinPos, std::int32_t iMaxPos, VSTGUI::CBitmap* background);
    CHVArrowArcSlider(const CHVArrowArcSlider& other);
    ~CHVArrowArcSlider() noexcept override;
    CLASS_METHODS(CHVArrowArcSlider, VSTGUI::CVerticalSlider)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // The wheel does not move the slider.
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;

    // 0: pivot on the right edge; otherwise on the left edge.
    void setArrowSide(std::int32_t side);
    // Degrees between the two arrows; 0 draws one.
    void setArrowSpread(double degrees);

    std::int32_t getArrowSide() const { return arrow_side; }
    double getArrowSpread() const { return arrow_spread; } // radians
    double getArcStart() const { return arc_start; }
    double getArcSpan() const { return arc_span; }

private:
    void drawArrow(VSTGUI::CDrawContext* context, double theta) const;

    double arc_span = 0.;     // radians swept from value 0 to value 1
    double arc_start = 0.;    // arrow angle at value 0
    double arrow_spread = 0.; // radians between the two arrows
    std::int32_t arrow_side = 0;
};

} // namespace hv1
