#pragma once

#include <cstdint>

#include "gui/ccolor.h"
#include "gui/controls/ccontrol.h"

namespace VSTGUI {

// A scroll bar: value 0..1 is the scroll position (0 at the left or top);
// the scroller's length shows the visible part of the scroll size.
class CScrollbar : public CControl {
public:
    enum ScrollbarDirection { kHorizontal, kVertical };

    // scrollSize: the size of the scrolled content.
    CScrollbar(const CRect& size, IControlListener* listener, std::int32_t tag, ScrollbarDirection style,
               const CRect& scrollSize);
    CScrollbar(const CScrollbar& scrollbar);
    CLASS_METHODS(CScrollbar, CControl)

    virtual void setScrollSize(const CRect& ssize);
    const CRect& getScrollSize() const { return scrollSize; }
    CRect& getScrollSize(CRect& rect) const { return rect = scrollSize; }
    ScrollbarDirection getDirection() const { return direction; }

    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setScrollerColor(const CColor& color) { scrollerColor = color; }
    CColor getScrollerColor() const { return scrollerColor; }
    void setBackgroundColor(const CColor& color) { backgroundColor = color; }
    CColor getBackgroundColor() const { return backgroundColor; }

    // Recomputes the scroller from the scroll size and the view.
    virtual void onVisualChange();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // One notch moves the value by the wheel increment (a tenth with Shift).
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    void setViewSize(const CRect& newSize, bool invalid = true) override;

    // The scroller's rectangle (parent coordinates).
    CRect getScrollerRect() const;

private:
    void calculateScrollerLength();
    void doStepping(const CPoint& where);

    ScrollbarDirection direction;
    CRect scrollSize;
    CRect scrollerArea;
    CCoord scrollerLength = 0.;
    CColor frameColor = kBlackCColor;
    CColor scrollerColor = kGreyCColor;
    CColor backgroundColor = kWhiteCColor;
    CPoint startPoint;
    float startValue = 0.f;
    bool scrolling = false;
};

} // namespace VSTGUI
