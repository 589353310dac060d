#pragma once

#include <cstdint>
#include <vector>

#include "gui/cviewcontainer.h"
#include "gui/platform/iplatformframe.h"

namespace VSTGUI {

// Sees the frame's keys before any view. Results: 1 handled, -1 not.
class IKeyboardHook {
public:
    virtual ~IKeyboardHook() noexcept = default;
    virtual std::int32_t onKeyDown(const VstKeyCode& code, CFrame* frame) = 0;
    virtual std::int32_t onKeyUp(const VstKeyCode& code, CFrame* frame) = 0;
};

// The host-side editor object a frame may report edits to.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() noexcept = default;
    virtual void beginEdit(std::int32_t /*index*/) {}
    virtual void endEdit(std::int32_t /*index*/) {}
};

// The root container: fills a platform frame (a native window, or an
// offscreen image when headless), draws the view tree into it and hands its
// events to the views.
class CFrame : public CViewContainer, public IPlatformFrameCallback {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    CFrame(const CFrame&) = delete;
    CLASS_METHODS_NOCOPY(CFrame, CViewContainer)

    // Creates the platform frame in systemWindow through the platform
    // factory and attaches the view tree. False when no platform frame
    // could be made (the frame stays closed).
    bool open(void* systemWindow, PlatformType systemWindowType = PlatformType::kDefaultNative,
              IPlatformFrameConfig* config = nullptr);
    // Removes every view, lets the platform frame go and releases one
    // reference to the frame: the caller's reference is gone afterwards.
    void close();
    bool isOpen() const { return platformFrame != nullptr; }

    IPlatformFrame* getPlatformFrame() const { return platformFrame; }
    VSTGUIEditorInterface* getEditor() const { return editor; }

    // Scales the whole tree: the frame's size grows by zoomFactor while the
    // children keep their coordinates. False for 0.
    bool setZoom(double zoomFactor);
    double getZoom() const { return zoom; }
    // Pixels per point of the platform frame's surface.
    double getScaleFactor() const { return scaleFactor; }
    // Resizes the frame (and its platform frame) in frame pixels.
    bool setSize(CCoord width, CCoord height);

    // Shows a view's tooltip attribute after delayTimeInMs over the view.
    void enableTooltips(bool state, std::uint32_t delayTimeInMs = 1000);
    CTooltipSupport* getTooltipSupport() const { return tooltips; }

    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);

    virtual void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    // A view on top of everything that takes all mouse and key events until
    // it is taken away again (null). False while another one is set.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }

    // Asks the platform frame for a mouse cursor.
    void setCursor(CCursorType type);

    bool getCurrentMouseLocation(CPoint& where) const;
    CButtonState getCurrentMouseButtons() const;

    // Called by containers when a view leaves the tree.
    void onViewRemoved(CView* view);

    // -- CViewContainer / CView
    bool invalidateDirtyViews() override;
    // rect in the coordinates of the frame's children.
    void invalidRect(const CRect& rect) override;
    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    std::int32_t onKeyUp(VstKeyCode& keyCode) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    // -- IPlatformFrameCallback
    bool platformDrawRect(CDrawContext* context, const CRect& rect) override;
    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) override;
    void platformOnMouseCancel() override;
    bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons) override;
    bool platformOnKeyDown(VstKeyCode& keyCode) override;
    bool platformOnKeyUp(VstKeyCode& keyCode) override;
    void platformOnActivate(bool state) override;
    void platformOnWindowActivate(bool state) override;
    void platformScaleFactorChanged(double newScaleFactor) override;

protected:
    ~CFrame() noexcept override;
    void beforeDelete() override;

private:
    // Updates the chain of views under the mouse, telling views that the
    // mouse left or entered them.
    void checkMouseViews(const CPoint& where, const CButtonState& buttons);
    void clearMouseViews(const CPoint& where, const CButtonState& buttons, bool callMouseExit);

    SharedPointer<IPlatformFrame> platformFrame;
    VSTGUIEditorInterface* editor;
    SharedPointer<CTooltipSupport> tooltips;
    std::vector<IKeyboardHook*> keyboardHooks;
    SharedPointer<CView> focusView;
    SharedPointer<CView> modalView;
    // Outermost first; the frame itself is not in it.
    std::vector<SharedPointer<CView>> mouseViews;
    double zoom = 1.;
    double scaleFactor = 1.;
    // Platform callbacks under way; the platform frame stays alive until
    // the outermost one returns, even when the frame closes inside it.
    int dispatchDepth = 0;
    SharedPointer<IPlatformFrame> closedPlatformFrame;
    bool closing = false;

    friend class FrameDispatchGuard;
};

} // namespace VSTGUI
