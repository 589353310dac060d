// dispatch_apply on a process-wide pool of worker threads.
//
// Waking a sleeping thread is slow (a system call on each side, far slower
// still under virtualisation), so a worker that runs out of work first spins
// for a short while, watching for a new loop, and only then sleeps. A caller
// makes the wake-up call only when some worker is actually asleep. The loops
// themselves are lent by the pool (parallel_loop.h): starting one allocates
// nothing, and takes a lock only to wake a sleeping worker.
//
// Where threads are rationed (a process limit, an address space too small
// for another stack) the pool keeps the workers that did start, none at
// worst, and never tries again: every loop still runs to its end, its caller
// doing what no worker takes.
#include "shared/dispatch.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "shared/exception_record.h"
#include "shared/linux/parallel_loop.h"
#include "shared/linux/worker_starter.h"

namespace hv1 {

namespace {

using detail::parallel_loop;

// How long an idle worker watches for a new loop before it sleeps, and a
// caller for the last indices of its loop before it sleeps. Long enough to
// span the gap between the loops of one render; short enough that an idle
// process burns next to nothing.
constexpr auto spin_window = std::chrono::microseconds(150);

void cpu_relax() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Spins until done() or the spin window has passed; returns done().
template <class Done>
bool spin_until(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + spin_window;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (done())
                return true;
            cpu_relax();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        // Gives the processor to a thread that waits for one, such as a loop's
        // caller that a woken worker pushed aside.
        std::this_thread::yield();
    }
}

// The processors the calling thread may run on: fewer than the machine has
// when the host is pinned (taskset, a container's cpuset). Workers inherit
// this set from the thread that starts them. The set is read into a mask
// that doubles until it holds every processor the kernel knows.
unsigned allowed_processors()
{
    for (std::size_t sets = 1; sets <= 64; sets *= 2) {
        std::vector<cpu_set_t> mask(sets);
        const std::size_t bytes = sets * sizeof(cpu_set_t);
        if (::sched_getaffinity(0, bytes, mask.data()) == 0)
            return static_cast<unsigned>(CPU_COUNT_S(bytes, mask.data()));
        if (errno != EINVAL)
            break;
    }
    return std::thread::hardware_concurrency();
}

std::thread start_std_thread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

constinit std::atomic<detail::worker_starter> chosen_starter{start_std_thread};

class worker_pool {
public:
    explicit worker_pool(detail::worker_starter start) noexcept
    {
        // A thread that cannot start ends the starting: the ones before it
        // serve, and the vector, its room reserved, keeps every one of them
        // joinable for the destructor.
        try {
            const unsigned threads = std::max(1U, allowed_processors());
            workers_.reserve(threads);
            for (unsigned i = 0; i < threads; ++i)
                workers_.push_back(start([this] {
                    // A loop's exception is caught here and handed over.
                    make_exception_record();
                    serve();
                }));
        } catch (const std::exception&) {
        }
    }

    ~worker_pool()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_.store(true, std::memory_order_seq_cst);
        }
        work_signal_.notify_all();
        for (auto& worker : workers_)
            worker.join();
    }

    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    std::size_t size() const noexcept { return workers_.size(); }

    // Runs the loop with up to helpers workers joining the caller.
    void run(std::size_t count, const std::function<void(std::size_t)>& work, std::size_t helpers)
    {
        parallel_loop* loop = open_loop(count, work, std::min(helpers, parallel_loop::max_invitations));
        if (loop == nullptr) { // more loops at once than the pool lends: run this one alone
            for (std::size_t i = 0; i < count; ++i)
                work(i);
            return;
        }
        posted_.fetch_add(1, std::memory_order_seq_cst);
        // Pairs with a worker counting itself asleep before it looks for an
        // invitation one last time: one of the two sees the other.
        if (sleepers_.load(std::memory_order_seq_cst) != 0)
            wake_sleepers();
        if (!loop->take_part())
            wait_until_finished(*loop);
        loop->close();
    }

private:
    parallel_loop* open_loop(std::size_t count, const std::function<void(std::size_t)>& work, std::size_t helpers)
    {
        for (auto& loop : loops_)
            if (loop.try_open(count, work, helpers))
                return &loop;
        return nullptr;
    }

    parallel_loop* join_loop()
    {
        for (auto& loop : loops_)
            if (loop.try_join())
                return &loop;
        return nullptr;
    }

    bool invitation_open() const
    {
        return std::ranges::any_of(loops_, [](const parallel_loop& loop) { return loop.has_invitation(); });
    }

    void wake_sleepers()
    {
        { const std::lock_guard lock(mutex_); } // a worker between its last look and its wait gets to the wait
        work_signal_.notify_all();
    }

    void serve()
    {
        for (;;) {
            const std::uint64_t seen = posted_.load(std::memory_order_seq_cst);
            if (parallel_loop* loop = join_loop()) {
                const bool finished_last = loop->take_part();
                loop->leave();
                if (finished_last)
                    loop_finished();
                continue;
            }
            if (stopping_.load(std::memory_order_seq_cst))
                return;
            if (spin_until([&] {
                    return posted_.load(std::memory_order_acquire) != seen ||
                           stopping_.load(std::memory_order_relaxed);
                }))
                continue;
            sleep_until_invited();
        }
    }

    void sleep_until_invited()
    {
        std::unique_lock lock(mutex_);
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        work_signal_.wait(lock, [this] { return stopping_.load(std::memory_order_seq_cst) || invitation_open(); });
        sleepers_.fetch_sub(1, std::memory_order_relaxed);
    }

    // A worker ran the last index of a loop whose owner may be asleep.
    void loop_finished()
    {
        if (finish_waiters_.load(std::memory_order_seq_cst) == 0)
            return;
        { const std::lock_guard lock(mutex_); }
        finish_signal_.notify_all();
    }

    void wait_until_finished(const parallel_loop& loop)
    {
        if (spin_until([&] { return loop.finished(); }))
            return;
        std::unique_lock lock(mutex_);
        finish_waiters_.fetch_add(1, std::memory_order_seq_cst);
        finish_signal_.wait(lock, [&] { return loop.finished(); });
        finish_waiters_.fetch_sub(1, std::memory_order_relaxed);
    }

    // More than the loops that usually run at once (each caller, and each
    // nested loop, holds one while its share runs).
    std::array<parallel_loop, 32> loops_;
    alignas(64) std::atomic<std::uint64_t> posted_{0}; // counts loops opened: what spinning workers watch
    alignas(64) std::atomic<std::size_t> sleepers_{0};
    std::atomic<std::size_t> finish_waiters_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable work_signal_;
    std::condition_variable finish_signal_;
    std::vector<std::thread> workers_;
};

// Set once the pool has been destroyed at exit: loops started later (from
// other static destructors) run on the calling thread alone.
constinit std::atomic<bool> pool_gone{false};

// Threads a loop may use, its caller included; 0 for no cap.
constinit std::atomic<std::size_t> thread_limit{0};

struct pool_holder {
    worker_pool pool{chosen_starter.load(std::memory_order_acquire)};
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
    if (pool == nullptr || pool->size() == 0) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::size_t helpers = std::min(count - 1, pool->size());
    if (limit != 0)
        helpers = std::min(helpers, limit - 1);
    pool->run(count, work, helpers);
}

void set_dispatch_thread_limit(std::size_t threads) noexcept
{
    thread_limit.store(threads, std::memory_order_relaxed);
}

std::size_t dispatch_thread_limit() noexcept
{
    return thread_limit.load(std::memory_order_relaxed);
}

void detail::set_worker_starter(worker_starter starter) noexcept
{
    chosen_starter.store(starter != nullptr ? starter : start_std_thread, std::memory_order_release);
}

} // namespace hv1
