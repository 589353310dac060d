/*
 * Hands construction unchanged to CHorizontalSlider and overrides only the wheel handler, which
 * returns false: a wheel event over the slider is reported as not handled and never changes the
 * slider's value.
 */
#include "editor/controls/csimple_slider.h"

namespace hv1 {

using namespace VSTGUI;

CSimpleSlider::CSimpleSlider(const CRect& size, IControlListener* listener, std::int32_t tag, std::int32_t iMinPos,
                             std::int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                             std::int32_t style)
    : CHorizontalSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, style)
{
}

CSimpleSlider::CSimpleSlider(const CSimpleSlider& other) = default;

CSimpleSlider::~CSimpleSlider() noexcept = default;

bool CSimpleSlider::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& /*axis*/, const float& /*distance*/,
                            const CButtonState& /*buttons*/)
{
    return false;
}

} // namespace hv1
