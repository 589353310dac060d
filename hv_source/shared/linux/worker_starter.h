#pragma once

// How the process-wide worker pool (dispatch_apply) starts its threads.

#include <functional>
#include <thread>

namespace hv1::detail {

// Starts a thread running body; throws (std::system_error, std::bad_alloc)
// when the thread cannot start.
using worker_starter = std::thread (*)(std::function<void()> body);

// The starter the pool takes when it is made, at the first loop that needs
// it; set before then, it lets a test ration the pool's threads. The default
// starts a std::thread.
void set_worker_starter(worker_starter starter) noexcept;

} // namespace hv1::detail
