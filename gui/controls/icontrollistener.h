#pragma once

#include <cstdint>

#include "gui/cbuttonstate.h"

namespace VSTGUI {

// Told of a control's value changes and of the start and end of gestures.
class IControlListener {
public:
    virtual ~IControlListener() noexcept = default;
    virtual void valueChanged(CControl* pControl) = 0;
    // A click with modifiers or the right button; non-zero takes the click
    // away from the control.
    virtual std::int32_t controlModifierClicked(CControl* /*pControl*/, CButtonState /*button*/) { return 0; }
    virtual void controlBeginEdit(CControl* /*pControl*/) {}
    virtual void controlEndEdit(CControl* /*pControl*/) {}
    virtual void controlTagWillChange(CControl* /*pControl*/) {}
    virtual void controlTagDidChange(CControl* /*pControl*/) {}
};

} // namespace VSTGUI
