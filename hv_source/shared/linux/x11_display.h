#pragma once

// Xlib defines macros (None, Bool, True, Status, ...): include this after
// other libraries' headers.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "shared/linux/x11_visual.h"

namespace hv1 {

// Receives the events of one X window.
class x11_event_target {
public:
    virtual void handle_event(XEvent& event) = 0;
    // The window was destroyed together with its top-level window; the id
    // must not be used again. The target is no longer registered.
    virtual void window_gone() {}

protected:
    ~x11_event_target() = default;
};

// A connection to the X server with the dispatch of events to the object
// that owns each window. Each thread has a connection of its own, which all
// of that thread's windows share: everything here runs on that thread, and
// nothing of one thread's windows is ever reached from another. It is opened
// by the thread's first acquire and closed when its last holder lets go.
//
// A connection that breaks (the server goes away, another client kills
// ours) does not end the process: it counts as lost, every request on it is
// dropped from then on, no event arrives any more, and its windows count as
// closed. The next acquire on the thread opens a new one.
class x11_display {
public:
    struct atom_set {
        Atom wm_protocols;
        Atom wm_delete_window;
        Atom net_wm_name;
        Atom utf8_string;
        Atom net_wm_window_type;
        Atom net_wm_window_type_dialog;
        Atom net_wm_window_type_tooltip;
        Atom net_wm_state;
        Atom net_wm_state_above;
        Atom net_wm_state_modal;
        Atom net_wm_pid;
        Atom net_active_window;
        Atom motif_wm_hints;
    };

    // The calling thread's connection; empty when no X server can be reached.
    static std::shared_ptr<x11_display> acquire();

    explicit x11_display(Display* display);
    ~x11_display();

    x11_display(const x11_display&) = delete;
    x11_display& operator=(const x11_display&) = delete;

    Display* get() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    const atom_set& atoms() const { return atoms_; }
    // What every window of this connection is made and drawn with.
    const x11_visual& visual() const { return *visual_; }

    // The connection broke; see the class comment.
    bool lost() const { return lost_.load(std::memory_order_relaxed); }

    // The events of window go to target until remove_target. top_level is the
    // top-level window that holds window (window itself for a top-level).
    void add_target(Window window, Window top_level, x11_event_target* target);
    void remove_target(Window window);
    // After top_level was destroyed: every other target under it is told
    // (window_gone) and dropped, and top_level's own registration goes too.
    void forget_tree(Window top_level);
    // Keys that reach the top-level window itself (it has the focus, the
    // pointer is elsewhere) go on to receiver, the window that shows its
    // content; 0 stops that.
    void forward_keys(Window top_level, Window receiver);

    // While a session runs, keyboard, pointer and close-box input reaches only
    // the windows under the innermost session's top-level; input to the
    // others is dropped. A session of 0 holds back all input (while an
    // outside program shows a dialog). Sessions nest; end_session removes the
    // innermost entry for top_level.
    void begin_session(Window top_level);
    void end_session(Window top_level);

    // Handles every event that has arrived; returns how many were read.
    std::size_t dispatch_pending();
    // Waits until an event arrives or timeout passes; true when one is there.
    // A lost connection has none.
    bool wait_for_event(std::chrono::milliseconds timeout);
    void flush();

private:
    struct registration {
        Window top_level;
        x11_event_target* target;
        Window key_receiver = 0;
    };

    // Called by Xlib: never throws.
    static void on_connection_lost(Display* display, void* self) noexcept;

    bool held_back(const XEvent& event, Window top_level) const;

    Display* display_;
    atom_set atoms_;
    std::optional<x11_visual> visual_; // goes before the connection closes
    std::atomic<bool> lost_{false};
    std::unordered_map<Window, registration> targets_;
    std::vector<Window> sessions_;
};

} // namespace hv1
