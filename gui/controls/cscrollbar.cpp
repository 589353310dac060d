/*
 * Implements a scroll bar whose value 0..1 places a scroller inside an area inset 2 pixels from
 * the view. The scroller's length is the visible share of the content. It is recomputed when the
 * scroll size, the view size or the visuals change, and a length of 0 means nothing to scroll,
 * which turns off click and wheel handling. Dragging the scroller maps pointer travel to value
 * between onMouseDown and onMouseUp, a click beside it steps one page, and a cancel restores the
 * value the drag started from.
 */
#include "gui/controls/cscrollbar.h"

#include <algorithm>

#include "gui/cdrawcontext.h"
#include "gui/cgraphicspath.h"

namespace VSTGUI {

namespace {

// The scroller never gets shorter than this, even for very long content.
constexpr CCoord kMinScrollerLength = 8.;

} // namespace

CScrollbar::CScrollbar(const CRect& size, IControlListener* listener, std::int32_t tag, ScrollbarDirection style,
                       const CRect& scrollSize)
    : CControl(size, listener, tag), direction(style), scrollSize(scrollSize)
{
    setWantsFocus(false);
    setWheelInc(0.1f);
    // Two pixels of padding on each side between the border and the scroller.
    scrollerArea = size;
    scrollerArea.inset(2., 2.);
    calculateScrollerLength();
}

CScrollbar::CScrollbar(const CScrollbar& scrollbar) = default;

void CScrollbar::setScrollSize(const CRect& ssize)
{
    if (scrollSize == ssize)
        return;
    scrollSize = ssize;
    calculateScrollerLength();
    setDirty();
}

void CScrollbar::onVisualChange()
{
    calculateScrollerLength();
    setDirty();
}

void CScrollbar::calculateScrollerLength()
{
    const CCoord visible = direction == kHorizontal ? size.getWidth() : size.getHeight();
    const CCoord content = direction == kHorizontal ? scrollSize.getWidth() : scrollSize.getHeight();
    const CCoord area = direction == kHorizontal ? scrollerArea.getWidth() : scrollerArea.getHeight();
    // Content no larger than the view, or no room for a scroller, gives length 0.
    if (content <= 0. || visible >= content || area <= 0.) {
        // Nothing to scroll.
        scrollerLength = 0.;
        return;
    }
    // Area 96, visible 100 and content 400 give 24; content 10000 gives 0.96, raised to 8; the
    // outer min keeps the scroller inside the area.
    scrollerLength = std::min(area, std::max(kMinScrollerLength, area * visible / content));
}

CRect CScrollbar::getScrollerRect() const
{
    CRect r = scrollerArea;
    // value is clamped only for placement; the scroller moves over the area minus its own length:
    // area 96, scroller 24 and value 0.5 put its start 36 past the area's start.
    const float v = std::clamp(value, 0.f, 1.f);
    if (direction == kHorizontal) {
        r.left += (scrollerArea.getWidth() - scrollerLength) * v;
        r.right = r.left + scrollerLength;
    } else {
        r.top += (scrollerArea.getHeight() - scrollerLength) * v;
        r.bottom = r.top + scrollerLength;
    }
    return r;
}

void CScrollbar::draw(CDrawContext* context)
{
    context->setDrawMode(kAliasing);
    context->setLineStyle(kLineSolid);
    context->setLineWidth(1.);
    if (backgroundColor.alpha > 0) {
        context->setFillColor(backgroundColor);
        context->drawRect(size, kDrawFilled);
    }
    if (frameColor.alpha > 0) {
        context->setFrameColor(frameColor);
        context->drawRect(size, kDrawStroked);
    }
    if (scrollerLength > 0. && scrollerColor.alpha > 0) {
        const CRect scroller = getScrollerRect();
        // Half the shorter side rounds the ends fully.
        const CCoord radius = std::min(scroller.getWidth(), scroller.getHeight()) / 2.;
        const SharedPointer<CGraphicsPath> path = owned(context->createRoundRectGraphicsPath(scroller, radius));
        // Non-integral coordinates are turned on only for the scroller, after the aliased
        // background and frame.
        context->setDrawMode(kAntiAliasing | kNonIntegralMode);
        context->setFillColor(scrollerColor);
        context->drawGraphicsPath(path, CDrawContext::kPathFilled);
    }
    setDirty(false);
}

void CScrollbar::doStepping(const CPoint& where)
{
    // A click beside the scroller moves one page towards the click.
    const CRect scroller = getScrollerRect();
    // The click counts as before the scroller when it lies left of it (horizontal) or above it
    // (vertical).
    const bool before = direction == kHorizontal ? where.x < scroller.left : where.y < scroller.top;
    const CCoord visible = direction == kHorizontal ? size.getWidth() : size.getHeight();
    const CCoord content = direction == kHorizontal ? scrollSize.getWidth() : scrollSize.getHeight();
    // One page in value units is the visible length over the scrollable excess: visible 100 and
    // content 400 give 100/300, about 0.33. The max with 1 prevents dividing by zero or a negative
    // when content barely exceeds the view.
    const float page = static_cast<float>(visible / std::max(1., content - visible));
    value += before ? -page : page;
    // bounceValue keeps the value inside its range; the change is reported as an edit only when
    // the control is then dirty.
    bounceValue();
    if (isDirty()) {
        beginEdit();
        valueChanged();
        endEdit();
        invalid();
    }
}

CMouseEventResult CScrollbar::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Without a scroller the bar ignores clicks.
    if (!buttons.isLeftButton() || scrollerLength <= 0.)
        return kMouseEventNotHandled;
    if (!getScrollerRect().pointInside(where)) {
        doStepping(where);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // The pointer and value at the drag start let onMouseMoved add relative travel and let
    // onMouseCancel restore the value.
    scrolling = true;
    startPoint = where;
    startValue = value;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    if (!scrolling)
        return kMouseEventNotHandled;
    // travel is how far the scroller can move, and moving all of it changes value by 1: area 96
    // and scroller 24 give 72, so 36 pixels move value by 0.5.
    const CCoord travel = direction == kHorizontal ? scrollerArea.getWidth() - scrollerLength
                                                   : scrollerArea.getHeight() - scrollerLength;
    // When the scroller fills the whole area there is no travel and the drag changes nothing.
    if (travel > 0.) {
        const CCoord moved = direction == kHorizontal ? where.x - startPoint.x : where.y - startPoint.y;
        value = startValue + static_cast<float>(moved / travel);
        bounceValue();
        valueChangedWhenMoved();
    }
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (scrolling) {
        scrolling = false;
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseCancel()
{
    if (scrolling) {
        scrolling = false;
        // Restores the value from the drag start and reports it before ending the edit.
        value = startValue;
        valueChangedWhenMoved();
        endEdit();
    }
    return kMouseEventHandled;
}

bool CScrollbar::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& /*axis*/, const float& distance,
                         const CButtonState& buttons)
{
    if (!getMouseEnabled() || scrollerLength <= 0.)
        return false;
    // With the constructor's wheelInc of 0.1, one notch moves value by 0.1, or by 0.01 with Shift;
    // the inverted flag from the platform flips the sign first.
    float steps = distance;
    if (buttons & kMouseWheelInverted)
        steps = -steps;
    // Turning the wheel up scrolls towards the start.
    value -= (buttons & kShift) ? 0.1f * steps * wheelInc : steps * wheelInc;
    bounceValue();
    if (isDirty()) {
        invalid();
        valueChanged();
    }
    return true;
}

void CScrollbar::setViewSize(const CRect& newSize, bool invalidate)
{
    CControl::setViewSize(newSize, invalidate);
    // The scroller area follows the new size with the same 2-pixel padding, then the scroller
    // length is recomputed from it.
    scrollerArea = newSize;
    scrollerArea.inset(2., 2.);
    calculateScrollerLength();
}

} // namespace VSTGUI
