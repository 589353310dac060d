#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

#include "gui/cbaseobject.h"
#include "gui/cbitmap.h"
#include "gui/cbuttonstate.h"
#include "gui/crect.h"

namespace VSTGUI {

// The view attribute that holds a view's tooltip: the text with its
// terminating zero byte.
inline constexpr CViewAttributeID kCViewTooltipAttribute = fourCharCode('c', 'v', 't', 't');

// Defines the copy operation of a view class.
#define CLASS_METHODS(name, parent)                                                                         \
    VSTGUI::CView* newCopy() const override { return new name(*this); }
#define CLASS_METHODS_NOCOPY(name, parent)                                                                  \
    VSTGUI::CView* newCopy() const override { return nullptr; }

// The base of everything drawn in a frame. A view's rectangle is in its
// parent's coordinates; it is reference counted and owned by its parent
// container once added.
class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    // A detached copy: size, flags, background and attributes.
    CView(const CView& view);
    ~CView() noexcept override;
    CView& operator=(const CView&) = delete;

    // A new copy of the view (one reference, the caller's); null when the
    // class cannot be copied.
    virtual CView* newCopy() const { return new CView(*this); }

    // -- drawing
    // Draws the background bitmap and marks the view clean.
    virtual void draw(CDrawContext* context);
    // Draws the part in updateRect (parent coordinates), with the view's
    // alpha applied.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size); }

    // A dirty view is redrawn at the next CFrame::invalidateDirtyViews.
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true);
    // Asks for rect (parent coordinates) to be redrawn.
    virtual void invalidRect(const CRect& rect);
    // Asks for the whole view to be redrawn; the view is clean again.
    virtual void invalid()
    {
        setDirty(false);
        invalidRect(size);
    }

    // -- mouse; where is in the parent's coordinates
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // distance > 0: the wheel turned up (or left).
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // Whether a click at where (parent coordinates) belongs to the view:
    // inside the mouseable area.
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);
    virtual void setMouseEnabled(bool state = true);
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    const CRect& getMouseableArea() const { return mouseableArea; }
    CRect& getMouseableArea(CRect& rect) const { return rect = mouseableArea; }

    // -- keyboard: 1 handled, -1 not handled
    virtual std::int32_t onKeyDown(VstKeyCode& keyCode);
    virtual std::int32_t onKeyUp(VstKeyCode& keyCode);
    void setWantsFocus(bool state) { focusable = state; }
    bool wantsFocus() const { return focusable; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // -- size and place
    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    // Moves or resizes the view (and its mouseable area with it).
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    // Between frame coordinates and the view's local coordinates: those its
    // rectangle is in (its parent's) for a plain view, those of its
    // children for a container.
    virtual CPoint& frameToLocal(CPoint& point) const;
    virtual CPoint& localToFrame(CPoint& point) const;

    virtual void setVisible(bool state);
    bool isVisible() const { return visible && alphaValue > 0.f; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }

    // -- backgrounds (the view keeps its own reference)
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background; }
    virtual void setDisabledBackground(CBitmap* background);
    CBitmap* getDisabledBackground() const { return disabledBackground; }
    // The disabled background when there is one and the mouse is disabled,
    // else the background.
    CBitmap* getDrawBackground() const;

    // -- attributes: bytes stored under an id
    bool getAttributeSize(const CViewAttributeID id, std::uint32_t& outSize) const;
    // False when the attribute is missing or larger than inSize.
    bool getAttribute(const CViewAttributeID id, const std::uint32_t inSize, void* outData,
                      std::uint32_t& outSize) const;
    bool setAttribute(const CViewAttributeID id, const std::uint32_t inSize, const void* inData);
    bool removeAttribute(const CViewAttributeID id);
    template <typename T>
    bool setAttribute(const CViewAttributeID id, const T& data)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return setAttribute(id, sizeof(T), &data);
    }
    template <typename T>
    bool getAttribute(const CViewAttributeID id, T& data) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::uint32_t outSize = 0;
        return getAttribute(id, sizeof(T), &data, outSize) && outSize == sizeof(T);
    }
    // Stores text (with its zero byte) as the tooltip attribute; null removes it.
    void setTooltipText(UTF8StringPtr text);

    // -- hierarchy
    // Called when the view joins (leaves) a container that is in a frame;
    // false when it already was (was not) attached.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return attachedState; }
    CView* getParentView() const { return parentView; }
    virtual CFrame* getFrame() const { return parentFrame; }
    virtual CViewContainer* asViewContainer() { return nullptr; }
    virtual const CViewContainer* asViewContainer() const { return nullptr; }

    // -- idle: onIdle runs every 1000 / idleRate ms while the view wants it
    // and is attached.
    void setWantsIdle(bool state);
    bool wantsIdle() const { return idleWanted; }
    virtual void onIdle() {}

    // Idle calls per second, and the interval of the editor's timers.
    static std::int32_t idleRate;
    // When true, setDirty invalidates at once instead of waiting for
    // CFrame::invalidateDirtyViews.
    static bool kDirtyCallAlwaysOnMainThread;

protected:
    CRect size;
    CRect mouseableArea;

private:
    SharedPointer<CBitmap> background;
    SharedPointer<CBitmap> disabledBackground;
    std::map<CViewAttributeID, std::vector<std::uint8_t>> attributes;
    CView* parentView = nullptr;
    CFrame* parentFrame = nullptr;
    float alphaValue = 1.f;
    bool dirty = false;
    bool mouseEnabled = true;
    bool visible = true;
    bool focusable = false;
    bool idleWanted = false;
    bool attachedState = false;
};

} // namespace VSTGUI
