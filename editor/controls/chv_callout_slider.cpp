#include "editor/controls/chv_callout_slider.h"

#include <algorithm>
#include <ios>
#include <sstream>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

namespace hv1 {

using namespace VSTGUI;

namespace {

constexpr CColor callout_color{0x72, 0x72, 0x72, 255};
// Room for the anti-aliased edges of the glyphs on either side of the text.
constexpr CCoord callout_margin = 1.;

// The rectangle the value is centred in: the space over the handle, widened
// to the text where the text is wider, and moved back inside the slider at
// the ends of the travel: the slider's parent clips to the slider, and a
// value cut at the edge reads as another value ("100" for -100).
CRect callout_rect(const CRect& over_handle, CCoord text_width, const CRect& slider)
{
    const CCoord width = std::max(over_handle.getWidth(), text_width + 2. * callout_margin);
    if (width >= slider.getWidth())
        return CRect(slider.left, over_handle.top, slider.right, over_handle.bottom);
    const CCoord left = std::clamp(over_handle.getCenter().x - width / 2., slider.left, slider.right - width);
    return CRect(left, over_handle.top, left + width, over_handle.bottom);
}

} // namespace

CHVCalloutSlider::CHVCalloutSlider(const CRect& size, IControlListener* listener, std::int32_t tag,
                                   std::int32_t iMinPos, std::int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                                   const CPoint& offset)
    : CSimpleSlider(size, listener, tag, iMinPos, iMaxPos, handle, nullptr, offset, kHorizontal | kLeft),
      callout_font(makeOwned<CFontDesc>("Arial", 11))
{
    setSliderMode(kTouchMode);
    setWantsFocus(false);
    setBackground(background);
    // The handle runs along the bottom of the background, leaving the space
    // above it to the callout.
    if (handle && background)
        setOffsetHandle(CPoint(0., background->getHeight() - handle->getHeight()));
    setValueColor(callout_color);
}

CHVCalloutSlider::CHVCalloutSlider(const CHVCalloutSlider& other) = default;

CHVCalloutSlider::~CHVCalloutSlider() noexcept = default;

void CHVCalloutSlider::setCalloutFont(CFontDesc* font)
{
    if (font == callout_font.get())
        return;
    callout_font = font;
    invalid();
}

void CHVCalloutSlider::setCalloutSuffix(const UTF8String& suffix)
{
    if (suffix == callout_suffix)
        return;
    callout_suffix = suffix;
    invalid();
}

void CHVCalloutSlider::setCalloutPrecision(std::int32_t precision)
{
    if (precision == callout_precision)
        return;
    callout_precision = precision;
    invalid();
}

void CHVCalloutSlider::getCalloutText(UTF8String& text) const
{
    std::ostringstream stream;
    stream << std::fixed;
    stream.precision(callout_precision);
    stream << getValue();
    if (!callout_suffix.empty())
        stream << ' ' << callout_suffix.getString();
    text = UTF8String(stream.str());
}

void CHVCalloutSlider::draw(CDrawContext* context)
{
    if (CBitmap* back = getDrawBackground())
        back->draw(context, getViewSize(), CPoint(0., 0.), 1.f);

    const CRect handle_rect = calculateHandleRect(getValueNormalized());
    if (CBitmap* handle = getHandle())
        handle->draw(context, handle_rect, CPoint(0., 0.), 1.f);

    if (callout_font) {
        UTF8String text;
        getCalloutText(text);
        context->setFont(callout_font);
        context->setFontColor(getValueColor());
        CRect over_handle = handle_rect;
        over_handle.offsetInverse(getOffsetHandle());
        context->drawString(text, callout_rect(over_handle, context->getStringWidth(text), getViewSize()), kCenterText,
                            true);
    }

    setDirty(false);
}

CMouseEventResult CHVCalloutSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.isRightButton()) {
        // Always reported, even at the default: the reset is one gesture.
        // The listener may drop the last reference to this control.
        const SharedPointer<CView> self(this);
        beginEdit();
        setValue(getDefaultValue());
        valueChanged();
        endEdit();
        return kMouseEventHandled;
    }
    return CSimpleSlider::onMouseDown(where, buttons);
}

} // namespace hv1
