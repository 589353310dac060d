#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "gui/linux/x11_events.h"
#include "gui/linux/x11_tooltip.h"
#include "gui/platform/iplatformframe.h"
#include "shared/linux/x11_back_buffer.h"
#include "shared/linux/x11_display.h"
#include "shared/run_loop.h"

namespace VSTGUI::X11 {

// A frame in a native window: a child X window filling the top-level window
// it is opened in (the content view of an hv1::window). Views are drawn with
// cairo into a back buffer and copied to the window where they changed;
// pointer, wheel and key events go to the frame. Dirty regions are redrawn
// once per turn of the thread's run loop, and at once when the window
// system asks for a part of the window.
//
// Opening it looks up the fonts its views and tooltips draw with, so that
// no later draw asks fontconfig.
class Frame final : public IPlatformFrame, private hv1::x11_event_target {
public:
    // Null when parent is no window of ours on a reachable X server;
    // std::bad_alloc when memory runs out (nothing of it stays behind).
    static SharedPointer<Frame> create(IPlatformFrameCallback* frame, const CRect& size, Window parent);

    ~Frame() noexcept override;

    bool getGlobalPosition(CPoint& pos) const override;
    bool setSize(const CRect& newSize) override;
    bool getSize(CRect& size) const override;
    bool getCurrentMousePosition(CPoint& mousePosition) const override;
    bool getCurrentMouseButtons(CButtonState& buttons) const override;
    bool setMouseCursor(CCursorType type) override;
    bool invalidRect(const CRect& rect) override;
    bool showTooltip(const CRect& rect, const char* utf8Text) override;
    bool hideTooltip() override;
    void* getPlatformRepresentation() const override;
    PlatformType getPlatformType() const override { return PlatformType::kX11EmbedWindowID; }
    void onFrameClosed() override;

    // The X window the views are shown in (0 once it died with its
    // top-level window), and that top-level window.
    Window getWindow() const { return window; }
    Window getTopLevel() const { return topLevel; }
    const Tooltip& getTooltip() const { return tooltip; }

    // Draws the dirty regions now. Where memory runs out (no back buffer, no
    // context, std::bad_alloc or cairo out of memory while drawing) nothing
    // is shown, not even at an expose, and the whole frame stays dirty, to
    // be drawn at a later turn or expose.
    void drawDirty();

private:
    Frame(IPlatformFrameCallback* frame, std::shared_ptr<hv1::x11_display> display, const CRect& size,
          Window parent);

    void handle_event(XEvent& event) override;
    void window_gone() override;

    void onButtonPress(const XButtonEvent& event);
    void onButtonRelease(const XButtonEvent& event);
    void onMotion(XEvent& event);
    void onLeave(const XCrossingEvent& event);
    void onKey(XKeyEvent& event);
    void onExpose(const XExposeEvent& event);
    struct Pointer {
        int x = 0; // in the frame's window
        int y = 0;
        int rootX = 0;
        int rootY = 0;
        unsigned mask = 0; // buttons and modifiers held
    };
    // Nothing while the window is gone or the pointer is on another screen.
    std::optional<Pointer> queryPointer() const;
    Cursor cursorFor(CCursorType type);

    std::shared_ptr<hv1::x11_display> display;
    Window topLevel;
    Window window = 0;
    CRect size;
    std::unique_ptr<hv1::x11_back_buffer> buffer;
    // The buffer holds the frame drawn whole (but for what is dirty since):
    // not while it is blank, made anew, or after a draw that did not end.
    // Nothing else is copied to the window.
    bool bufferWhole = false;
    std::vector<CRect> dirty;
    hv1::run_loop* loop;
    hv1::run_loop::timer_id redrawTimer = 0;
    std::map<CCursorType, Cursor> cursors;
    Tooltip tooltip;
    DoubleClickDetector doubleClicks;
};

} // namespace VSTGUI::X11
