/*
 * Drives tooltips with three states (hidden, waiting, showing), fed by the frame's mouse events
 * and a timer. Entering a view with a non-empty tooltip attribute starts the timer in the waiting
 * state. When the timer notifies, the tip is shown only if the state is still waiting. Leaving
 * that view, a click, or entering another view stops the timer and hides any shown tip.
 */
#include "gui/ctooltipsupport.h"

#include <vector>

#include "gui/cframe.h"

namespace VSTGUI {

CTooltipSupport::CTooltipSupport(CFrame* frame, std::uint32_t delay)
    : frame(frame), timer(makeOwned<CVSTGUITimer>(this, delay, false)), delay(delay)
{
}

CTooltipSupport::~CTooltipSupport() noexcept
{
    timer->stop();
}

void CTooltipSupport::onMouseEntered(CView* view)
{
    hideTooltip();
    std::uint32_t tipSize = 0;
    // The attribute must exist and be non-empty; otherwise the state stays hidden after the
    // hideTooltip above.
    if (!view || !view->getAttributeSize(kCViewTooltipAttribute, tipSize) || tipSize == 0)
        return;
    currentView = view;
    state = kWaiting;
    timer->start();
}

void CTooltipSupport::onMouseExited(CView* view)
{
    // Exits from other views are ignored, so a late exit from the previous view cannot hide the
    // tip of the view just entered.
    if (view && view == currentView.get())
        hideTooltip();
}

void CTooltipSupport::onMouseMoved(const CPoint& /*where*/) {}

void CTooltipSupport::onMouseDown(const CPoint& /*where*/)
{
    // The tip of the clicked view does not come back until the mouse
    // enters a view again.
    timer->stop();
    if (state == kShowing)
        if (IPlatformFrame* platform = frame->getPlatformFrame())
            platform->hideTooltip();
    state = kHidden;
}

void CTooltipSupport::hideTooltip()
{
    timer->stop();
    if (state == kShowing)
        if (IPlatformFrame* platform = frame->getPlatformFrame())
            platform->hideTooltip();
    state = kHidden;
    currentView = nullptr;
}

CMessageResult CTooltipSupport::notify(CBaseObject* sender, IdStringPtr /*msg*/)
{
    if (sender != timer.get())
        return kMessageUnknown;
    timer->stop();
    // A click or exit before the timer fires leaves the state hidden, so a late notification shows
    // nothing.
    if (state == kWaiting)
        showTooltip();
    return kMessageNotified;
}

bool CTooltipSupport::showTooltip()
{
    IPlatformFrame* platform = frame->getPlatformFrame();
    CView* view = currentView;
    std::uint32_t tipSize = 0;
    if (!platform || !view || !view->isAttached() || !view->getAttributeSize(kCViewTooltipAttribute, tipSize) ||
        tipSize == 0)
        return false;
    // One extra zero byte keeps the text terminated even if the stored attribute lacks a
    // terminator.
    std::vector<char> text(tipSize + 1, '\0');
    std::uint32_t outSize = 0;
    view->getAttribute(kCViewTooltipAttribute, tipSize, text.data(), outSize);
    // The view's rectangle in frame coordinates.
    CPoint topLeft = view->getViewSize().getTopLeft();
    CPoint bottomRight = view->getViewSize().getBottomRight();
    // The view size is in parent coordinates, so both corners are converted through the parent;
    // normalize reorders the edges if the conversion swapped them.
    if (CView* parent = view->getParentView()) {
        parent->localToFrame(topLeft);
        parent->localToFrame(bottomRight);
    }
    CRect rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    rect.normalize();
    if (!platform->showTooltip(rect, text.data()))
        return false;
    // Showing is recorded only after the platform accepted the tip, so a refused tip leaves
    // nothing for hideTooltip to hide.
    state = kShowing;
    return true;
}

} // namespace VSTGUI
