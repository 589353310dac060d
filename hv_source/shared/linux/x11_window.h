#pragma once

#include <memory>
#include <string>

#include "shared/linux/screen_choice.h"
#include "shared/linux/x11_display.h"
#include "shared/window.h"

namespace hv1 {

// A top-level X11 window that behaves as a modal dialog of its host: titled
// and closable only (no minimise, maximise or resizing), of fixed size,
// transient for its parent and modal for it, or, without a parent, kept
// above other windows. The close box only hides it. Its content is drawn by
// a child window (the editor's frame, a dialog's face) opened in
// content_view().
//
// Once its session has ended with the window no longer visible (hidden by
// the close box, destroyed by another client, its connection lost), it
// destroys the X window and lets go of the connection, so that the
// connection closes with the session even while the window's record is
// kept (a view keeps its window).
class x11_native_window final : public native_window, private x11_event_target {
public:
    // Creates the window at frame (root coordinates), still hidden; screen is
    // the screen it is centred on. parent: an X11 window id or 0.
    x11_native_window(std::shared_ptr<x11_display> display, const screen_rect& frame, const screen_rect& screen,
                      const std::string& title, Window parent);
    ~x11_native_window() override;

    x11_native_window(const x11_native_window&) = delete;
    x11_native_window& operator=(const x11_native_window&) = delete;

    // Maps the window, raised, and asks for the focus.
    void show();

    bool is_visible() const override;
    void* content_view() const override;
    void center() override;
    void begin_session() override;
    void end_session() override;
    session_answer run_session_once() override;

    Window handle() const { return window_; }

private:
    void handle_event(XEvent& event) override;
    void set_properties(const std::string& title, Window parent);
    // The X window goes (unless someone else destroyed it) and the
    // connection is let go.
    void release();

    std::shared_ptr<x11_display> display_; // null once released
    Window window_ = 0;
    screen_rect frame_;
    screen_rect screen_;
    bool visible_ = false;
    bool destroyed_ = false; // by someone else
    int sessions_ = 0;
};

// The frame and screen of a new window with content of width × height on the
// screen that shows most of parent (0: the main screen).
struct window_placement {
    screen_rect frame;
    screen_rect screen;
};
window_placement place_window(Display* display, int width, int height, Window parent);

} // namespace hv1
