// The hand-over between a loop's caller and the pool's workers: workers that
// spin for a while and then sleep, callers that wake only sleeping workers,
// and loops that live on their caller's stack.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shared/dispatch.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

using namespace std::chrono_literals;

// Runs a loop of count tasks that each wait until all count have started:
// it returns true only if count threads ran the loop side by side, so a
// worker that slept through its invitation makes it false.
bool all_tasks_meet(std::size_t count)
{
    std::atomic<std::size_t> arrived{0};
    std::atomic<bool> met{true};
    dispatch_apply(count, [&](std::size_t) {
        arrived.fetch_add(1);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (arrived.load() < count)
            if (std::chrono::steady_clock::now() > deadline) {
                met = false;
                return;
            } else {
                std::this_thread::yield();
            }
    });
    return met.load();
}

void pause_for(std::chrono::microseconds gap)
{
    if (gap == 0us)
        return;
    const auto until = std::chrono::steady_clock::now() + gap;
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

TEST(dispatch_handover, no_wake_up_is_lost)
{
    // Loops that need a helper, started after gaps around the time idle
    // workers spin before they sleep, from one and from several threads, and
    // one that needs every worker (the wake-up has to reach them all).
    const test::watchdog guard(300s);
    const std::vector<std::chrono::microseconds> gaps = {0us, 20us, 100us, 140us, 150us, 160us, 200us, 400us, 2000us};
    for (const std::size_t callers : {1UL, 3UL}) {
        SCOPED_TRACE(callers);
        std::atomic<int> missed{0};
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < callers; ++t)
            threads.emplace_back([&] {
                for (int round = 0; round < 20; ++round)
                    for (const auto gap : gaps) {
                        pause_for(gap);
                        if (!all_tasks_meet(2))
                            missed.fetch_add(1);
                    }
            });
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(missed.load(), 0);
    }
    const std::size_t everyone = std::max(1U, std::thread::hardware_concurrency()) + 1;
    for (const auto gap : gaps) {
        pause_for(gap);
        EXPECT_TRUE(all_tasks_meet(everyone)) << "after " << gap.count() << " us";
    }
}

struct task_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(dispatch_handover, short_loops_back_to_back_from_many_threads)
{
    // Tiny loops, so callers return while workers are still on their way out
    // of the loop (under AddressSanitizer a worker touching a loop after its
    // caller returned is a use of a dead stack frame), some nested, some
    // throwing, with the thread cap moving underneath.
    const test::watchdog guard(300s);
    constexpr int callers = 6;
    constexpr int loops_each = 3000;
    std::atomic<int> wrong{0};
    std::atomic<bool> stop_capping{false};
    std::thread capper([&] {
        for (std::size_t limit = 0; !stop_capping.load(); limit = (limit + 1) % 4) {
            set_dispatch_thread_limit(limit);
            std::this_thread::sleep_for(1ms);
        }
        set_dispatch_thread_limit(0);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t)
        threads.emplace_back([&, t] {
            for (int loop = 0; loop < loops_each; ++loop) {
                const std::size_t count = 2 + static_cast<std::size_t>((t + loop) % 9);
                const bool throws = loop % 7 == 3;
                const bool nests = loop % 5 == 1;
                std::vector<std::atomic<int>> hits(count);
                try {
                    dispatch_apply(count, [&](std::size_t i) {
                        if (throws && i == count - 1)
                            throw task_failure("last");
                        if (nests)
                            dispatch_apply(2, [](std::size_t) {});
                        hits[i].fetch_add(1);
                    });
                    if (throws)
                        wrong.fetch_add(1);
                } catch (const task_failure&) {
                    if (!throws)
                        wrong.fetch_add(1);
                }
                for (std::size_t i = 0; i < count; ++i)
                    if (hits[i].load() > 1 || (!throws && hits[i].load() != 1))
                        wrong.fetch_add(1);
            }
        });
    for (auto& thread : threads)
        thread.join();
    stop_capping = true;
    capper.join();
    EXPECT_EQ(wrong.load(), 0);
}

double process_cpu_seconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST(dispatch_handover, idle_workers_sleep)
{
    // Workers spin only briefly after a loop: over a quarter of a second of
    // idleness the process uses next to no processor time. (A pool that kept
    // spinning would use a quarter of a second per worker.)
    const test::watchdog guard(120s);
    dispatch_apply(64, [](std::size_t) {});
    std::this_thread::sleep_for(50ms); // past the spin window
    const double before = process_cpu_seconds();
    std::this_thread::sleep_for(250ms);
    EXPECT_LT(process_cpu_seconds() - before, 0.05);
}

} // namespace
} // namespace hv1
