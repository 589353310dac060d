#pragma once

#include <cstddef>
#include <functional>

namespace hv1 {

// Runs work(i) for every i in [0, count) on the process-wide worker pool and
// returns once all of them have finished (the calling thread takes part).
// The first exception thrown by a task is rethrown here after the loop ends.
// May be called from inside a task: the nested loop cannot deadlock.
void dispatch_apply(std::size_t count, const std::function<void(std::size_t)>& work);

// Caps the threads that loops started from now on run on, the calling thread
// included: 1 runs every loop on its caller alone, 0 (the start) lets each
// loop use the whole pool. For measuring a loop on one thread against all of
// them in one process; loops already running keep the threads they have.
void set_dispatch_thread_limit(std::size_t threads) noexcept;
std::size_t dispatch_thread_limit() noexcept;

} // namespace hv1
