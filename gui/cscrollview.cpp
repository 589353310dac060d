/*
 * Builds a scroll view from one inner CScrollContainer plus optional horizontal and vertical
 * CScrollbar children of the outer container. The inner container holds the content and shifts it
 * by the scroll offset. recalculateSubViews lays out all three from the view size, style bits, bar
 * width and content size. The bars report through valueChanged, which turns their 0..1 value into
 * a pixel offset on the inner container, the only place the offset is kept. makeRectVisible and
 * resetScrollOffset move the offset directly and write the matching values back to the bars.
 * Adding, removing and listing views forward to the inner container, so content never sits beside
 * the bars.
 */
#include "gui/cscrollview.h"

#include <algorithm>
#include <cmath>

#include "gui/cdrawcontext.h"

namespace VSTGUI {

// The visible window onto the content: its children are the content
// views, moved by the scroll offset.
class CScrollContainer : public CViewContainer {
public:
    // containerSize is the full content extent, while the container's own size is the visible
    // window.
    CScrollContainer(const CRect& size, const CRect& containerSize)
        : CViewContainer(size), containerSize(containerSize)
    {
        // Transparent, so the outer view's background shows through behind the content.
        setBackgroundColor(kTransparentCColor);
    }
    CScrollContainer(const CScrollContainer&) = delete;
    CLASS_METHODS_NOCOPY(CScrollContainer, CViewContainer)

    void setContainerSize(const CRect& cs)
    {
        containerSize = cs;
        // Reapplying the current offset clamps it to the new content, so shrinking content can
        // pull the view back.
        setScrollOffset(offset);
    }
    const CRect& getContainerSize() const { return containerSize; }

    CPoint maxOffset() const
    {
        // The scroll range per axis is content minus window, never negative. Content 500 wide in a
        // 200-wide window gives 300, and content narrower than the window gives 0.
        return {std::max(0., containerSize.getWidth() - size.getWidth()),
                std::max(0., containerSize.getHeight() - size.getHeight())};
    }

    // Whole points, kept within the content.
    void setScrollOffset(CPoint newOffset)
    {
        const CPoint limit = maxOffset();
        // Rounds half up to whole points, then clamps: 12.5 becomes 13 and -3 becomes 0.
        newOffset.x = std::clamp(std::floor(newOffset.x + 0.5), 0., limit.x);
        newOffset.y = std::clamp(std::floor(newOffset.y + 0.5), 0., limit.y);
        const CPoint delta = newOffset - offset;
        // If the offset is unchanged after rounding, children are not moved and nothing is
        // redrawn.
        if (delta.x == 0. && delta.y == 0.)
            return;
        offset = newOffset;
        // Children keep no offset-relative position; each is shifted by the change alone, so
        // raising offset x by 10 moves every child 10 points left.
        for (std::size_t i = 0; i < children.size(); ++i) {
            const SharedPointer<CView> child = children[i];
            CRect r = child->getViewSize();
            CRect mouseable = child->getMouseableArea();
            r.offset(-delta.x, -delta.y);
            mouseable.offset(-delta.x, -delta.y);
            // Passing false skips per-child invalidation; the single invalid() after the loop
            // redraws the whole window.
            child->setViewSize(r, false);
            child->setMouseableArea(mouseable);
        }
        invalid();
    }
    const CPoint& getScrollOffset() const { return offset; }

    void setViewSize(const CRect& rect, bool invalidate = true) override
    {
        CViewContainer::setViewSize(rect, invalidate);
        // A resize changes maxOffset, so the kept offset is clamped again.
        setScrollOffset(offset);
    }

private:
    CRect containerSize;
    CPoint offset;
};

CScrollView::CScrollView(const CRect& size, const CRect& containerSize, std::int32_t style, CCoord scrollbarWidth,
                         CBitmap* pBackground)
    : CViewContainer(size), containerSize(containerSize), scrollbarWidth(scrollbarWidth), style(style)
{
    if (pBackground)
        setBackground(pBackground);
    // Style, bar width and content size are all set by the initializers before this first layout
    // builds the inner container and bars.
    recalculateSubViews();
}

CScrollView::CScrollView(const CScrollView& other)
    : CViewContainer(other), containerSize(other.containerSize), scrollbarWidth(other.scrollbarWidth), style(other.style)
{
    // The copied bars would still report to the original: start afresh.
    CViewContainer::removeAll(true);
    // Builds a fresh inner container and bars for the copy before the content is added, so addView
    // below has somewhere to go.
    recalculateSubViews();
    // Content is copied view by view from the original's inner container, and any child whose
    // newCopy returns null is skipped.
    if (other.sc)
        for (const auto& child : other.sc->getChildren())
            if (CView* copy = child->newCopy())
                addView(copy);
}

void CScrollView::recalculateSubViews()
{
    // A nested call during a layout returns at once, so the layout under way is not restarted
    // halfway through.
    if (recalculating)
        return;
    recalculating = true;
    const CCoord width = size.getWidth();
    const CCoord height = size.getHeight();
    const bool wantH = style & kHorizontalScrollbar;
    const bool wantV = style & kVerticalScrollbar;
    const bool overlay = style & kOverlayScrollbars;
    bool showH = wantH;
    bool showV = wantV;
    if (style & kAutoHideScrollbars) {
        // Each bar narrows the other's room: decide twice.
        showH = showV = false;
        // Example: window 200x200, bar 16, content 190x250, both bars wanted. Pass one gives room
        // 200x200, so the horizontal bar is hidden and the vertical bar is shown. Pass two narrows
        // the width to 184, so 190 no longer fits and the horizontal bar is shown too.
        for (int pass = 0; pass < 2; ++pass) {
            const CCoord roomW = width - (showV && !overlay ? scrollbarWidth : 0.);
            const CCoord roomH = height - (showH && !overlay ? scrollbarWidth : 0.);
            showH = wantH && containerSize.getWidth() > roomW;
            showV = wantV && containerSize.getHeight() > roomH;
        }
    }
    // This bit mask is what getActiveScrollbars returns.
    activeScrollbarStyle = (showH ? kHorizontalScrollbarActive : 0) | (showV ? kVerticalScrollbarActive : 0);

    // Overlay bars take no room: the inner container fills the whole view and the bars lie on top
    // of the content.
    const CRect scSize(0, 0, width - (showV && !overlay ? scrollbarWidth : 0.),
                       height - (showH && !overlay ? scrollbarWidth : 0.));
    if (!sc) {
        sc = new CScrollContainer(scSize, containerSize);
        // The outer container's own addView is used because this class's addView forwards to the
        // inner container. Placing the container ahead of any existing child makes it first in the
        // child order.
        CViewContainer::addView(sc, children.empty() ? nullptr : children.front().get());
    } else {
        sc->setViewSize(scSize, true);
        sc->setContainerSize(containerSize);
    }

    // wanted decides whether the bar exists at all, and shown only its visibility, so an
    // auto-hidden bar is kept, merely hidden.
    const auto layoutBar = [&](CScrollbar*& bar, bool wanted, bool shown, const CRect& rect, std::int32_t tag,
                               CScrollbar::ScrollbarDirection direction) {
        if (!wanted) {
            if (bar) {
                // Called on the base class for the same reason as the addView calls: this class's
                // removeView would search the inner container and miss the bar.
                CViewContainer::removeView(bar, true);
                bar = nullptr;
            }
            return;
        }
        if (!bar) {
            bar = new CScrollbar(rect, this, tag, direction, containerSize);
            CViewContainer::addView(bar);
        } else {
            bar->setViewSize(rect, true);
            bar->setMouseableArea(rect);
            bar->setScrollSize(containerSize);
        }
        bar->setVisible(shown);
        bar->onVisualChange();
    };
    // The bar runs along the bottom and is shortened by the bar width while the vertical bar
    // shows, so the two bars do not share the corner.
    layoutBar(hsb, wantH, showH, CRect(0, height - scrollbarWidth, width - (showV ? scrollbarWidth : 0.), height),
              kHSBTag, CScrollbar::kHorizontal);
    layoutBar(vsb, wantV, showV, CRect(width - scrollbarWidth, 0, width, height - (showH ? scrollbarWidth : 0.)),
              kVSBTag, CScrollbar::kVertical);

    // The bars show where the content now stands.
    const CPoint limit = sc->maxOffset();
    const CPoint& offset = sc->getScrollOffset();
    // The value is the offset over the limit: offset 150 of limit 300 gives 0.5, and no scroll
    // range gives 0.
    if (hsb)
        hsb->setValue(limit.x > 0. ? static_cast<float>(offset.x / limit.x) : 0.f);
    if (vsb)
        vsb->setValue(limit.y > 0. ? static_cast<float>(offset.y / limit.y) : 0.f);
    recalculating = false;
    setDirty();
}

void CScrollView::setContainerSize(const CRect& cs, bool keepVisibleArea)
{
    containerSize = cs;
    if (!sc) {
        recalculateSubViews();
        return;
    }
    // The bar values are saved first because the relayout overwrites them from the pixel offset.
    // With keepVisibleArea, the clamped pixel offset stays and the bars show its new fraction.
    const float hValue = hsb ? hsb->getValue() : 0.f;
    const float vValue = vsb ? vsb->getValue() : 0.f;
    recalculateSubViews();
    if (!keepVisibleArea) {
        // The bars keep their positions; the content follows them.
        if (hsb) {
            hsb->setValue(hValue);
            valueChanged(hsb);
        }
        if (vsb) {
            vsb->setValue(vValue);
            valueChanged(vsb);
        }
    }
}

void CScrollView::makeRectVisible(const CRect& rect)
{
    if (!sc)
        return;
    const CRect visible = getVisibleClientRect();
    CPoint offset = sc->getScrollOffset();
    // Scrolls as little as needed. In a window spanning 0..200, a rect at 250..300 gives offset x
    // = 300 - 200 = 100. When a rect sticks out on both sides, its left or top edge wins.
    if (rect.left < visible.left)
        offset.x = rect.left;
    else if (rect.right > visible.right)
        offset.x = rect.right - visible.getWidth();
    if (rect.top < visible.top)
        offset.y = rect.top;
    else if (rect.bottom > visible.bottom)
        offset.y = rect.bottom - visible.getHeight();
    sc->setScrollOffset(offset);
    // setScrollOffset may have clamped or rounded the offset, so the bars read it back rather than
    // using the local value.
    const CPoint limit = sc->maxOffset();
    if (hsb)
        hsb->setValue(limit.x > 0. ? static_cast<float>(sc->getScrollOffset().x / limit.x) : 0.f);
    if (vsb)
        vsb->setValue(limit.y > 0. ? static_cast<float>(sc->getScrollOffset().y / limit.y) : 0.f);
}

void CScrollView::resetScrollOffset()
{
    if (sc)
        sc->setScrollOffset(CPoint(0, 0));
    if (hsb)
        hsb->setValue(0.f);
    if (vsb)
        vsb->setValue(0.f);
}

// Zero when there is no inner container.
CPoint CScrollView::getScrollOffset() const { return sc ? sc->getScrollOffset() : CPoint(); }

CRect CScrollView::getVisibleClientRect() const
{
    if (!sc)
        return {};
    const CPoint& offset = sc->getScrollOffset();
    // Content coordinates: the window starts at the offset and has the inner container's size.
    return CRect(offset.x, offset.y, offset.x + sc->getWidth(), offset.y + sc->getHeight());
}

void CScrollView::setStyle(std::int32_t newStyle)
{
    if (style == newStyle)
        return;
    style = newStyle;
    recalculateSubViews();
}

void CScrollView::setScrollbarWidth(CCoord width)
{
    if (scrollbarWidth == width)
        return;
    scrollbarWidth = width;
    recalculateSubViews();
}

// Returns false when there is no inner container. These calls never touch the outer child list, so
// the bars cannot be removed through them.
bool CScrollView::addView(CView* pView) { return sc && sc->addView(pView); }

bool CScrollView::addView(CView* pView, CView* pBefore) { return sc && sc->addView(pView, pBefore); }

bool CScrollView::removeView(CView* pView, bool withForget) { return sc && sc->removeView(pView, withForget); }

bool CScrollView::removeAll(bool withForget) { return sc && sc->removeAll(withForget); }

bool CScrollView::changeViewZOrder(CView* view, std::uint32_t newIndex)
{
    return sc && sc->changeViewZOrder(view, newIndex);
}

std::uint32_t CScrollView::getNbViews() const { return sc ? sc->getNbViews() : 0; }

CView* CScrollView::getView(std::uint32_t index) const { return sc ? sc->getView(index) : nullptr; }

void CScrollView::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(rect, invalidate);
    // A new size changes the room for the bars and the window, so the whole layout is redone.
    recalculateSubViews();
}

void CScrollView::setBackgroundColor(const CColor& color) { CViewContainer::setBackgroundColor(color); }

void CScrollView::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    CViewContainer::drawBackgroundRect(context, updateRect);
    // The frame is a 1-point stroke in the background colour over the view's own bounds, so a
    // fully transparent background draws no frame.
    if (!(style & kDontDrawFrame) && getBackgroundColor().alpha > 0) {
        context->setDrawMode(kAliasing);
        context->setLineWidth(1.);
        context->setLineStyle(kLineSolid);
        context->setFrameColor(getBackgroundColor());
        context->drawRect(CRect(0, 0, size.getWidth(), size.getHeight()), kDrawStroked);
    }
}

bool CScrollView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                          const CButtonState& buttons)
{
    // Content gets the wheel first. A bar gets it only if no child took it and the bar for that
    // axis is visible, so an auto-hidden bar does not scroll.
    if (CViewContainer::onWheel(where, axis, distance, buttons))
        return true;
    if (axis == kMouseWheelAxisY && vsb && vsb->isVisible())
        return vsb->onWheel(where, axis, distance, buttons);
    if (axis == kMouseWheelAxisX && hsb && hsb->isVisible())
        return hsb->onWheel(where, axis, distance, buttons);
    return false;
}

void CScrollView::valueChanged(CControl* pControl)
{
    if (!sc || !pControl)
        return;
    const CPoint limit = sc->maxOffset();
    CPoint offset = sc->getScrollOffset();
    // The value is clamped to 0..1 and scaled by the limit: a vertical value of 0.25 with limit
    // 400 gives offset y 100. Controls other than the two bars are ignored, and the bars are not
    // written back since the value came from them.
    const float v = std::clamp(pControl->getValue(), 0.f, 1.f);
    if (pControl == hsb)
        offset.x = limit.x * v;
    else if (pControl == vsb)
        offset.y = limit.y * v;
    else
        return;
    sc->setScrollOffset(offset);
}

} // namespace VSTGUI
