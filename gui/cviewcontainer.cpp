/*
 * Keeps an ordered list of child views, each held by one reference, and passes drawing, redraw
 * requests, mouse events and attach/detach down the tree. Children are stored bottom to top:
 * drawing walks the list forward, while hit tests, mouse downs and wheel events walk it backward
 * so the top-most child answers first. Points and rectangles cross the container through
 * toChildCoordinates and fromChildCoordinates: first the view origin, then the transform, or the
 * reverse. A mouse down records the child that took it in mouseDownView, and later moves, the up
 * or a cancel go only to that child until the gesture ends. Loops that call into children either
 * copy the list or index it and hold each child, since a child's handler may add or remove views.
 */
#include "gui/cviewcontainer.h"

#include <algorithm>

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/controls/ccontrol.h"

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other)
    , backgroundColor(other.backgroundColor)
    , backgroundOffset(other.backgroundOffset)
    , backgroundColorDrawStyle(other.backgroundColorDrawStyle)
    , transform(other.transform)
{
    // Children whose class returns null from newCopy are left out of the copy. The new container
    // is not attached yet, so addView only stores each copy without calling attached.
    for (const auto& child : other.children)
        if (CView* copy = child->newCopy())
            CViewContainer::addView(copy);
}

CViewContainer::~CViewContainer() noexcept
{
    // The qualified call runs this class's removal, since derived overrides are already gone while
    // the destructor runs.
    CViewContainer::removeAll(true);
}

bool CViewContainer::addView(CView* pView) { return CViewContainer::addView(pView, nullptr); }

bool CViewContainer::addView(CView* pView, CView* pBefore)
{
    // Refusing a view that is already attached keeps a view from having two parents in a live
    // tree.
    if (!pView || pView == this || pView->isAttached())
        return false;
    // Adding the same view twice is refused, so each child appears once and holds one reference.
    if (std::any_of(children.begin(), children.end(), [pView](const auto& c) { return c.get() == pView; }))
        return false;
    // A null or unknown pBefore matches no entry, so the view is appended on top.
    auto position = std::find_if(children.begin(), children.end(), [pBefore](const auto& c) { return c.get() == pBefore; });
    // The false flag adopts the caller's reference instead of adding one, so the container becomes
    // the owner.
    children.insert(position, SharedPointer<CView>(pView, false));
    // A detached container only stores the child; it is attached and drawn when the container
    // itself is attached.
    if (isAttached()) {
        pView->attached(this);
        pView->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* pView, bool withForget)
{
    const auto found = std::find_if(children.begin(), children.end(), [pView](const auto& c) { return c.get() == pView; });
    if (found == children.end())
        return false;
    // Keep the view alive until it is fully out.
    const SharedPointer<CView> view = *found;
    if (isAttached()) {
        view->invalid();
        if (CFrame* frame = getFrame())
            frame->onViewRemoved(view);
        view->removed(this);
    }
    // A removed child must not keep getting the rest of a mouse gesture.
    if (mouseDownView == view.get())
        mouseDownView = nullptr;
    // The view may have been removed (or others added) meanwhile.
    std::erase_if(children, [pView](const auto& c) { return c.get() == pView; });
    // Worked count: container 1 plus the local hold 2; erasing leaves 1; remember makes 2; when
    // the local hold goes, the caller keeps 1.
    if (!withForget)
        view->remember();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // Last to first, each removed through the virtual operation.
    while (!children.empty()) {
        CView* last = children.back();
        // If an override refuses the removal, the entry is dropped directly so the loop still
        // ends.
        if (!removeView(last, withForget))
            children.pop_back();
    }
    mouseDownView = nullptr;
    return true;
}

bool CViewContainer::changeViewZOrder(CView* view, std::uint32_t newIndex)
{
    const auto found = std::find_if(children.begin(), children.end(), [view](const auto& c) { return c.get() == view; });
    // newIndex counts positions in the list without the moved view; index 0 puts it at the bottom,
    // drawn first and hit last.
    if (found == children.end() || newIndex >= children.size())
        return false;
    SharedPointer<CView> held = *found;
    children.erase(found);
    children.insert(children.begin() + newIndex, std::move(held));
    view->invalid();
    return true;
}

bool CViewContainer::isChild(CView* pView, bool deep) const
{
    for (const auto& child : children) {
        if (child.get() == pView)
            return true;
        if (deep)
            if (const auto* container = child->asViewContainer(); container && container->isChild(pView, true))
                return true;
    }
    return false;
}

std::uint32_t CViewContainer::getNbViews() const { return static_cast<std::uint32_t>(children.size()); }

CView* CViewContainer::getView(std::uint32_t index) const
{
    // Out-of-range indexes give null instead of failing.
    return index < children.size() ? children[index].get() : nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where, const GetViewOptions& options) const
{
    CPoint local = where;
    // The children's rectangles are in the container's local coordinates, so the point is mapped
    // once before the loop.
    toChildCoordinates(local);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!options.getIncludeInvisible() && !child->isVisible())
            continue;
        if (options.getMouseEnabled() && !child->getMouseEnabled())
            continue;
        // Views that take the mouse are under it only where they take clicks.
        if (options.getMouseEnabled() ? !child->hitTest(local, CButtonState()) : !child->getViewSize().pointInside(local))
            continue;
        // Without the deep option a container is returned like any other view. With it, a
        // container that has no hit inside is returned only when asked for; otherwise the search
        // goes on to the siblings below it.
        if (const auto* container = child->asViewContainer(); container && options.getDeep()) {
            if (CView* inner = container->getViewAt(local, options))
                return inner;
            if (options.getIncludeViewContainer())
                return child;
            continue;
        }
        return child;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    setDirty();
}

void CViewContainer::setBackgroundColorDrawStyle(CDrawStyle style)
{
    backgroundColorDrawStyle = style;
    setDirty();
}

CRect CViewContainer::getLocalBounds() const
{
    // Worked example: a size of (10, 20, 110, 70) gives (0, 0, 100, 50); a transform scaling by 2
    // turns that into (0, 0, 50, 25) for the children.
    CRect bounds(0, 0, size.getWidth(), size.getHeight());
    return transform.inverse().transform(bounds);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    const CRect bounds = getLocalBounds();
    // The bitmap is limited to the update area within the clip already set, and the old clip is
    // put back afterwards.
    if (CBitmap* bitmap = getDrawBackground()) {
        CRect oldClip;
        context->getClipRect(oldClip);
        CRect clip = updateRect;
        clip.bound(oldClip);
        context->setClipRect(clip);
        bitmap->draw(context, bounds, backgroundOffset);
        context->setClipRect(oldClip);
        return;
    }
    // A fully transparent colour draws nothing.
    if (backgroundColor.alpha == 0)
        return;
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setLineStyle(kLineSolid);
    context->setFillColor(backgroundColor);
    context->setFrameColor(backgroundColor);
    context->drawRect(bounds, backgroundColorDrawStyle);
}

void CViewContainer::setTransform(const CGraphicsTransform& t)
{
    // Setting the same transform again does not trigger a redraw.
    if (transform == t)
        return;
    transform = t;
    invalid();
}

bool CViewContainer::invalidateDirtyViews()
{
    // Hidden containers ask for no redraw; their dirty flags stay as they are.
    if (!isVisible())
        return true;
    // A dirty container repaints its whole area, which already covers every child.
    if (CView::isDirty()) {
        invalid();
        return true;
    }
    // By index: a view may leave the tree while it is invalidated.
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The held reference keeps the child alive if invalidating it removes it from the list.
        const SharedPointer<CView> child = children[i];
        if (!child->isVisible() || !child->isDirty())
            continue;
        if (auto* container = child->asViewContainer())
            container->invalidateDirtyViews();
        else
            child->invalid();
    }
    return true;
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip = updateRect;
    clip.bound(oldClip);
    // The update area is reduced to the current clip and the container's own rectangle; nothing is
    // drawn when this leaves an empty area or the view is fully transparent.
    clip.bound(size);
    if (!clip.isEmpty() && getAlphaValue() > 0.f) {
        const float oldAlpha = context->getGlobalAlpha();
        // Alpha multiplies down the tree: a 0.5 container inside a 0.5 parent draws at 0.25.
        context->setGlobalAlpha(oldAlpha * getAlphaValue());
        context->setClipRect(clip);
        {
            // Local coordinates map to the parent by applying the transform, then moving by the
            // view origin; the scope restores the context's transform when the block ends.
            CGraphicsTransform toParent = transform;
            toParent.translate(size.left, size.top);
            CDrawContext::Transform scope(*context, toParent);
            // Worked example: with origin (10, 20) and no transform, a clip of (15, 25, 40, 50)
            // becomes (5, 5, 30, 30) for the background and children.
            CRect localClip = clip;
            localClip.offset(-size.left, -size.top);
            transform.inverse().transform(localClip);
            drawBackgroundRect(context, localClip);
            drawChildren(context, localClip);
        }
        context->setClipRect(oldClip);
        context->setGlobalAlpha(oldAlpha);
    }
    // The flag is cleared even when nothing was drawn.
    setDirty(false);
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& clip)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        const SharedPointer<CView> child = children[i];
        if (!child->isVisible())
            continue;
        CRect area = child->getViewSize();
        // Each child draws only inside the part of its rectangle that meets the clip, with the
        // context clipped to that part.
        area.bound(clip);
        if (area.isEmpty())
            continue;
        context->setClipRect(area);
        child->drawRect(context, area);
    }
    // Restores the clip set by drawRect for any drawing after the children.
    context->setClipRect(clip);
}

bool CViewContainer::isDirty() const
{
    if (CView::isDirty())
        return true;
    const CRect bounds = getLocalBounds();
    for (const auto& child : children) {
        if (!child->isVisible() || !child->isDirty())
            continue;
        CRect area = child->getViewSize();
        // Dirty children lying wholly outside the container's visible area do not make it dirty.
        area.bound(bounds);
        if (!area.isEmpty())
            return true;
    }
    return false;
}

void CViewContainer::invalidRect(const CRect& rect)
{
    if (!isAttached() || !isVisible())
        return;
    // rect arrives in child coordinates and goes up in this container's parent coordinates, cut to
    // the container's rectangle.
    CRect inParent = rect;
    fromChildCoordinates(inParent);
    inParent.bound(size);
    if (inParent.isEmpty())
        return;
    if (CView* parent = getParentView())
        parent->invalidRect(inParent);
}

void CViewContainer::invalid()
{
    // The flag is cleared before the request, as in the base class.
    setDirty(false);
    invalidRect(getLocalBounds());
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local = where;
    toChildCoordinates(local);
    // A copy: the handlers may change the children.
    const ViewList candidates = children;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        // A modifier or right-button click on a control with a listener goes to the listener
        // first; a non-zero answer consumes the click before the control sees it.
        if (auto* control = dynamic_cast<CControl*>(child);
            control && control->getListener() && (buttons & (kAlt | kShift | kControl | kApple | kRButton))) {
            if (control->getListener()->controlModifierClicked(control, buttons) != 0)
                return kMouseEventHandled;
        }
        // Focus moves before the child handles the click.
        if (child->wantsFocus())
            if (CFrame* frame = getFrame())
                frame->setFocusView(child);
        // Each candidate gets its own copy of the point, so a handler changing it does not shift
        // the point for the next one.
        CPoint childWhere = local;
        const CMouseEventResult result = child->onMouseDown(childWhere, buttons);
        // A child that does not take the click lets the search go on to the children below it.
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        // Only a plain handled result captures the mouse, and only if the handler left the child
        // in this container; any other result is returned without a capture.
        if (result == kMouseEventHandled && isChild(child))
            mouseDownView = child;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::forwardToMouseDownView(CPoint& where, const CButtonState& buttons,
                                                         MouseHandler handler, bool buttonReleased)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    // Holding the child keeps it alive through its handler even if it is removed meanwhile.
    const SharedPointer<CView> view = mouseDownView;
    CPoint local = where;
    toChildCoordinates(local);
    const CMouseEventResult result = (view.get()->*handler)(local, buttons);
    // The capture is cleared only if it still names this child, since the handler may already have
    // set another.
    if ((buttonReleased || result == kMouseMoveEventHandledButDontNeedMoreEvents) && mouseDownView == view)
        mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    return forwardToMouseDownView(where, buttons, &CView::onMouseUp, true);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return forwardToMouseDownView(where, buttons, &CView::onMouseMoved, false);
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    const SharedPointer<CView> view = mouseDownView;
    // Cleared before the call, so events raised by the cancel handler do not reach the same child.
    mouseDownView = nullptr;
    view->onMouseCancel();
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    CPoint local = where;
    toChildCoordinates(local);
    const ViewList candidates = children;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        // The first child that uses the wheel ends the search.
        if (child->onWheel(local, axis, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::attached(CView* parent)
{
    // An already attached container returns false and does not attach its children again.
    if (!CView::attached(parent))
        return false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const SharedPointer<CView> child = children[i];
        child->attached(this);
    }
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // Children are detached before the container, so they still see it as attached while leaving.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const SharedPointer<CView> child = children[i];
        child->removed(this);
    }
    mouseDownView = nullptr;
    return CView::removed(parent);
}

CPoint& CViewContainer::toChildCoordinates(CPoint& point) const
{
    // Worked example: origin (10, 20), no transform: the point (15, 25) becomes (5, 5).
    point.offset(-size.left, -size.top);
    return transform.inverse().transform(point);
}

CPoint& CViewContainer::fromChildCoordinates(CPoint& point) const
{
    // The exact reverse of toChildCoordinates: transform first, then add the origin.
    transform.transform(point);
    return point.offset(size.left, size.top);
}

CRect& CViewContainer::fromChildCoordinates(CRect& rect) const
{
    transform.transform(rect);
    return rect.offset(size.left, size.top);
}

CPoint& CViewContainer::frameToLocal(CPoint& point) const
{
    // The parents map the point down to this container's parent coordinates first, then this
    // container maps it into its children's.
    if (CView* parent = getParentView())
        parent->frameToLocal(point);
    return toChildCoordinates(point);
}

CPoint& CViewContainer::localToFrame(CPoint& point) const
{
    // The point moves out of this container first, then up through each parent.
    fromChildCoordinates(point);
    if (CView* parent = getParentView())
        parent->localToFrame(point);
    return point;
}

} // namespace VSTGUI
