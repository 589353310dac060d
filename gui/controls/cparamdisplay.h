/*
 * Declares the parameter display: its drawing settings, with their defaults (centred white text on
 * black, precision 2, corner radius 6, frame width 1, anti-aliasing on), and the protected hooks
 * that subclasses override to draw their own background and text.
 */
#pragma once

#include <cstdint>
#include <functional>

#include "gui/ccolor.h"
#include "gui/cfont.h"
#include "gui/controls/ccontrol.h"

namespace VSTGUI {

// A control that shows its value as text over a background (bitmap, else a
// filled rectangle with a frame).
class CParamDisplay : public CControl {
public:
    // Writes the text for value into utf8String; false falls back to the
    // number with the display's precision.
    using ValueToStringFunction = std::function<bool(float value, char utf8String[256], CParamDisplay* display)>;

    // style is a bit set read by draw and drawBack, for example kNoDrawStyle, kNoTextStyle,
    // kRoundRectStyle and kShadowText.
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, const std::int32_t style = 0);
    CParamDisplay(const CParamDisplay& paramDisplay);
    ~CParamDisplay() noexcept override;
    CLASS_METHODS(CParamDisplay, CControl)

    virtual void setFont(CFontRef fontID);
    CFontRef getFont() const { return fontID; }
    virtual void setFontColor(CColor color);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(CColor color);
    CColor getShadowColor() const { return shadowColor; }
    // This is the only setter here that does not redraw; the change shows at the next draw.
    virtual void setAntialias(bool state) { antialias = state; }
    bool getAntialias() const { return antialias; }
    virtual void setHoriAlign(CHoriTxtAlign hAlign);
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setTextInset(const CPoint& p);
    CPoint getTextInset() const { return textInset; }
    virtual void setRoundRectRadius(const CCoord& radius);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    virtual void setFrameWidth(const CCoord& width);
    CCoord getFrameWidth() const { return frameWidth; }
    virtual void setStyle(std::int32_t val);
    std::int32_t getStyle() const { return style; }
    virtual void setPrecision(std::uint8_t precision);
    std::uint8_t getPrecision() const { return valuePrecision; }
    void setValueToStringFunction(ValueToStringFunction func);

    void draw(CDrawContext* context) override;

protected:
    // newBack, when given, is drawn instead of any other background.
    virtual void drawBack(CDrawContext* context, CBitmap* newBack = nullptr);
    virtual void drawPlatformText(CDrawContext* context, UTF8StringPtr string);
    // Draws into size instead of the whole control, still inset by textInset.
    virtual void drawPlatformText(CDrawContext* context, UTF8StringPtr string, const CRect& size);
    // The style changed: redraw.
    virtual void drawStyleChanged();

    ValueToStringFunction valueToStringFunction;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    std::int32_t style;
    std::uint8_t valuePrecision = 2;
    // Held by reference count; the constructor sets it to the normal font.
    SharedPointer<CFontDesc> fontID;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kRedCColor;
    // x is taken off the left and right of the text area, y off the top and bottom.
    CPoint textInset;
    CCoord roundRectRadius = 6.;
    CCoord frameWidth = 1.;
    bool antialias = true;
};

} // namespace VSTGUI
