#include "gui/linux/x11_frame.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "gui/coffscreencontext.h"
#include "gui/linux/cairo_context.h"
#include "gui/linux/cairo_factory.h"
#include "gui/linux/cairo_font.h"
#include "gui/platform/irunloop.h"
#include "shared/exception_record.h"
#include "shared/linux/cairo_text.h"
#include "shared/linux/x11_screen.h"

namespace VSTGUI::X11 {

namespace {

unsigned pixels(CCoord length)
{
    return static_cast<unsigned>(std::clamp(std::lround(length), 1L, 32767L));
}

CPoint where(int x, int y)
{
    return CPoint(static_cast<CCoord>(x), static_cast<CCoord>(y));
}

unsigned cursorShape(CCursorType type)
{
    switch (type) {
    case kCursorWait: return XC_watch;
    case kCursorHSize: return XC_sb_h_double_arrow;
    case kCursorVSize: return XC_sb_v_double_arrow;
    case kCursorSizeAll: return XC_fleur;
    case kCursorNESWSize: return XC_bottom_left_corner;
    case kCursorNWSESize: return XC_bottom_right_corner;
    case kCursorCopy: return XC_plus;
    case kCursorNotAllowed: return XC_X_cursor;
    case kCursorHand: return XC_hand2;
    case kCursorIBeam: return XC_xterm;
    default: return XC_left_ptr;
    }
}

constexpr unsigned kAnyButton = Button1Mask | Button2Mask | Button3Mask;

} // namespace

SharedPointer<Frame> Frame::create(IPlatformFrameCallback* frame, const CRect& size, Window parent)
{
    if (parent == 0)
        return nullptr;
    auto display = hv1::x11_display::acquire();
    // A stale id would end the process through Xlib's error handler: ask
    // the server first, through a checked request.
    if (!display || !hv1::x11_window_frame(display->get(), parent))
        return nullptr;
    // The frame's thread answers running out of memory with std::bad_alloc.
    hv1::make_exception_record();
    // The fonts the views and the tooltips draw with are looked up now, while
    // there is room: no draw later asks fontconfig, which does not survive
    // running out of memory in the middle of a lookup.
    Cairo::prepareFontFaces();
    hv1::prepare_sans_fonts();
    return SharedPointer<Frame>(new Frame(frame, std::move(display), size, parent), false);
}

Frame::Frame(IPlatformFrameCallback* frame, std::shared_ptr<hv1::x11_display> display, const CRect& size,
             Window parent)
    : IPlatformFrame(frame)
    , display(std::move(display))
    , topLevel(parent)
    , size(0, 0, pixels(size.getWidth()), pixels(size.getHeight()))
    , loop(&getRunLoop())
    , tooltip(this->display)
{
    Display* x = this->display->get();
    XSetWindowAttributes attributes{};
    // Never cleared by the server: every exposed pixel comes from the buffer.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask
                            | LeaveWindowMask | KeyPressMask | KeyReleaseMask;
    const hv1::x11_visual& visual = this->display->visual();
    const int width = static_cast<int>(this->size.getWidth());
    const int height = static_cast<int>(this->size.getHeight());
    window = visual.create_window(parent, {0, 0, width, height}, CWBackPixmap | CWBitGravity | CWEventMask,
                                  attributes);
    try {
        this->display->add_target(window, topLevel, this);
        this->display->forward_keys(topLevel, window);
        // A buffer whose image cannot be made now is made at a later draw.
        buffer = std::make_unique<hv1::x11_back_buffer>(this->display, window, visual, width, height);
        dirty.push_back(this->size);
        redrawTimer = loop->add_timer(std::chrono::milliseconds{0}, [this] { drawDirty(); });
    } catch (...) {
        // Not made: no window stays behind, and no event finds this object.
        this->display->forward_keys(topLevel, 0);
        this->display->remove_target(window);
        XDestroyWindow(x, window);
        XFlush(x);
        throw;
    }
    XMapWindow(x, window);
    XFlush(x);
}

Frame::~Frame() noexcept
{
    if (redrawTimer != 0)
        loop->remove_timer(redrawTimer);
    tooltip.hide();
    buffer.reset();
    Display* x = display->get();
    if (window != 0) {
        display->forward_keys(topLevel, 0);
        display->remove_target(window);
        XDestroyWindow(x, window);
    }
    for (const auto& entry : cursors)
        XFreeCursor(x, entry.second);
    XFlush(x);
}

bool Frame::getGlobalPosition(CPoint& pos) const
{
    if (window == 0)
        return false;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display->get(), window, display->root(), 0, 0, &x, &y, &child))
        return false;
    pos = where(x, y);
    return true;
}

bool Frame::setSize(const CRect& newSize)
{
    size = CRect(0, 0, pixels(newSize.getWidth()), pixels(newSize.getHeight()));
    buffer->resize(static_cast<int>(size.getWidth()), static_cast<int>(size.getHeight()));
    bufferWhole = false;
    dirty.assign(1, size);
    if (window != 0) {
        XResizeWindow(display->get(), window, pixels(size.getWidth()), pixels(size.getHeight()));
        XFlush(display->get());
    }
    return true;
}

bool Frame::getSize(CRect& result) const
{
    result = size;
    return true;
}

std::optional<Frame::Pointer> Frame::queryPointer() const
{
    if (window == 0)
        return std::nullopt;
    Window root = 0;
    Window child = 0;
    Pointer pointer;
    if (XQueryPointer(display->get(), window, &root, &child, &pointer.rootX, &pointer.rootY, &pointer.x, &pointer.y,
                      &pointer.mask)
        == 0)
        return std::nullopt;
    return pointer;
}

bool Frame::getCurrentMousePosition(CPoint& mousePosition) const
{
    const auto pointer = queryPointer();
    if (!pointer)
        return false;
    mousePosition = where(pointer->x, pointer->y);
    return true;
}

bool Frame::getCurrentMouseButtons(CButtonState& buttons) const
{
    const auto pointer = queryPointer();
    if (!pointer)
        return false;
    buttons = translateButtons(pointer->mask);
    return true;
}

Cursor Frame::cursorFor(CCursorType type)
{
    // The entry first: running out of memory leaves no cursor unrecorded.
    const auto [entry, added] = cursors.try_emplace(type, None);
    if (added)
        entry->second = XCreateFontCursor(display->get(), cursorShape(type));
    return entry->second;
}

bool Frame::setMouseCursor(CCursorType type)
{
    if (window == 0)
        return false;
    if (type == kCursorDefault)
        XUndefineCursor(display->get(), window);
    else
        XDefineCursor(display->get(), window, cursorFor(type));
    XFlush(display->get());
    return true;
}

bool Frame::invalidRect(const CRect& rect)
{
    CRect area = rect;
    area.bound(size);
    if (area.isEmpty())
        return true;
    // Overlapping regions merge, so that nothing is drawn twice per turn.
    for (auto it = dirty.begin(); it != dirty.end();) {
        if (it->rectInside(area))
            return true;
        if (it->rectOverlap(area)) {
            area.unite(*it);
            dirty.erase(it);
            it = dirty.begin();
        } else {
            ++it;
        }
    }
    dirty.push_back(area);
    return true;
}

void Frame::drawDirty()
{
    if (frame == nullptr || window == 0 || dirty.empty())
        return;
    // A view may close the frame, or ask for more drawing, while it draws.
    const SharedPointer<Frame> keep(this);
    // Until a buffer and a context can be had, nothing is drawn and the
    // areas stay dirty: a later turn or expose draws them. A buffer made
    // anew is blank: all of it is drawn then.
    if (!buffer->usable()) {
        bufferWhole = false;
        if (!buffer->renew())
            return;
        dirty.assign(1, size);
    }
    const SharedPointer<Cairo::Context> context = Cairo::Factory::createContext(buffer->surface(), size, 1.);
    if (!context)
        return;
    std::vector<CRect> areas;
    try {
        areas = dirty;
        dirty.clear();
        bufferWhole = false;
        context->beginDraw();
        for (const CRect& area : areas) {
            if (frame == nullptr)
                return;
            frame->platformDrawRect(context.get(), area);
        }
        context->endDraw();
        bufferWhole = true;
    } catch (const std::bad_alloc&) {
        // Memory ran out in drawing: the picture in the buffer is not whole,
        // and none of it is shown. Never empty before, the list has room for
        // the one entry without allocating.
        dirty.assign(1, size);
        return;
    } catch (...) {
        dirty.assign(1, size);
        throw;
    }
    for (const CRect& area : areas) {
        const int left = static_cast<int>(std::floor(area.left));
        const int top = static_cast<int>(std::floor(area.top));
        buffer->present(left, top, static_cast<int>(std::ceil(area.right)) - left,
                        static_cast<int>(std::ceil(area.bottom)) - top);
    }
    XFlush(display->get());
}

bool Frame::showTooltip(const CRect& rect, const char* utf8Text)
{
    if (window == 0 || utf8Text == nullptr)
        return false;
    int rootX = 0;
    int rootY = 0;
    if (const auto pointer = queryPointer()) {
        rootX = pointer->rootX;
        rootY = pointer->rootY;
    } else {
        // No pointer on our screen: under the view.
        CPoint origin;
        if (!getGlobalPosition(origin))
            return false;
        rootX = static_cast<int>(origin.x + rect.left);
        rootY = static_cast<int>(origin.y + rect.bottom);
    }
    try {
        tooltip.show(utf8Text, rootX, rootY);
    } catch (const std::bad_alloc&) {
        return false; // no tip: nothing else depends on it
    }
    return tooltip.isVisible();
}

bool Frame::hideTooltip()
{
    tooltip.hide();
    return true;
}

void* Frame::getPlatformRepresentation() const
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

void Frame::onFrameClosed()
{
    IPlatformFrame::onFrameClosed();
    tooltip.hide();
    if (redrawTimer != 0)
        loop->remove_timer(std::exchange(redrawTimer, 0));
}

void Frame::window_gone()
{
    window = 0;
    buffer->detach();
    tooltip.hide();
}

void Frame::handle_event(XEvent& event)
{
    // A view may close the frame from inside any of these calls.
    const SharedPointer<Frame> keep(this);
    if (event.type == Expose) {
        onExpose(event.xexpose);
        return;
    }
    if (frame == nullptr)
        return;
    switch (event.type) {
    case ButtonPress: onButtonPress(event.xbutton); break;
    case ButtonRelease: onButtonRelease(event.xbutton); break;
    case MotionNotify: onMotion(event); break;
    case EnterNotify:
        if (event.xcrossing.mode == NotifyNormal) {
            CPoint point = where(event.xcrossing.x, event.xcrossing.y);
            frame->platformOnMouseMoved(point, translateButtons(event.xcrossing.state));
        }
        break;
    case LeaveNotify: onLeave(event.xcrossing); break;
    case KeyPress:
    case KeyRelease: onKey(event.xkey); break;
    default: break;
    }
}

void Frame::onExpose(const XExposeEvent& event)
{
    drawDirty();
    // After a draw that ran out the window keeps what the server left there:
    // the frame is drawn whole, and shown, at the next turn that can.
    if (bufferWhole)
        buffer->present(event.x, event.y, event.width, event.height);
    if (event.count == 0)
        XFlush(display->get());
}

void Frame::onButtonPress(const XButtonEvent& event)
{
    CPoint point = where(event.x, event.y);
    WheelStep step{};
    if (wheelStep(event.button, step)) {
        frame->platformOnMouseWheel(point, step.axis, step.distance, translateButtons(event.state));
        return;
    }
    CButtonState buttons = translateButtons(event.state, event.button);
    if (doubleClicks.press(event.button, static_cast<std::uint32_t>(event.time), event.x, event.y))
        buttons |= kDoubleClick;
    frame->platformOnMouseDown(point, buttons);
}

void Frame::onButtonRelease(const XButtonEvent& event)
{
    WheelStep step{};
    if (wheelStep(event.button, step))
        return;
    CPoint point = where(event.x, event.y);
    // The state still holds the released button.
    frame->platformOnMouseUp(point, translateButtons(event.state));
}

void Frame::onMotion(XEvent& event)
{
    // Only the newest of a run of moves matters.
    Display* x = display->get();
    while (XEventsQueued(x, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(x, &next);
        if (next.type != MotionNotify || next.xmotion.window != window)
            break;
        XNextEvent(x, &event);
    }
    CPoint point = where(event.xmotion.x, event.xmotion.y);
    frame->platformOnMouseMoved(point, translateButtons(event.xmotion.state));
}

void Frame::onLeave(const XCrossingEvent& event)
{
    const bool dragging = (event.state & kAnyButton) != 0;
    CPoint point = where(event.x, event.y);
    if (event.mode == NotifyNormal && !dragging) {
        frame->platformOnMouseExited(point, translateButtons(event.state));
    } else if (event.mode == NotifyGrab) {
        // Someone else took the pointer: a running gesture cannot end well.
        if (dragging)
            frame->platformOnMouseCancel();
        else
            frame->platformOnMouseExited(point, translateButtons(event.state));
    }
}

void Frame::onKey(XKeyEvent& event)
{
    char typed[16];
    KeySym keysym = NoSymbol;
    XLookupString(&event, typed, sizeof typed, &keysym, nullptr);
    VstKeyCode code = translateKey(keysym, event.state);
    if (code.virt == 0 && code.character == 0)
        return;
    if (event.type == KeyPress)
        frame->platformOnKeyDown(code);
    else
        frame->platformOnKeyUp(code);
}

} // namespace VSTGUI::X11
