#pragma once

#include <cstdint>

#include "gui/controls/cslider.h"

namespace hv1 {

// A horizontal slider that leaves the mouse wheel alone, so that the wheel
// scrolls the panel around it. The base of the editor's callout slider.
class CSimpleSlider : public VSTGUI::CHorizontalSlider {
public:
    CSimpleSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag,
                  std::int32_t iMinPos, std::int32_t iMaxPos, VSTGUI::CBitmap* handle, VSTGUI::CBitmap* background,
                  const VSTGUI::CPoint& offset, std::int32_t style);
    CSimpleSlider(const CSimpleSlider& other);
    ~CSimpleSlider() noexcept override;
    CLASS_METHODS(CSimpleSlider, VSTGUI::CHorizontalSlider)

    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
};

} // namespace hv1
