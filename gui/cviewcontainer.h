#pragma once

#include <cstdint>
#include <vector>

#include "gui/ccolor.h"
#include "gui/cgraphicstransform.h"
#include "gui/cview.h"

namespace VSTGUI {

// How getViewAt searches.
class GetViewOptions {
public:
    enum : std::uint32_t {
        kNone = 0,
        kDeep = 1 << 0,
        kMouseEnabled = 1 << 1,
        kIncludeViewContainer = 1 << 2,
        kIncludeInvisible = 1 << 3,
    };
    GetViewOptions(std::uint32_t flags = kNone) : flags(flags) {}

    GetViewOptions& deep(bool state = true) { return set(kDeep, state); }
    GetViewOptions& mouseEnabled(bool state = true) { return set(kMouseEnabled, state); }
    GetViewOptions& includeViewContainer(bool state = true) { return set(kIncludeViewContainer, state); }
    GetViewOptions& includeInvisible(bool state = true) { return set(kIncludeInvisible, state); }
    bool getDeep() const { return flags & kDeep; }
    bool getMouseEnabled() const { return flags & kMouseEnabled; }
    bool getIncludeViewContainer() const { return flags & kIncludeViewContainer; }
    bool getIncludeInvisible() const { return flags & kIncludeInvisible; }

private:
    GetViewOptions& set(std::uint32_t bit, bool state)
    {
        flags = state ? (flags | bit) : (flags & ~bit);
        return *this;
    }
    std::uint32_t flags;
};

// A view holding child views. Children's rectangles are relative to the
// container's top-left corner (then mapped by its transform); they are
// drawn in the order they were added, each clipped to its rectangle, and
// mouse events go to the top-most child under the mouse that takes them.
// The container owns one reference to each child.
class CViewContainer : public CView {
public:
    using ViewList = std::vector<SharedPointer<CView>>;

    explicit CViewContainer(const CRect& size);
    // Copies the container and a copy of every child that can be copied.
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() noexcept override;
    CLASS_METHODS(CViewContainer, CView)

    // Takes over the caller's reference (the VSTGUI convention: create with
    // new, hand to addView). False for null or a view that has a parent.
    virtual bool addView(CView* pView);
    // Inserts before pBefore (at the end when pBefore is no child).
    virtual bool addView(CView* pView, CView* pBefore);
    // withForget false hands the container's reference back to the caller.
    virtual bool removeView(CView* pView, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    virtual bool changeViewZOrder(CView* view, std::uint32_t newIndex);
    bool isChild(CView* pView, bool deep = false) const;
    virtual std::uint32_t getNbViews() const;
    virtual CView* getView(std::uint32_t index) const;
    const ViewList& getChildren() const { return children; }

    // The top-most view at where (this container's parent coordinates).
    // With mouseEnabled, only views that take the mouse and whose hitTest
    // accepts the point count.
    CView* getViewAt(const CPoint& where, const GetViewOptions& options = GetViewOptions()) const;

    virtual void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }
    void setBackgroundOffset(const CPoint& p) { backgroundOffset = p; }
    const CPoint& getBackgroundOffset() const { return backgroundOffset; }
    void setBackgroundColorDrawStyle(CDrawStyle style);
    CDrawStyle getBackgroundColorDrawStyle() const { return backgroundColorDrawStyle; }
    // Draws the background (bitmap, else colour); updateRect in local coordinates.
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);

    // Children map through this transform into the container.
    const CGraphicsTransform& getTransform() const { return transform; }
    void setTransform(const CGraphicsTransform& t);

    // Turns the dirty flags below this container into redraw requests.
    virtual bool invalidateDirtyViews();

    // -- CView
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // A container is dirty when it, or a visible child inside it, is.
    bool isDirty() const override;
    // rect in the coordinates of the children.
    void invalidRect(const CRect& rect) override;
    void invalid() override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CPoint& frameToLocal(CPoint& point) const override;
    CPoint& localToFrame(CPoint& point) const override;
    CViewContainer* asViewContainer() override { return this; }
    const CViewContainer* asViewContainer() const override { return this; }

    // Maps a point from this container's parent coordinates to the
    // coordinates of its children, and back.
    CPoint& toChildCoordinates(CPoint& point) const;
    CPoint& fromChildCoordinates(CPoint& point) const;
    CRect& fromChildCoordinates(CRect& rect) const;

protected:
    // The child that got the last mouse down and gets the moves and the
    // up; held so that it outlives its removal until the gesture ends.
    CView* getMouseDownView() const { return mouseDownView; }
    void setMouseDownView(CView* view) { mouseDownView = view; }

    // Draws the children that meet clip (local coordinates).
    void drawChildren(CDrawContext* context, const CRect& clip);

    ViewList children;

private:
    // The container's own area in the coordinates of its children.
    CRect getLocalBounds() const;
    using MouseHandler = CMouseEventResult (CView::*)(CPoint&, const CButtonState&);
    // Hands a move or up to the mouse-down child in its coordinates; the
    // child keeps the mouse unless the button went up or it answered
    // kMouseMoveEventHandledButDontNeedMoreEvents.
    CMouseEventResult forwardToMouseDownView(CPoint& where, const CButtonState& buttons, MouseHandler handler,
                                             bool buttonReleased);

    CColor backgroundColor = kBlackCColor;
    CPoint backgroundOffset;
    CDrawStyle backgroundColorDrawStyle = kDrawFilledAndStroked;
    CGraphicsTransform transform;
    SharedPointer<CView> mouseDownView;
};

} // namespace VSTGUI
