#include "ofx_main_tasks.h"

#include <utility>

namespace hv1 {

void main_task_queue::post(task work)
{
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(work));
}

std::size_t main_task_queue::run_posted()
{
    std::deque<task> taken;
    {
        const std::lock_guard lock(mutex_);
        taken.swap(tasks_);
    }
    for (task& work : taken) {
        work();
        work = nullptr; // what the task holds goes as soon as it has run
    }
    return taken.size();
}

void main_task_queue::discard()
{
    std::deque<task> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
}

} // namespace hv1
