#pragma once

#include <cstdint>

#include "gui/controls/cbuttons.h"

namespace hv1 {

// A push button drawn from images only (its title is never drawn):
// - the background is a vertical strip of two frames of the view's size,
//   the button at rest above and pressed below;
// - the icon is a sheet of 2 × 2 cells: column 0 normal, column 1 hovered;
//   row 0 off, row 1 on (value above 0.5).
class CHVButton : public VSTGUI::CTextButton {
public:
    // background_name may be null: no background image.
    CHVButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag,
              VSTGUI::CTextButton::Style style, const char* background_name);
    CHVButton(const CHVButton& other);
    ~CHVButton() noexcept override;
    CLASS_METHODS(CHVButton, VSTGUI::CTextButton)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // Stores v as it is (draw clamps it) and follows it with the icon row.
    void setValue(float v) override;

    bool isPressed() const { return pressed; }
    bool isHovered() const { return hovered; }
    bool isActive() const { return active; }

private:
    bool pressed = false; // the left button went down here and the gesture has not ended
    bool hovered = false; // the mouse is over the button
    bool active = false;  // the value is above 0.5: selects the icon row
};

} // namespace hv1
