/*
 * Finds the screen a window is on from the default screen's monitor layout (RandR 1.5) and the
 * window's rectangle (checked XCB requests). x11_screen_for_window takes the calling thread's
 * connection and builds the layout. It measures the window only for a nonzero id, then hands both
 * to pick_screen_for_window. When the server reports no monitors, the whole root window stands in
 * as the only screen.
 */
#include "shared/linux/x11_screen.h"

#include "shared/linux/x11_display.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace hv1 {

namespace {

// XRRGetMonitors' list must go back through XRRFreeMonitors, so the unique_ptr needs this deleter
// rather than delete.
struct monitors_freer {
    void operator()(XRRMonitorInfo* monitors) const noexcept { XRRFreeMonitors(monitors); }
};

// XCB replies and errors are malloc'ed.
struct malloc_freer {
    void operator()(void* block) const noexcept { std::free(block); }
};

template <typename T>
using xcb_ptr = std::unique_ptr<T, malloc_freer>;

// The monitors in the server's order; empty when the server has no RandR 1.5.
std::vector<screen_monitor> read_monitors(Display* display, Window root)
{
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    // Monitors need RandR 1.5 or later; a 1.4 server, for example, gives an empty list, and the
    // caller falls back to the whole root window.
    if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor)
        || major < 1 || (major == 1 && minor < 5))
        return {};

    int count = 0;
    // True asks for the active monitors only.
    const std::unique_ptr<XRRMonitorInfo, monitors_freer> list(XRRGetMonitors(display, root, True, &count));
    std::vector<screen_monitor> monitors;
    if (!list)
        return monitors;
    monitors.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& info = list.get()[i];
        monitors.push_back({{info.x, info.y, info.width, info.height}, info.primary != 0});
    }
    return monitors;
}

// The window's rectangle relative to root. The queries go through XCB as
// checked requests: a bad id comes back as an error with the reply, instead of
// reaching Xlib's process-wide error handler, whose default ends the process
// and which cannot be swapped safely while host threads use Xlib too.
std::optional<screen_rect> window_frame(Display* display, Window root, std::uintptr_t window)
{
    // An id wider than xcb_window_t cannot name a window, and truncating it could reach some other
    // window, so it counts as stale.
    if (window > std::numeric_limits<xcb_window_t>::max())
        return std::nullopt;
    xcb_connection_t* connection = XGetXCBConnection(display);
    const auto id = static_cast<xcb_window_t>(window);
    // Both requests are sent before either reply is awaited, so they share one round trip.
    const auto geometry_cookie = xcb_get_geometry(connection, id);
    const auto position_cookie = xcb_translate_coordinates(connection, id, static_cast<xcb_window_t>(root), 0, 0);

    xcb_generic_error_t* error = nullptr;
    const xcb_ptr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometry_cookie, &error));
    // The error is owned at once, so it is freed whether or not a reply came.
    const xcb_ptr<xcb_generic_error_t> geometry_error(error);
    error = nullptr;
    const xcb_ptr<xcb_translate_coordinates_reply_t> position(
        xcb_translate_coordinates_reply(connection, position_cookie, &error));
    const xcb_ptr<xcb_generic_error_t> position_error(error);

    // A same_screen of 0 means the window is not on root's screen, so coordinates relative to root
    // would mean nothing.
    if (!geometry || !position || position->same_screen == 0)
        return std::nullopt;
    return screen_rect{position->dst_x, position->dst_y, geometry->width, geometry->height};
}

} // namespace

screen_layout x11_screen_layout(Display* display)
{
    const int screen = DefaultScreen(display);
    const screen_rect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    const auto monitors = read_monitors(display, RootWindow(display, screen));
    screen_layout layout{{}, pick_main_screen(monitors, whole)};
    for (const auto& monitor : monitors)
        layout.screens.push_back(monitor.frame);
    if (layout.screens.empty())
        layout.screens.push_back(whole);
    return layout;
}

std::optional<screen_rect> x11_window_frame(Display* display, std::uintptr_t window)
{
    return window_frame(display, DefaultRootWindow(display), window);
}

std::optional<screen_rect> x11_screen_for_window(std::uintptr_t window)
{
    const auto connection = x11_display::acquire();
    if (!connection)
        return std::nullopt;
    const auto layout = x11_screen_layout(connection->get());
    // Window 0 means none: the main screen, with no window query.
    if (window == 0)
        return layout.main_screen;
    // A stale id gives an empty frame, which pick_screen_for_window receives as no window.
    return pick_screen_for_window(layout.screens, layout.main_screen, x11_window_frame(connection->get(), window));
}

} // namespace hv1
