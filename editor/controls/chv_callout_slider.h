#pragma once

#include <cstdint>

#include "editor/controls/csimple_slider.h"
#include "gui/cfont.h"
#include "gui/cstring.h"

namespace hv1 {

// A horizontal slider whose handle carries its value as text just above
// it. The handle runs along the bottom of the background; a drag must start
// on the handle. Right click resets the value to the default.
class CHVCalloutSlider : public CSimpleSlider {
public:
    // iMinPos, iMaxPos: the handle's travel (x, parent coordinates).
    CHVCalloutSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, std::int32_t tag,
                     std::int32_t iMinPos, std::int32_t iMaxPos, VSTGUI::CBitmap* handle,
                     VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset);
    CHVCalloutSlider(const CHVCalloutSlider& other);
    ~CHVCalloutSlider() noexcept override;
    CLASS_METHODS(CHVCalloutSlider, CSimpleSlider)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // The callout's font; the slider keeps its own reference.
    void setCalloutFont(VSTGUI::CFontDesc* font);
    // Shown after a blank behind the value; empty for none.
    void setCalloutSuffix(const VSTGUI::UTF8String& suffix);
    // Digits after the decimal point.
    void setCalloutPrecision(std::int32_t precision);
    // The value in fixed notation with the callout precision, then the suffix.
    void getCalloutText(VSTGUI::UTF8String& text) const;

    VSTGUI::CFontDesc* getCalloutFont() const { return callout_font; }
    const VSTGUI::UTF8String& getCalloutSuffix() const { return callout_suffix; }
    std::int32_t getCalloutPrecision() const { return callout_precision; }

private:
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> callout_font;
    VSTGUI::UTF8String callout_suffix;
    std::int32_t callout_precision = 1;
};

} // namespace hv1
