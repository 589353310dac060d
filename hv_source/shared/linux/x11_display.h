#pragma once

// Xlib defines macros (None, Bool, True, Status, ...): include this after
// other libraries' headers.
#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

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

// The one connection to the X server that the plug-in's windows share, with
// the dispatch of events to the object that owns each window. Everything
// here runs on the thread that runs the editor session; the connection is
// opened by the first acquire and closed when the last holder lets go.
class x11_display {
public:
    struct atom_set {
        Atom wm_protocols;
        Atom wm_delete_window;
        Atom wm_name;
        Atom net_wm_name;
        Atom utf8_string;
        Atom net_wm_window_type;
        Atom net_wm_window_type_dialog;
        Atom net_wm_window_type_tooltip;
        Atom net_active_window;
    };

    // The shared connection; empty when no X server can be reached.
    static std::shared_ptr<x11_display> acquire();

    explicit x11_display(Display* display);
    ~x11_display();

    x11_display(const x11_display&) = delete;
    x11_display& operator=(const x11_display&) = delete;

    Display* get() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    const atom_set& atoms() const { return atoms_; }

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
    bool wait_for_event(std::chrono::milliseconds timeout);
    void flush();

private:
    struct registration {
        Window top_level;
        x11_event_target* target;
        Window key_receiver = 0;
    };

    bool held_back(const XEvent& event, Window top_level) const;

    Display* display_;
    atom_set atoms_;
    std::unordered_map<Window, registration> targets_;
    std::vector<Window> sessions_;
};

} // namespace hv1
