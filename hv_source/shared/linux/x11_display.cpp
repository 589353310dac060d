#include "shared/linux/x11_display.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>

#include "shared/log.h"

namespace hv1 {

namespace {

// The connection of each thread that has one.
struct thread_connections {
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, std::weak_ptr<x11_display>>> entries;
};

thread_connections& connections()
{
    static thread_connections instance;
    return instance;
}

x11_display::atom_set intern_atoms(Display* display)
{
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_TOOLTIP",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_MODAL",
                           "_NET_WM_PID",
                           "_NET_ACTIVE_WINDOW",
                           "_MOTIF_WM_HINTS"};
    constexpr int count = sizeof names / sizeof names[0];
    Atom atoms[count] = {};
    // One round trip for all of them.
    XInternAtoms(display, const_cast<char**>(names), count, False, atoms);
    return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],  atoms[5], atoms[6],
            atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12]};
}

struct display_closer {
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};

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

// Xlib reports errors through process-wide handlers whose defaults end the
// process. For the plug-in's own connections ours take their place:
// - a protocol error (a request on a window that another client destroyed
//   meanwhile, a draw racing the destruction: BadWindow, BadDrawable) is
//   dropped; the DestroyNotify that follows ends the window's part;
// - a broken connection is left to its x11_display (on_connection_lost),
//   which closes its windows, without the default handler's message.
// The errors of other connections (the host's) go on to the handlers that
// were installed before ours. The list is never locked across an Xlib call
// that can report an error.
struct own_connections {
    std::mutex mutex;
    std::vector<Display*> displays;
    XErrorHandler previous_error = nullptr;
    XIOErrorHandler previous_io = nullptr;
};

own_connections& own()
{
    static own_connections instance;
    return instance;
}

// Whether display is ours; else the handler installed before ours. The
// handlers run inside Xlib, which no exception may cross: where the list
// cannot be locked (the only thing here that can throw) the error counts as
// ours, dropped rather than handed to a handler that may end the process.
template <typename Handler>
bool is_own(Display* display, Handler own_connections::*previous, Handler& next) noexcept
{
    auto& list = own();
    try {
        const std::lock_guard lock(list.mutex);
        next = list.*previous;
        return std::find(list.displays.begin(), list.displays.end(), display) != list.displays.end();
    } catch (...) {
        return true;
    }
}

int on_x_error(Display* display, XErrorEvent* error) noexcept
{
    XErrorHandler previous = nullptr;
    if (is_own(display, &own_connections::previous_error, previous))
        return 0;
    return previous != nullptr ? previous(display, error) : 0;
}

int on_io_error(Display* display) noexcept
{
    XIOErrorHandler previous = nullptr;
    if (is_own(display, &own_connections::previous_io, previous))
        return 0;
    return previous != nullptr ? previous(display) : 0;
}

void add_own(Display* display)
{
    auto& list = own();
    const std::lock_guard lock(list.mutex);
    // The entry first: running out of memory leaves the handlers as they were.
    list.displays.reserve(list.displays.size() + 1);
    if (list.displays.empty()) {
        const XErrorHandler before = XSetErrorHandler(&on_x_error);
        if (before != &on_x_error)
            list.previous_error = before;
        const XIOErrorHandler io_before = XSetIOErrorHandler(&on_io_error);
        if (io_before != &on_io_error)
            list.previous_io = io_before;
    }
    list.displays.push_back(display);
}

void remove_own(Display* display)
{
    auto& list = own();
    const std::lock_guard lock(list.mutex);
    const auto found = std::find(list.displays.begin(), list.displays.end(), display);
    if (found != list.displays.end())
        list.displays.erase(found);
    if (!list.displays.empty())
        return;
    // Someone who installed a handler after ours keeps it; ours then only
    // passes errors on.
    const XErrorHandler current = XSetErrorHandler(list.previous_error);
    if (current != &on_x_error)
        XSetErrorHandler(current);
    const XIOErrorHandler io_current = XSetIOErrorHandler(list.previous_io);
    if (io_current != &on_io_error)
        XSetIOErrorHandler(io_current);
}

} // namespace

std::shared_ptr<x11_display> x11_display::acquire()
{
    auto& shared = connections();
    const std::thread::id me = std::this_thread::get_id();
    {
        const std::lock_guard lock(shared.mutex);
        std::erase_if(shared.entries, [](const auto& entry) { return entry.second.expired(); });
        for (const auto& [thread, held] : shared.entries)
            if (thread == me)
                if (auto existing = held.lock(); existing && !existing->lost())
                    return existing;
    }
    // Only this thread opens its connection: no one else can race the slot.
    // It is closed again unless an x11_display takes it over.
    std::unique_ptr<Display, display_closer> display(XOpenDisplay(nullptr));
    if (display == nullptr)
        return {};
    auto made = std::make_shared<x11_display>(display.get());
    display.release();
    const std::lock_guard lock(shared.mutex);
    std::erase_if(shared.entries, [me](const auto& entry) { return entry.first == me; });
    shared.entries.emplace_back(me, made);
    return made;
}

x11_display::x11_display(Display* display) : display_(display), atoms_{}
{
    add_own(display_);
    // In place of Xlib's default, which ends the process.
    XSetIOErrorExitHandler(display_, &on_connection_lost, this);
    atoms_ = intern_atoms(display_);
    try {
        visual_.emplace(display_, x11_visual::choose(display_, DefaultScreen(display_)));
    } catch (...) {
        // Not made: the caller closes the connection, which is no longer ours.
        XSetIOErrorExitHandler(display_, nullptr, nullptr);
        remove_own(display_);
        throw;
    }
}

x11_display::~x11_display()
{
    visual_.reset();
    XCloseDisplay(display_);
    remove_own(display_);
}

void x11_display::on_connection_lost(Display*, void* self) noexcept
{
    auto* display = static_cast<x11_display*>(self);
    if (!display->lost_.exchange(true))
        log_noexcept("The connection to the X server was lost: the plug-in's windows on it are closed.");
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
    if (lost())
        return false;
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
