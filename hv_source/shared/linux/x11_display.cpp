#include "shared/linux/x11_display.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace hv1 {

namespace {

struct shared_slot {
    std::mutex mutex;
    std::weak_ptr<x11_display> display;
};

shared_slot& slot()
{
    static shared_slot instance;
    return instance;
}

x11_display::atom_set intern_atoms(Display* display)
{
    const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_NAME", "_NET_WM_NAME", "UTF8_STRING",
                           "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_TOOLTIP",
                           "_NET_ACTIVE_WINDOW"};
    constexpr int count = sizeof names / sizeof names[0];
    Atom atoms[count] = {};
    // One round trip for all of them.
    XInternAtoms(display, const_cast<char**>(names), count, False, atoms);
    return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};
}

bool is_input(const XEvent& event, const x11_display::atom_set& atoms)
{
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        return true;
    case ClientMessage:
        return event.xclient.message_type == atoms.wm_protocols
               && static_cast<Atom>(event.xclient.data.l[0]) == atoms.wm_delete_window;
    default:
        return false;
    }
}

// X errors of the plug-in's own connection are dropped: a request on a
// window that another client destroyed meanwhile (a draw racing the
// destruction) fails with BadWindow or BadDrawable, and Xlib's default
// handler would end the host's process for it; the DestroyNotify that
// follows ends the window's part. The errors of other connections (the
// host's) go on to the handler that was installed before ours.
std::atomic<Display*> own_display{nullptr};
std::atomic<XErrorHandler> previous_handler{nullptr};

int on_x_error(Display* display, XErrorEvent* error)
{
    if (display == own_display.load())
        return 0;
    const XErrorHandler previous = previous_handler.load();
    return previous != nullptr ? previous(display, error) : 0;
}

void install_error_handler(Display* display)
{
    own_display = display;
    const XErrorHandler before = XSetErrorHandler(&on_x_error);
    if (before != &on_x_error)
        previous_handler = before;
}

void remove_error_handler()
{
    own_display = nullptr;
    // Someone who installed a handler after ours keeps it; ours then only
    // passes errors on.
    const XErrorHandler current = XSetErrorHandler(previous_handler.load());
    if (current != &on_x_error)
        XSetErrorHandler(current);
}

} // namespace

std::shared_ptr<x11_display> x11_display::acquire()
{
    auto& shared = slot();
    const std::lock_guard lock(shared.mutex);
    if (auto existing = shared.display.lock())
        return existing;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    install_error_handler(display);
    auto made = std::make_shared<x11_display>(display);
    shared.display = made;
    return made;
}

x11_display::x11_display(Display* display) : display_(display), atoms_(intern_atoms(display)) {}

x11_display::~x11_display()
{
    if (own_display.load() == display_)
        remove_error_handler();
    XCloseDisplay(display_);
}

void x11_display::add_target(Window window, Window top_level, x11_event_target* target)
{
    targets_[window] = {top_level, target};
}

void x11_display::forward_keys(Window top_level, Window receiver)
{
    const auto found = targets_.find(top_level);
    if (found != targets_.end())
        found->second.key_receiver = receiver;
}

void x11_display::remove_target(Window window)
{
    targets_.erase(window);
}

void x11_display::forget_tree(Window top_level)
{
    std::vector<x11_event_target*> gone;
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.top_level == top_level) {
            if (it->first != top_level)
                gone.push_back(it->second.target);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    for (x11_event_target* target : gone)
        target->window_gone();
    std::erase(sessions_, top_level);
}

void x11_display::begin_session(Window top_level)
{
    sessions_.push_back(top_level);
}

void x11_display::end_session(Window top_level)
{
    const auto innermost = std::find(sessions_.rbegin(), sessions_.rend(), top_level);
    if (innermost != sessions_.rend())
        sessions_.erase(std::next(innermost).base());
}

bool x11_display::held_back(const XEvent& event, Window top_level) const
{
    return !sessions_.empty() && sessions_.back() != top_level && is_input(event, atoms_);
}

std::size_t x11_display::dispatch_pending()
{
    std::size_t count = 0;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        ++count;
        // Looked up for every event: a handler may drop its own registration,
        // or another one, while it runs.
        auto found = targets_.find(event.xany.window);
        if (found == targets_.end())
            continue;
        if ((event.type == KeyPress || event.type == KeyRelease) && found->second.key_receiver != 0) {
            event.xkey.window = found->second.key_receiver;
            found = targets_.find(event.xkey.window);
            if (found == targets_.end())
                continue;
        }
        if (!held_back(event, found->second.top_level))
            found->second.target->handle_event(event);
    }
    return count;
}

bool x11_display::wait_for_event(std::chrono::milliseconds timeout)
{
    if (XPending(display_) > 0)
        return true;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&connection, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void x11_display::flush()
{
    XFlush(display_);
}

} // namespace hv1
