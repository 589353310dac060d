#pragma once

#include <cstddef>
#include <functional>

namespace hv1 {

// Runs work(i) for every i in [0, count) on the process-wide worker pool and
// returns once all of them have finished (the calling thread takes part).
// The first exception thrown by a task is rethrown here after the loop ends.
// May be called from inside a task: the nested loop cannot deadlock.
void dispatch_apply(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace hv1
