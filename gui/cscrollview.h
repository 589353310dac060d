#pragma once

#include <cstdint>

#include "gui/controls/cscrollbar.h"
#include "gui/controls/icontrollistener.h"
#include "gui/cviewcontainer.h"

namespace VSTGUI {

class CScrollContainer;

// A container that shows a window onto a larger content area (the
// container size), moved by scroll bars and the wheel. The views added to
// it go into its inner scroll container; getNbViews and getView see those.
class CScrollView : public CViewContainer, public IControlListener {
public:
    enum CScrollViewStyle : std::int32_t {
        kHorizontalScrollbar = 1 << 0,
        kVerticalScrollbar = 1 << 1,
        kDontDrawFrame = 1 << 2,
        kAutoDragScrolling = 1 << 3,
        kOverlayScrollbars = 1 << 4,
        kFollowFocusView = 1 << 5,
        // A bar is hidden while the content fits in its direction.
        kAutoHideScrollbars = 1 << 6,
    };
    // Which bars are shown (getActiveScrollbars).
    enum : std::int32_t { kHorizontalScrollbarActive = 1, kVerticalScrollbarActive = 2 };
    static constexpr std::int32_t kHSBTag = static_cast<std::int32_t>(fourCharCode('h', 's', 'r', 'b'));
    static constexpr std::int32_t kVSBTag = static_cast<std::int32_t>(fourCharCode('v', 's', 'r', 'b'));

    CScrollView(const CRect& size, const CRect& containerSize, std::int32_t style, CCoord scrollbarWidth = 16,
                CBitmap* pBackground = nullptr);
    CScrollView(const CScrollView& scrollView);
    CLASS_METHODS(CScrollView, CViewContainer)

    // keepVisibleArea: keep the scroll position (in points) where possible.
    virtual void setContainerSize(const CRect& cs, bool keepVisibleArea = false);
    const CRect& getContainerSize() const { return containerSize; }
    CScrollbar* getVerticalScrollbar() const { return vsb; }
    CScrollbar* getHorizontalScrollbar() const { return hsb; }
    // Scrolls so that rect (content coordinates) is visible.
    virtual void makeRectVisible(const CRect& rect);
    void resetScrollOffset();
    // How far the content is scrolled: x to the right, y down, both ≥ 0.
    CPoint getScrollOffset() const;
    // The visible part of the content (content coordinates).
    CRect getVisibleClientRect() const;
    virtual void setStyle(std::int32_t newStyle);
    std::int32_t getStyle() const { return style; }
    virtual void setScrollbarWidth(CCoord width);
    CCoord getScrollbarWidth() const { return scrollbarWidth; }
    std::int32_t getActiveScrollbars() const { return activeScrollbarStyle; }

    // -- the content goes into the scroll container
    bool addView(CView* pView) override;
    bool addView(CView* pView, CView* pBefore) override;
    bool removeView(CView* pView, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;
    bool changeViewZOrder(CView* view, std::uint32_t newIndex) override;
    std::uint32_t getNbViews() const override;
    CView* getView(std::uint32_t index) const override;

    void setViewSize(const CRect& rect, bool invalid = true) override;
    void setBackgroundColor(const CColor& color) override;
    void drawBackgroundRect(CDrawContext* context, const CRect& updateRect) override;
    // Children first; what they leave goes to the bar of the wheel's axis.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    // The scroll bars report here.
    void valueChanged(CControl* pControl) override;

protected:
    // Lays out the bars and the scroll container for the current size,
    // style, bar width and container size.
    void recalculateSubViews();

private:
    CScrollContainer* sc = nullptr;
    CScrollbar* vsb = nullptr;
    CScrollbar* hsb = nullptr;
    CRect containerSize;
    CCoord scrollbarWidth;
    std::int32_t style;
    std::int32_t activeScrollbarStyle = 0;
    bool recalculating = false;
};

} // namespace VSTGUI
