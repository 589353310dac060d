/*
 * Runs the root of the view tree. open creates a platform frame through the platform factory and
 * attaches the tree; the platform then calls the platform* methods, which hold the frame, ignore
 * events once no platform frame is left and pass the rest to the public handlers. Keys go to
 * keyboard hooks, then the modal view, then the focus view. Mouse events go to the modal view when
 * one is set and otherwise through the container, while checkMouseViews keeps the chain of hovered
 * views in mouseViews and sends enter and exit calls as it changes. close and beforeDelete take
 * the tree down, and onViewRemoved clears focus, modal, tooltip and hover references into a
 * removed subtree.
 */
#include "gui/cframe.h"

#include <algorithm>

#include "gui/cdrawcontext.h"
#include "gui/coffscreencontext.h"
#include "gui/ctooltipsupport.h"
#include "gui/platform/iplatformfactory.h"

namespace VSTGUI {

// Keeps the frame, and the platform frame that called it, alive through a
// platform callback.
class FrameDispatchGuard {
public:
    // Each platform callback takes a reference and counts itself in dispatchDepth, so a close()
    // run inside the callback can see that a dispatch is under way.
    explicit FrameDispatchGuard(CFrame* frame) : frame(frame)
    {
        frame->remember();
        ++frame->dispatchDepth;
    }
    ~FrameDispatchGuard()
    {
        // Both steps come before forget(), which may release the last reference to the frame. The
        // parked platform frame is dropped only when the outermost callback ends.
        if (--frame->dispatchDepth == 0)
            frame->closedPlatformFrame = nullptr;
        frame->forget();
    }
    FrameDispatchGuard(const FrameDispatchGuard&) = delete;
    FrameDispatchGuard& operator=(const FrameDispatchGuard&) = delete;

private:
    CFrame* frame;
};

namespace {

// Walks up the parent chain; a view counts as inside itself.
bool isInside(const CView* view, const CView* ancestor)
{
    for (; view; view = view->getParentView())
        if (view == ancestor)
            return true;
    return false;
}

} // namespace

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor) : CViewContainer(size), editor(editor) {}

CFrame::~CFrame() noexcept = default;

void CFrame::beforeDelete()
{
    // Released without close(): take the tree down the same way.
    tooltips = nullptr;
    // Focus, modal and hover references are dropped without loose-focus or exit calls, before the
    // views are removed.
    focusView = nullptr;
    modalView = nullptr;
    mouseViews.clear();
    keyboardHooks.clear();
    if (isAttached())
        CViewContainer::removed(this);
    CViewContainer::removeAll(true);
    if (platformFrame) {
        platformFrame->onFrameClosed();
        platformFrame = nullptr;
    }
}

bool CFrame::open(void* systemWindow, PlatformType systemWindowType, IPlatformFrameConfig* config)
{
    // Refuses a frame that is open or that close() has begun on; closing is never reset, so a
    // closed frame does not open again.
    if (platformFrame || closing)
        return false;
    platformFrame = getPlatformFactory().createFrame(this, size, systemWindow, systemWindowType, config);
    if (!platformFrame)
        return false;
    // The tree is attached only once a platform frame exists; invalid() then asks for a full
    // redraw.
    attached(this);
    invalid();
    return true;
}

void CFrame::close()
{
    // The flag makes nested or repeated calls return at once, so the reference below is released
    // only once.
    if (closing)
        return;
    closing = true;
    const SharedPointer<CFrame> self(this);
    // A running gesture is cancelled and the hover chain dropped without exit calls, since every
    // view is about to be removed.
    if (getMouseDownView())
        CViewContainer::onMouseCancel();
    clearMouseViews(CPoint(), CButtonState(), false);
    if (tooltips) {
        tooltips->hideTooltip();
        tooltips = nullptr;
    }
    modalView = nullptr;
    focusView = nullptr;
    removeAll(true);
    keyboardHooks.clear();
    if (isAttached())
        CViewContainer::removed(this);
    // From here on platformFrame is null, so platform callbacks still under way return without
    // handling anything.
    if (platformFrame) {
        platformFrame->onFrameClosed();
        // A platform callback may be under way: the platform frame goes
        // when it returns.
        if (dispatchDepth > 0)
            closedPlatformFrame = std::move(platformFrame);
        platformFrame = nullptr;
    }
    forget();
}

bool CFrame::setZoom(double zoomFactor)
{
    if (zoomFactor <= 0.)
        return false;
    // The size without zoom. A 400×300 frame at zoom 1 given setZoom(2) keeps 400×300 as logical
    // size and becomes 800×600; a later setZoom(1.5) gives 800/2 by 600/2 and becomes 600×450.
    const CPoint logical(size.getWidth() / zoom, size.getHeight() / zoom);
    zoom = zoomFactor;
    setTransform(CGraphicsTransform().scale(zoomFactor, zoomFactor));
    setSize(logical.x * zoomFactor, logical.y * zoomFactor);
    invalid();
    return true;
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    if (width <= 0. || height <= 0.)
        return false;
    // The top-left corner stays put. An unchanged size returns true without a redraw.
    CRect newSize(size.left, size.top, size.left + width, size.top + height);
    if (newSize == size)
        return true;
    size = newSize;
    mouseableArea = newSize;
    if (platformFrame)
        platformFrame->setSize(newSize);
    invalid();
    return true;
}

void CFrame::enableTooltips(bool state, std::uint32_t delayTimeInMs)
{
    // Any visible tip is hidden before the support is replaced or dropped; enabling again makes a
    // new support with the new delay.
    if (tooltips)
        tooltips->hideTooltip();
    tooltips = state ? makeOwned<CTooltipSupport>(this, delayTimeInMs) : nullptr;
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook)
{
    // Null and already registered hooks are ignored, so each hook runs once per key.
    if (hook && std::find(keyboardHooks.begin(), keyboardHooks.end(), hook) == keyboardHooks.end())
        keyboardHooks.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook) { std::erase(keyboardHooks, hook); }

void CFrame::setFocusView(CView* view)
{
    if (view == focusView.get())
        return;
    // The new focus is stored before looseFocus runs, and old keeps the previous view referenced
    // through that call.
    const SharedPointer<CView> old = focusView;
    focusView = view;
    if (old)
        old->looseFocus();
    // looseFocus may have moved the focus again.
    if (view && focusView.get() == view)
        view->takeFocus();
}

bool CFrame::setModalView(CView* view)
{
    // A second modal view is refused. Taking the current one away (null) always returns true, even
    // when none is set.
    if (view && modalView)
        return false;
    if (!view) {
        // The field is cleared first, and old keeps the view referenced while removeView runs.
        if (const SharedPointer<CView> old = modalView) {
            modalView = nullptr;
            removeView(old, true);
        }
        return true;
    }
    // The gesture and the hover state under the modal view end here.
    if (getMouseDownView())
        CViewContainer::onMouseCancel();
    clearMouseViews(CPoint(), CButtonState(), true);
    if (tooltips)
        tooltips->hideTooltip();
    // The reference taken here is given back when addView fails.
    view->remember();
    if (!addView(view)) {
        view->forget();
        return false;
    }
    modalView = view;
    return true;
}

void CFrame::setCursor(CCursorType type)
{
    if (platformFrame)
        platformFrame->setMouseCursor(type);
}

bool CFrame::getCurrentMouseLocation(CPoint& where) const
{
    return platformFrame && platformFrame->getCurrentMousePosition(where);
}

CButtonState CFrame::getCurrentMouseButtons() const
{
    CButtonState buttons;
    if (platformFrame)
        platformFrame->getCurrentMouseButtons(buttons);
    return buttons;
}

void CFrame::onViewRemoved(CView* view)
{
    // A removed view may be an ancestor of the focus, modal, tooltip or hover views, so each is
    // checked along its parent chain. Hovered views inside it are dropped without exit calls.
    if (focusView && isInside(focusView, view))
        focusView = nullptr;
    if (modalView && isInside(modalView, view))
        modalView = nullptr;
    if (tooltips && tooltips->getCurrentView() && isInside(tooltips->getCurrentView(), view))
        tooltips->hideTooltip();
    std::erase_if(mouseViews, [view](const auto& v) { return isInside(v, view); });
}

bool CFrame::invalidateDirtyViews()
{
    // A closed or hidden frame has nothing to draw and reports success.
    if (!platformFrame || !isVisible())
        return true;
    return CViewContainer::invalidateDirtyViews();
}

void CFrame::invalidRect(const CRect& rect)
{
    if (!platformFrame || !isVisible())
        return;
    // Converted from child coordinates to the frame's own, cut to the frame and made integral; an
    // empty result never reaches the platform frame.
    CRect area = rect;
    fromChildCoordinates(area);
    area.bound(size);
    area.makeIntegral();
    if (!area.isEmpty())
        platformFrame->invalidRect(area);
}

std::int32_t CFrame::onKeyDown(VstKeyCode& keyCode)
{
    // Hooks run in registration order over a copy, and the first result other than -1 is returned
    // without any view seeing the key. Then the modal view, else the focus view, gets the key; -1
    // means nobody took it.
    const auto hooks = keyboardHooks;
    for (IKeyboardHook* hook : hooks) {
        // A hook may unregister others while running.
        if (std::find(keyboardHooks.begin(), keyboardHooks.end(), hook) == keyboardHooks.end())
            continue;
        if (const std::int32_t result = hook->onKeyDown(keyCode, this); result != -1)
            return result;
    }
    if (const SharedPointer<CView> modal = modalView)
        return modal->onKeyDown(keyCode);
    if (const SharedPointer<CView> focus = focusView)
        return focus->onKeyDown(keyCode);
    return -1;
}

std::int32_t CFrame::onKeyUp(VstKeyCode& keyCode)
{
    // Same order as onKeyDown: hooks still registered, then the modal view, then the focus view.
    const auto hooks = keyboardHooks;
    for (IKeyboardHook* hook : hooks) {
        if (std::find(keyboardHooks.begin(), keyboardHooks.end(), hook) == keyboardHooks.end())
            continue;
        if (const std::int32_t result = hook->onKeyUp(keyCode, this); result != -1)
            return result;
    }
    if (const SharedPointer<CView> modal = modalView)
        return modal->onKeyUp(keyCode);
    if (const SharedPointer<CView> focus = focusView)
        return focus->onKeyUp(keyCode);
    return -1;
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (tooltips)
        tooltips->onMouseDown(where);
    // A modal view gets every click in child coordinates. When it handles one and is still a
    // child, it becomes the mouse-down view, so the following moves and the release go to it.
    if (const SharedPointer<CView> modal = modalView) {
        CPoint local = where;
        toChildCoordinates(local);
        const CMouseEventResult result = modal->onMouseDown(local, buttons);
        if (result == kMouseEventHandled && isChild(modal))
            setMouseDownView(modal);
        return result;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // The release is routed first. The hover chain is then rebuilt with only the modifier keys as
    // button state, since no button is held any more.
    const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    // The gesture is over: the views under the mouse may have changed.
    checkMouseViews(where, CButtonState(buttons.getModifierState()));
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (tooltips)
        tooltips->onMouseMoved(where);
    // During a gesture, moves go only to the mouse-down view and the hover chain is left as it
    // was.
    if (getMouseDownView())
        return CViewContainer::onMouseMoved(where, buttons);
    checkMouseViews(where, buttons);
    if (const SharedPointer<CView> modal = modalView) {
        CPoint local = where;
        toChildCoordinates(local);
        return modal->onMouseMoved(local, buttons);
    }
    // Hover moves: the views under the mouse, deepest first.
    const auto views = mouseViews;
    // Walks a copy, since handlers may change mouseViews. Each view gets the point in its parent's
    // coordinates, and views already out of the tree are skipped.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        CView* view = *it;
        CView* parent = view->getParentView();
        if (!parent)
            continue;
        CPoint local = where;
        parent->frameToLocal(local);
        if (view->onMouseMoved(local, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    // Every hovered view gets an exit call, deepest first, and the event always counts as handled.
    clearMouseViews(where, buttons, true);
    if (tooltips)
        tooltips->hideTooltip();
    return kMouseEventHandled;
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
    if (tooltips)
        tooltips->hideTooltip();
    if (const SharedPointer<CView> modal = modalView) {
        CPoint local = where;
        toChildCoordinates(local);
        return modal->onWheel(local, axis, distance, buttons);
    }
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

void CFrame::checkMouseViews(const CPoint& where, const CButtonState& buttons)
{
    // The chain runs from a child of the frame down to the deepest mouse-enabled view at the
    // point, containers included; reaching the frame ends the walk.
    std::vector<SharedPointer<CView>> chain;
    for (CView* view = getViewAt(where, GetViewOptions().deep().mouseEnabled().includeViewContainer()); view;
         view = view->getParentView()) {
        if (view == this)
            break;
        chain.insert(chain.begin(), SharedPointer<CView>(view));
    }
    // Length of the prefix shared by the old and new chains. With old A,B,C and new A,B,D,E it is
    // 2: C gets an exit call, then D and E get enter calls, outermost first.
    std::size_t common = 0;
    while (common < chain.size() && common < mouseViews.size() && chain[common] == mouseViews[common])
        ++common;
    if (common == chain.size() && common == mouseViews.size())
        return;
    // mouseViews is replaced before any callback runs, while old keeps the previous chain
    // referenced for the exit calls.
    const auto old = mouseViews;
    mouseViews = chain;
    CButtonState state(buttons);
    // Exits run deepest first. A view without a parent gets no exit call, but the tooltip support
    // still hears of it.
    for (std::size_t i = old.size(); i-- > common;) {
        CView* view = old[i];
        if (CView* parent = view->getParentView()) {
            CPoint local = where;
            parent->frameToLocal(local);
            view->onMouseExited(local, state);
        }
        if (tooltips)
            tooltips->onMouseExited(view);
    }
    for (std::size_t i = common; i < chain.size(); ++i) {
        CView* view = chain[i];
        if (CView* parent = view->getParentView()) {
            CPoint local = where;
            parent->frameToLocal(local);
            view->onMouseEntered(local, state);
        }
    }
    // The tip belongs to the deepest view under the mouse that has one.
    if (tooltips) {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            // getAttributeSize only tells whether the view has a tooltip attribute. A tip already
            // tracking the same view is not restarted.
            std::uint32_t tipSize = 0;
            if ((*it)->getAttributeSize(kCViewTooltipAttribute, tipSize)) {
                if (tooltips->getCurrentView() != it->get())
                    tooltips->onMouseEntered(*it);
                break;
            }
        }
    }
}

void CFrame::clearMouseViews(const CPoint& where, const CButtonState& buttons, bool callMouseExit)
{
    // mouseViews ends empty even when no exit calls are wanted.
    const auto old = std::move(mouseViews);
    mouseViews.clear();
    if (!callMouseExit)
        return;
    CButtonState state(buttons);
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        CView* view = *it;
        if (CView* parent = view->getParentView()) {
            CPoint local = where;
            parent->frameToLocal(local);
            view->onMouseExited(local, state);
        }
    }
}

bool CFrame::platformDrawRect(CDrawContext* context, const CRect& rect)
{
    // Without a context nothing is drawn. The global state is saved and restored around drawing.
    if (!context)
        return false;
    FrameDispatchGuard guard(this);
    context->saveGlobalState();
    drawRect(context, rect);
    context->restoreGlobalState();
    return true;
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    // The guard comes before the check because a handler may close the frame; the frame and
    // platform frame stay alive until the callback returns. After close, events report not
    // handled.
    FrameDispatchGuard guard(this);
    if (!platformFrame)
        return kMouseEventNotHandled;
    return onMouseDown(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    FrameDispatchGuard guard(this);
    if (!platformFrame)
        return kMouseEventNotHandled;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    FrameDispatchGuard guard(this);
    if (!platformFrame)
        return kMouseEventNotHandled;
    return onMouseUp(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    FrameDispatchGuard guard(this);
    if (!platformFrame)
        return kMouseEventNotHandled;
    return onMouseExited(where, buttons);
}

void CFrame::platformOnMouseCancel()
{
    FrameDispatchGuard guard(this);
    if (platformFrame)
        CViewContainer::onMouseCancel();
}

bool CFrame::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                  const CButtonState& buttons)
{
    FrameDispatchGuard guard(this);
    return platformFrame && onWheel(where, axis, distance, buttons);
}

bool CFrame::platformOnKeyDown(VstKeyCode& keyCode)
{
    FrameDispatchGuard guard(this);
    // Only a result of 1 counts as handled for the platform; -1 and any other value report false.
    return platformFrame && onKeyDown(keyCode) == 1;
}

bool CFrame::platformOnKeyUp(VstKeyCode& keyCode)
{
    FrameDispatchGuard guard(this);
    return platformFrame && onKeyUp(keyCode) == 1;
}

void CFrame::platformOnActivate(bool /*state*/) {}

void CFrame::platformOnWindowActivate(bool state)
{
    // Deactivating the window hides the tip; activating does nothing.
    if (!state && tooltips)
        tooltips->hideTooltip();
}

void CFrame::platformScaleFactorChanged(double newScaleFactor)
{
    // Zero, negative and unchanged factors are ignored; a new factor redraws the whole frame.
    if (newScaleFactor <= 0. || newScaleFactor == scaleFactor)
        return;
    scaleFactor = newScaleFactor;
    invalid();
}

} // namespace VSTGUI
