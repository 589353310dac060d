#pragma once

#include <memory>

#include "gui/cbaseobject.h"
#include "gui/cbuttonstate.h"
#include "gui/crect.h"

namespace VSTGUI {

// What a frame is opened in. kHeadless is our own: no window at all, the
// frame draws into an offscreen image (tests, tools).
enum class PlatformType {
    kHWND,
    kWindowRef,
    kNSView,
    kUIView,
    kHWNDTopLevel,
    kX11EmbedWindowID,
    kHeadless,
    // The window kind of the system this is compiled for.
#if defined(_WIN32)
    kDefaultNative = kHWND,
#elif defined(__APPLE__)
    kDefaultNative = kNSView,
#else
    kDefaultNative = kX11EmbedWindowID,
#endif
};

// Platform-specific settings handed to CFrame::open.
class IPlatformFrameConfig {
public:
    virtual ~IPlatformFrameConfig() noexcept = default;
};

// The frame's side of a platform frame: what the window system reports.
// Coordinates are the platform frame's (zoomed) pixels.
class IPlatformFrameCallback {
public:
    virtual bool platformDrawRect(CDrawContext* context, const CRect& rect) = 0;
    virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) = 0;
    // The window system took the mouse away in the middle of a gesture.
    virtual void platformOnMouseCancel() = 0;
    virtual bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                      const CButtonState& buttons) = 0;
    virtual bool platformOnKeyDown(VstKeyCode& keyCode) = 0;
    virtual bool platformOnKeyUp(VstKeyCode& keyCode) = 0;
    virtual void platformOnActivate(bool state) = 0;
    virtual void platformOnWindowActivate(bool state) = 0;
    virtual void platformScaleFactorChanged(double newScaleFactor) = 0;

protected:
    ~IPlatformFrameCallback() = default;
};

// The window-system side of a frame. The X11 layer implements it for real
// windows; HeadlessPlatformFrame implements it without any display.
class IPlatformFrame : public ReferenceCounted {
public:
    explicit IPlatformFrame(IPlatformFrameCallback* frame) : frame(frame) {}
    ~IPlatformFrame() noexcept override;

    virtual bool getGlobalPosition(CPoint& pos) const = 0;
    virtual bool setSize(const CRect& newSize) = 0;
    virtual bool getSize(CRect& size) const = 0;
    virtual bool getCurrentMousePosition(CPoint& mousePosition) const = 0;
    virtual bool getCurrentMouseButtons(CButtonState& buttons) const = 0;
    virtual bool setMouseCursor(CCursorType type) = 0;
    // Asks for the rectangle to be redrawn (platformDrawRect) soon.
    virtual bool invalidRect(const CRect& rect) = 0;
    // rect: the view's rectangle in frame coordinates; the tip goes near it.
    virtual bool showTooltip(const CRect& rect, const char* utf8Text) = 0;
    virtual bool hideTooltip() = 0;
    virtual void* getPlatformRepresentation() const = 0;
    virtual PlatformType getPlatformType() const = 0;

    // Through the platform factory unless a platform knows better.
    virtual SharedPointer<COffscreenContext> createOffscreenContext(CCoord width, CCoord height,
                                                                    double scaleFactor = 1.);

    // Option menus of this frame use the generic menu with a copy of theme
    // (the default theme when theme is null). Our layer always draws its
    // menus itself, so use only decides whether the theme is kept.
    virtual void setupGenericOptionMenu(bool use, GenericOptionMenuTheme* theme = nullptr);
    // The theme set up for this frame; null for the default theme.
    const GenericOptionMenuTheme* getGenericOptionMenuTheme() const { return menuTheme.get(); }

    // The frame is closing: from now on nothing may call back into it.
    virtual void onFrameClosed() { frame = nullptr; }

protected:
    IPlatformFrameCallback* frame;

private:
    std::shared_ptr<const GenericOptionMenuTheme> menuTheme;
};

} // namespace VSTGUI
