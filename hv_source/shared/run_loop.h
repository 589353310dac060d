#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hv1 {

// The timers of one thread. The native window's message pump runs the
// calling thread's loop once per turn (window::pop_pending_messages), so a
// timer fires on the thread that added it, between two turns of the editor
// session. Not thread-safe: one loop belongs to one thread.
class run_loop {
public:
    using clock = std::chrono::steady_clock;
    using time_source = std::function<clock::time_point()>;
    using timer_id = std::uint64_t;

    // now gives the time; tests pass a clock of their own.
    explicit run_loop(time_source now = &clock::now);
    ~run_loop();

    run_loop(const run_loop&) = delete;
    run_loop& operator=(const run_loop&) = delete;

    // The loop of the calling thread, made on first use.
    static run_loop& current();

    // A repeating timer, first due one interval from now. Never 0.
    timer_id add_timer(std::chrono::milliseconds interval, std::function<void()> callback);
    // Unknown ids, and timers already removed, are ignored. A timer may
    // remove itself (or any other) from its own callback.
    void remove_timer(timer_id id);
    bool has_timer(timer_id id) const;

    // Fires every timer that is due, each at most once, in the order they
    // were added; returns how many fired. A timer that is late by more than
    // its interval fires once and is then due one interval after now, so a
    // stalled thread does not get a burst. A timer whose callback is still
    // running (the callback ran a nested pump) is skipped.
    std::size_t run_once();

    // The time until the next timer is due (zero when one is due); max()
    // without timers.
    clock::duration time_to_next() const;

private:
    struct timer;

    void drop_removed();

    time_source now_;
    // Timers keep their address while callbacks add others; removed ones
    // are only marked while a callback runs and erased afterwards.
    std::vector<std::unique_ptr<timer>> timers_;
    timer_id next_id_ = 1;
    int depth_ = 0;
};

} // namespace hv1
