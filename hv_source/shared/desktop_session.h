#pragma once

#include <memory>
#include <mutex>

namespace hv1 {

// Held by a shell for the whole of one editor session: from before the view
// is made and measures its screen until the view has closed.
//
// Editor sessions of a process run one at a time, as they would on one main
// thread: a session asked for on another thread waits here until the one
// that runs has ended, so that nothing of one session (its windows, timers,
// fonts, bitmaps) is ever touched by another thread. A session asked for on
// the thread that runs one (a dialog opened from inside the editor) cannot
// wait for itself and runs nested in it.
//
// The session's windows share one connection to the desktop, opened here
// and closed when the outermost session of the thread ends, so that a
// connection that broke during a session is never used by the next one.
class desktop_session {
public:
    desktop_session();
    ~desktop_session();

    desktop_session(const desktop_session&) = delete;
    desktop_session& operator=(const desktop_session&) = delete;

private:
    std::unique_lock<std::recursive_mutex> turn_;
    // Let go before turn_: the connection has closed when the next session
    // begins.
    std::shared_ptr<void> desktop_;
};

} // namespace hv1
