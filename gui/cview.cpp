/*
 * Base view behaviour: geometry with a separate mouseable area, visibility and alpha that
 * invalidate, background bitmaps, a byte-blob attribute store that also holds tooltip text, attach
 * and remove bookkeeping, and idle calls. Idle calls come from one shared timer in
 * IdleViewUpdater. A view is listed there only while it is both attached and wanting idle, which
 * attached, removed, setWantsIdle and the destructor keep in step. The mouse and key handlers here
 * report not-implemented, and hitTest checks only the mouseable area.
 */
#include "gui/cview.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/cdrawcontext.h"
#include "gui/cvstguitimer.h"

namespace VSTGUI {

// Idle calls per second, read only when the shared timer is created, so a change takes effect once
// the timer is dropped and made again.
std::int32_t CView::idleRate = 30;
bool CView::kDirtyCallAlwaysOnMainThread = false;

namespace {

// One timer for every view that wants idle calls while attached.
class IdleViewUpdater {
public:
    static void add(CView* view)
    {
        auto& views = instance().views;
        // Duplicates are ignored, so each view is listed at most once.
        if (std::find(views.begin(), views.end(), view) != views.end())
            return;
        views.push_back(view);
        // The timer is created with the first view. Its interval is 1000 / idleRate milliseconds
        // in integer division, so 30 gives 33.
        if (!instance().timer)
            instance().timer = makeOwned<CVSTGUITimer>([](CVSTGUITimer*) { instance().tick(); },
                                                       static_cast<std::uint32_t>(1000 / CView::idleRate), true);
    }
    static void remove(CView* view)
    {
        auto& views = instance().views;
        std::erase(views, view);
        // Dropping the last view releases the timer, so no ticks run without idle views.
        if (views.empty())
            instance().timer = nullptr;
    }

private:
    static IdleViewUpdater& instance()
    {
        static IdleViewUpdater updater;
        return updater;
    }
    void tick()
    {
        // A view may leave (or others join) while idling: work on a copy and
        // skip views that left in the meantime.
        std::vector<SharedPointer<CView>> current(views.begin(), views.end());
        for (auto& view : current)
            if (std::find(views.begin(), views.end(), view.get()) != views.end())
                view->onIdle();
    }

    std::vector<CView*> views;
    SharedPointer<CVSTGUITimer> timer;
};

} // namespace

// The mouseable area starts equal to the view size.
CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

// Copies geometry, backgrounds, attributes and flags but not parent, frame or attached state, so
// the copy starts detached; with idleWanted copied, it joins the idle timer once attached.
CView::CView(const CView& view)
    : CBaseObject(view)
    , size(view.size)
    , mouseableArea(view.mouseableArea)
    , background(view.background)
    , disabledBackground(view.disabledBackground)
    , attributes(view.attributes)
    , alphaValue(view.alphaValue)
    , mouseEnabled(view.mouseEnabled)
    , visible(view.visible)
    , focusable(view.focusable)
    , idleWanted(view.idleWanted)
{
}

CView::~CView() noexcept
{
    // Leaving the shared list here keeps tick from calling a destroyed view.
    if (idleWanted)
        IdleViewUpdater::remove(this);
}

void CView::draw(CDrawContext* context)
{
    if (auto* bitmap = getDrawBackground())
        bitmap->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/)
{
    // Zero alpha skips drawing. Other values multiply the context's existing alpha, which is
    // restored afterwards so later drawing is unaffected.
    if (alphaValue <= 0.f)
        return;
    const float oldAlpha = context->getGlobalAlpha();
    if (alphaValue != 1.f)
        context->setGlobalAlpha(oldAlpha * alphaValue);
    draw(context);
    context->setGlobalAlpha(oldAlpha);
    setDirty(false);
}

void CView::setDirty(bool state)
{
    dirty = state;
    // With the static flag set, marking dirty also invalidates at once.
    if (state && kDirtyCallAlwaysOnMainThread)
        invalid();
}

void CView::invalidRect(const CRect& rect)
{
    // Invalidation climbs through the parents, so a hidden or unparented view contributes nothing.
    if (parentView && isVisible())
        parentView->invalidRect(rect);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel() { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&) { return false; }

bool CView::hitTest(const CPoint& where, const CButtonState&) { return mouseableArea.pointInside(where); }

void CView::setMouseEnabled(bool state)
{
    if (mouseEnabled == state)
        return;
    mouseEnabled = state;
    if (disabledBackground)
        setDirty();
}

std::int32_t CView::onKeyDown(VstKeyCode&) { return -1; }
std::int32_t CView::onKeyUp(VstKeyCode&) { return -1; }

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // An identical rect returns early, with no invalidation.
    if (rect == size)
        return;
    // Invalidating before and after the change redraws both the old and the new area.
    if (invalidate)
        invalid();
    // The mouseable area moves with the view and keeps its own extent.
    mouseableArea.offset(rect.left - size.left, rect.top - size.top);
    // Example: view (0,0,100,20) with the same mouseable area, resized to (10,10,60,30). The
    // offset gives (10,10,110,30), then right += 50 - 100 gives 60 and bottom is unchanged, so the
    // result is (10,10,60,30).
    mouseableArea.right += rect.getWidth() - size.getWidth();
    mouseableArea.bottom += rect.getHeight() - size.getHeight();
    size = rect;
    if (invalidate)
        invalid();
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    // The view adds no offset of its own; conversion passes up the parent chain.
    if (parentView)
        parentView->frameToLocal(point);
    return point;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    if (parentView)
        parentView->localToFrame(point);
    return point;
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    // Hiding invalidates while still visible and showing invalidates after becoming visible,
    // because invalidRect does nothing for a hidden view.
    if (!state)
        invalid();
    visible = state;
    if (state)
        invalid();
}

void CView::setAlphaValue(float alpha)
{
    if (alphaValue == alpha)
        return;
    alphaValue = alpha;
    invalid();
}

void CView::setBackground(CBitmap* bitmap)
{
    background = bitmap;
    setDirty();
}

void CView::setDisabledBackground(CBitmap* bitmap)
{
    disabledBackground = bitmap;
    setDirty();
}

CBitmap* CView::getDrawBackground() const
{
    // The disabled bitmap is used only while the mouse is disabled and one is set.
    if (disabledBackground && !mouseEnabled)
        return disabledBackground;
    return background;
}

bool CView::getAttributeSize(const CViewAttributeID id, std::uint32_t& outSize) const
{
    const auto found = attributes.find(id);
    if (found == attributes.end())
        return false;
    outSize = static_cast<std::uint32_t>(found->second.size());
    return true;
}

bool CView::getAttribute(const CViewAttributeID id, const std::uint32_t inSize, void* outData,
                         std::uint32_t& outSize) const
{
    const auto found = attributes.find(id);
    // Fails without writing outSize when the id is absent or the buffer is smaller than the stored
    // bytes.
    if (found == attributes.end() || found->second.size() > inSize)
        return false;
    outSize = static_cast<std::uint32_t>(found->second.size());
    if (outSize > 0)
        std::memcpy(outData, found->second.data(), outSize);
    return true;
}

bool CView::setAttribute(const CViewAttributeID id, const std::uint32_t inSize, const void* inData)
{
    if (inSize > 0 && !inData)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(inData);
    // The bytes are copied. A zero size stores an empty entry, which getAttributeSize still finds,
    // reporting 0.
    attributes[id] = inSize > 0 ? std::vector<std::uint8_t>(bytes, bytes + inSize) : std::vector<std::uint8_t>{};
    return true;
}

bool CView::removeAttribute(const CViewAttributeID id) { return attributes.erase(id) > 0; }

void CView::setTooltipText(UTF8StringPtr text)
{
    if (!text) {
        removeAttribute(kCViewTooltipAttribute);
        return;
    }
    // Stored with the terminating null, so "ab" takes 3 bytes; a null text removes the attribute.
    setAttribute(kCViewTooltipAttribute, static_cast<std::uint32_t>(std::strlen(text) + 1), text);
}

bool CView::attached(CView* parent)
{
    // A second attach or a null parent is refused, so idle registration happens once per attach.
    if (isAttached() || !parent)
        return false;
    // The frame is attached to itself: it has no parent view.
    parentView = parent == this ? nullptr : parent;
    // The frame is obtained from the parent, which for the frame itself is the frame.
    parentFrame = parent->getFrame();
    attachedState = true;
    if (idleWanted)
        IdleViewUpdater::add(this);
    return true;
}

bool CView::removed(CView* /*parent*/)
{
    if (!isAttached())
        return false;
    // Leaving the timer list before clearing parent and frame keeps idle calls to attached views
    // only.
    if (idleWanted)
        IdleViewUpdater::remove(this);
    parentView = nullptr;
    parentFrame = nullptr;
    attachedState = false;
    return true;
}

void CView::setWantsIdle(bool state)
{
    if (idleWanted == state)
        return;
    idleWanted = state;
    // A detached view only records the wish; attached adds it to the timer later.
    if (!isAttached())
        return;
    if (state)
        IdleViewUpdater::add(this);
    else
        IdleViewUpdater::remove(this);
}

} // namespace VSTGUI
