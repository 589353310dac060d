#pragma once

// Work the preview worker hands to the thread that runs the editor.

#include <deque>
#include <functional>
#include <mutex>

namespace hv1 {

// A FIFO of tasks: pushed by the worker, taken out all at once by the editor's
// thread and run there outside the lock. Its mutex also guards what the
// tasks hand over (the display images), so that the worker never fills an
// image while the editor's thread passes it to the view.
class main_task_queue {
public:
    using task = std::function<void()>;

    void post(task work);
    // Runs every task posted so far, in order, on the calling thread; tasks
    // posted meanwhile wait for the next call. The number run.
    std::size_t run_posted();
    // Drops every task without running it.
    void discard();

    std::mutex& mutex() noexcept { return mutex_; }

private:
    std::mutex mutex_;
    std::deque<task> tasks_;
};

} // namespace hv1
