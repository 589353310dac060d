#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shared/iview.h"

namespace hv1 {

// The platform's side of a window record: one top-level window of the
// desktop. Destroying it destroys the window (and ends its part in a modal
// session).
class native_window {
public:
    // What one turn of a modal session answers.
    enum class session_answer { go_on, stop, abort };

    virtual ~native_window() = default;

    virtual bool is_visible() const = 0;
    // The handle the editor's frame is opened in (the platform's window id,
    // an X11 window on Linux); never null.
    virtual void* content_view() const = 0;
    // Centres the window on the screen it was placed on.
    virtual void center() = 0;
    // Input to the application's other windows is held back while a session
    // runs; sessions nest.
    virtual void begin_session() = 0;
    virtual void end_session() = 0;
    // Handles the pending events of the application's windows once. stop or
    // abort when the session cannot go on (the window was destroyed by
    // someone else).
    virtual session_answer run_session_once() = 0;
};

// The native window an editor view lives in, run as a modal session on the
// thread that opened it. Made by window_factory::create_window; all
// operations belong to that thread.
class window {
public:
    // How long one session turn waits; the pause paces the shells' loops.
    static constexpr std::chrono::milliseconds session_pause{25};
    using pacer = std::function<void(std::chrono::milliseconds)>;

    // native may be null: a record without a window (no display).
    explicit window(std::unique_ptr<native_window> native, pacer pause = {});
    ~window();

    window(const window&) = delete;
    window& operator=(const window&) = delete;

    // A visible window is hidden and destroyed; a hidden one is left alone
    // (it is destroyed with the record).
    void close();
    bool is_open() const;
    // A session needs a window: without one nothing begins.
    void begin_modal();
    void end_modal();
    bool is_modal() const;
    // One turn of the modal loop: while a session runs, handle the pending
    // events (when the window is visible) and pause; then run the calling
    // thread's run loop. Always true.
    bool pop_pending_messages();
    // Replaces the pause of a session turn (empty: sleep on this thread), so
    // that a session can give up what it holds while its thread sleeps.
    void set_pacer(pacer pause);

    // The handle the editor's frame is opened in; null without a window.
    void* content_view() const;

private:
    std::unique_ptr<native_window> native_;
    bool modal_ = false;
    pacer pause_;
    bool in_turn_ = false;
    std::unique_ptr<native_window> retired_; // closed during the current turn

};

// Makes the native windows. One process-wide factory.
class window_factory {
public:
    // icon_name is not used.
    static window_factory& get_instance(std::string icon_name);

    // A visible window whose content is rect's width and height less one,
    // centred on the screen that shows most of parent (a native window id;
    // null for none: the main screen), its top-left corner kept on a screen
    // smaller than it; titled, closable, a modal dialog of parent (or kept
    // above other windows without one). Without a display the record holds
    // no window.
    static std::shared_ptr<window> create_window(rect rect, std::string title, void* parent);

    // Keeps the connection to the desktop that the calling thread's windows
    // share open while the result lives, and opens it when there is none;
    // null without a desktop. The connection closes when its last holder
    // (a hold, a window, a frame) lets go.
    static std::shared_ptr<void> hold_desktop();

    window_factory(const window_factory&) = delete;
    window_factory& operator=(const window_factory&) = delete;

private:
    window_factory();
    ~window_factory();
};

} // namespace hv1
