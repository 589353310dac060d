// dispatch_apply on a process-wide pool of worker threads.
//
// A loop is shared by its caller and any workers that join it: everyone
// claims indices from one atomic counter, so the caller can finish its loop
// alone when every worker is busy. That is what keeps nested loops (a task
// that starts a loop) from deadlocking.
#include "shared/dispatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hv1 {

namespace {

class parallel_loop {
public:
    parallel_loop(std::size_t count, const std::function<void(std::size_t)>& work) : count_(count), work_(work) {}

    // Claims and runs indices until none are left.
    void take_part()
    {
        for (;;) {
            const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
            if (index >= count_)
                return;
            if (!failed_.load(std::memory_order_acquire)) {
                try {
                    work_(index);
                } catch (...) {
                    fail(std::current_exception());
                }
            }
            finish(1);
        }
    }

    // Waits until every index has run or been skipped; rethrows the first
    // exception a task threw.
    void wait()
    {
        std::exception_ptr error;
        {
            std::unique_lock lock(mutex_);
            done_signal_.wait(lock, [this] { return done_; });
            error = std::move(error_);
        }
        // The loop lets go of the exception here: a worker that drops the
        // loop after the caller has handled the exception must not be the
        // one to free it. Its reference count lives in the C++ runtime,
        // where ThreadSanitizer cannot see that the caller is done with it.
        if (error)
            std::rethrow_exception(std::move(error));
    }

private:
    void fail(std::exception_ptr error)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!error_)
                error_ = std::move(error);
        }
        failed_.store(true, std::memory_order_release);
        // Nobody starts what is left: claim it all at once and count it done.
        const std::size_t first_unclaimed = next_.exchange(count_, std::memory_order_relaxed);
        if (first_unclaimed < count_)
            finish(count_ - first_unclaimed);
    }

    void finish(std::size_t indices)
    {
        if (finished_.fetch_add(indices, std::memory_order_acq_rel) + indices == count_) {
            const std::lock_guard lock(mutex_);
            done_ = true;
            done_signal_.notify_all();
        }
    }

    const std::size_t count_;
    const std::function<void(std::size_t)>& work_; // outlives the loop: the caller waits
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> finished_{0};
    std::atomic<bool> failed_{false};

    std::mutex mutex_;
    std::condition_variable done_signal_;
    bool done_ = false;
    std::exception_ptr error_;
};

class worker_pool {
public:
    worker_pool()
    {
        const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
        workers_.reserve(threads);
        for (unsigned i = 0; i < threads; ++i)
            workers_.emplace_back([this] { serve(); });
    }

    ~worker_pool()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_signal_.notify_all();
        for (auto& worker : workers_)
            worker.join();
    }

    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    std::size_t size() const noexcept { return workers_.size(); }

    // Asks up to helpers idle workers to join loop.
    void invite(const std::shared_ptr<parallel_loop>& loop, std::size_t helpers)
    {
        {
            const std::lock_guard lock(mutex_);
            invitations_.insert(invitations_.end(), helpers, loop);
        }
        if (helpers >= workers_.size())
            work_signal_.notify_all();
        else
            for (std::size_t i = 0; i < helpers; ++i)
                work_signal_.notify_one();
    }

private:
    void serve()
    {
        for (;;) {
            std::shared_ptr<parallel_loop> loop;
            {
                std::unique_lock lock(mutex_);
                work_signal_.wait(lock, [this] { return stopping_ || !invitations_.empty(); });
                if (invitations_.empty())
                    return; // stopping, and nothing left to help with
                loop = std::move(invitations_.front());
                invitations_.pop_front();
            }
            // A loop that ended already hands out no index: this returns at once.
            loop->take_part();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_signal_;
    std::deque<std::shared_ptr<parallel_loop>> invitations_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// Set once the pool has been destroyed at exit: loops started later (from
// other static destructors) run on the calling thread alone.
constinit std::atomic<bool> pool_gone{false};

// Threads a loop may use, its caller included; 0 for no cap.
constinit std::atomic<std::size_t> thread_limit{0};

struct pool_holder {
    worker_pool pool;
    ~pool_holder() { pool_gone.store(true, std::memory_order_release); }
};

worker_pool* shared_pool()
{
    if (pool_gone.load(std::memory_order_acquire))
        return nullptr;
    static pool_holder holder;
    return &holder.pool;
}

} // namespace

void dispatch_apply(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    const std::size_t limit = thread_limit.load(std::memory_order_relaxed);
    worker_pool* pool = count > 1 && limit != 1 ? shared_pool() : nullptr;
    if (pool == nullptr) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::size_t helpers = std::min(count - 1, pool->size());
    if (limit != 0)
        helpers = std::min(helpers, limit - 1);
    const auto loop = std::make_shared<parallel_loop>(count, work);
    pool->invite(loop, helpers);
    loop->take_part();
    loop->wait();
}

void set_dispatch_thread_limit(std::size_t threads) noexcept
{
    thread_limit.store(threads, std::memory_order_relaxed);
}

std::size_t dispatch_thread_limit() noexcept
{
    return thread_limit.load(std::memory_order_relaxed);
}

} // namespace hv1
