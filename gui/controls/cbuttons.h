#pragma once

#include <cstdint>

#include "gui/ccolor.h"
#include "gui/cfont.h"
#include "gui/controls/ccontrol.h"
#include "gui/cstring.h"

namespace VSTGUI {

// A push button with a title and an optional icon. The kick style reports
// its maximum and then its minimum for each click released inside; the
// on/off style toggles between minimum and maximum.
class CTextButton : public CControl {
public:
    enum Style { kKickStyle = 0, kOnOffStyle };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, std::int32_t tag = -1,
                UTF8StringPtr title = nullptr, Style style = kKickStyle);
    CTextButton(const CTextButton& other);
    CLASS_METHODS(CTextButton, CControl)

    virtual void setTitle(const UTF8String& newTitle);
    const UTF8String& getTitle() const { return title; }
    virtual void setFont(CFontRef newFont);
    CFontRef getFont() const { return font; }
    virtual void setTextColor(const CColor& color);
    const CColor& getTextColor() const { return textColor; }
    virtual void setTextColorHighlighted(const CColor& color);
    const CColor& getTextColorHighlighted() const { return textColorHighlighted; }
    virtual void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    virtual void setFrameColorHighlighted(const CColor& color);
    const CColor& getFrameColorHighlighted() const { return frameColorHighlighted; }
    virtual void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    virtual void setRoundRadius(CCoord radius);
    CCoord getRoundRadius() const { return roundRadius; }
    virtual void setTextAlignment(CHoriTxtAlign hAlign);
    CHoriTxtAlign getTextAlignment() const { return textAlignment; }
    // The button keeps its own references to its icons.
    virtual void setIcon(CBitmap* bitmap);
    CBitmap* getIcon() const { return icon; }
    virtual void setIconHighlighted(CBitmap* bitmap);
    CBitmap* getIconHighlighted() const { return iconHighlighted; }
    virtual void setStyle(Style newStyle);
    Style getStyle() const { return style; }

    void draw(CDrawContext* context) override;
    // Left button alone: remembers the value as the entry state, begins an
    // edit and tracks the pointer.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    // While editing: the maximum (kick) or the toggled value (on/off) while
    // the pointer is inside, the entry state outside.
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // Return or Space click the button.
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;

protected:
    // The value when the current gesture began.
    float fEntryState = 0.f;

private:
    UTF8String title;
    SharedPointer<CFontDesc> font;
    SharedPointer<CBitmap> icon;
    SharedPointer<CBitmap> iconHighlighted;
    CColor textColor = kBlackCColor;
    CColor textColorHighlighted = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CColor frameColorHighlighted = kBlackCColor;
    CCoord frameWidth = 1.;
    CCoord roundRadius = 6.;
    CHoriTxtAlign textAlignment = kCenterText;
    Style style;
};

} // namespace VSTGUI
