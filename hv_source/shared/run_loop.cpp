/*
 * Keeps a thread's timers as heap-held records in a vector, and run_once fires them in order
 * against one time reading per turn. remove_timer only marks a record. drop_removed erases marked
 * records only when no run_once is in progress (depth_ is zero), so indices and the running timer
 * stay put through nested pumps. The running flag keeps a timer from re-entering its own callback.
 */
#include "shared/run_loop.h"

#include <algorithm>
#include <utility>

namespace hv1 {

struct run_loop::timer {
    timer_id id;
    clock::duration interval;
    clock::time_point due;
    std::function<void()> callback;
    bool running = false;
    bool removed = false;
};

run_loop::run_loop(time_source now) : now_(std::move(now)) {}

run_loop::~run_loop() = default;

run_loop& run_loop::current()
{
    // Each thread gets its own loop on the steady clock, made on that thread's first call.
    thread_local run_loop loop;
    return loop;
}

run_loop::timer_id run_loop::add_timer(std::chrono::milliseconds interval, std::function<void()> callback)
{
    // A negative interval becomes zero, so the timer is due on every turn.
    const clock::duration step = std::max(interval, std::chrono::milliseconds{0});
    const timer_id id = next_id_++;
    timers_.push_back(std::make_unique<timer>(timer{id, step, now_() + step, std::move(callback)}));
    return id;
}

void run_loop::remove_timer(timer_id id)
{
    for (auto& entry : timers_)
        if (entry->id == id)
            entry->removed = true;
    drop_removed();
}

bool run_loop::has_timer(timer_id id) const
{
    return std::ranges::any_of(timers_, [id](const auto& entry) { return entry->id == id && !entry->removed; });
}

std::size_t run_loop::run_once()
{
    const clock::time_point start = now_();
    // Timers added by a callback wait for the next turn.
    const std::size_t count = timers_.size();
    std::size_t fired = 0;
    ++depth_;
    for (std::size_t i = 0; i < count && i < timers_.size(); ++i) {
        timer& t = *timers_[i];
        if (t.removed || t.running || start < t.due)
            continue;
        // Example: with interval 10, due 100 and start 135, due becomes 110, which is not after
        // start, so it is reset to 145 and later turns do not fire it for 120 and 130.
        t.due += t.interval;
        if (t.due <= start)
            t.due = start + t.interval;
        t.running = true;
        ++fired;
        t.callback();
        t.running = false;
    }
    --depth_;
    drop_removed();
    return fired;
}

run_loop::clock::duration run_loop::time_to_next() const
{
    const clock::time_point now = now_();
    auto next = clock::duration::max();
    for (const auto& entry : timers_)
        if (!entry->removed)
            next = std::min(next, std::max(entry->due - now, clock::duration::zero()));
    return next;
}

void run_loop::drop_removed()
{
    // While a callback runs, its timer (and the indices run_once walks) must
    // stay where they are.
    if (depth_ == 0)
        std::erase_if(timers_, [](const auto& entry) { return entry->removed; });
}

} // namespace hv1
