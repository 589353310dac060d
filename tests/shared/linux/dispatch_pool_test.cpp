#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "shared/dispatch.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<std::atomic<int>[]> make_counters(std::size_t count)
{
    auto counters = std::make_unique<std::atomic<int>[]>(count);
    for (std::size_t i = 0; i < count; ++i)
        counters[i] = 0;
    return counters;
}

TEST(dispatch_apply, runs_every_index_exactly_once)
{
    const test::watchdog guard(120s);
    for (const std::size_t count : {0UL, 1UL, 2UL, 7UL, 1000UL, 100003UL}) {
        SCOPED_TRACE(count);
        auto counters = make_counters(count + 1);
        dispatch_apply(count, [&](std::size_t i) { counters[i].fetch_add(1); });
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(counters[i].load(), 1) << "index " << i;
        EXPECT_EQ(counters[count].load(), 0);
    }
}

TEST(dispatch_apply, tasks_run_side_by_side)
{
    // Two tasks that each wait for the other: a serial loop would stall here.
    const test::watchdog guard(120s);
    std::atomic<int> arrived{0};
    std::atomic<bool> met_other{true};
    dispatch_apply(2, [&](std::size_t) {
        arrived.fetch_add(1);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (arrived.load() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (arrived.load() < 2)
            met_other = false;
    });
    EXPECT_TRUE(met_other.load());
}

struct task_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(dispatch_apply, first_exception_reaches_the_caller_after_running_tasks_end)
{
    const test::watchdog guard(120s);
    constexpr std::size_t count = 100000;
    std::atomic<std::size_t> started{0};
    std::atomic<std::size_t> running{0};
    std::atomic<std::size_t> running_at_return{~std::size_t{0}};
    try {
        dispatch_apply(count, [&](std::size_t i) {
            started.fetch_add(1);
            if (i == 0)
                throw task_failure("task 0 failed");
            running.fetch_add(1);
            std::this_thread::sleep_for(100us); // long enough that running all of them would be noticed
            running.fetch_sub(1);
        });
        ADD_FAILURE() << "no exception";
    } catch (const task_failure& failure) {
        running_at_return = running.load();
        EXPECT_STREQ(failure.what(), "task 0 failed");
    }
    EXPECT_EQ(running_at_return.load(), 0U);
    EXPECT_LT(started.load(), count);

    // The pool is fine afterwards.
    std::atomic<std::size_t> sum{0};
    dispatch_apply(100, [&](std::size_t i) { sum.fetch_add(i); });
    EXPECT_EQ(sum.load(), 4950U);
}

TEST(dispatch_apply, nested_loops_finish)
{
    const test::watchdog guard(120s);
    // Three levels, each wider than the pool, with tasks that block briefly
    // so every worker is busy while inner loops start.
    const std::size_t width = std::max(4U, std::thread::hardware_concurrency()) + 2;
    auto counters = make_counters(width * width * width);
    dispatch_apply(width, [&](std::size_t a) {
        dispatch_apply(width, [&](std::size_t b) {
            dispatch_apply(width, [&](std::size_t c) {
                if (c == 0)
                    std::this_thread::sleep_for(1ms);
                counters[(a * width + b) * width + c].fetch_add(1);
            });
        });
    });
    for (std::size_t i = 0; i < width * width * width; ++i)
        ASSERT_EQ(counters[i].load(), 1) << "index " << i;
}

TEST(dispatch_apply, exception_in_a_nested_loop_reaches_the_outer_caller)
{
    const test::watchdog guard(120s);
    EXPECT_THROW(dispatch_apply(8,
                                [](std::size_t a) {
                                    dispatch_apply(8, [a](std::size_t b) {
                                        if (a == 5 && b == 3)
                                            throw task_failure("inner");
                                    });
                                }),
                 task_failure);
}

TEST(dispatch_apply, many_callers_at_once)
{
    const test::watchdog guard(120s);
    constexpr int callers = 8;
    constexpr int loops_each = 100;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t) {
        threads.emplace_back([&, t] {
            for (int loop = 0; loop < loops_each; ++loop) {
                const std::size_t count = 1 + static_cast<std::size_t>((t * 31 + loop * 7) % 200);
                std::vector<int> hits(count, 0); // each index writes only its own slot
                dispatch_apply(count, [&](std::size_t i) {
                    hits[i] += 1;
                    if (i % 50 == 0)
                        dispatch_apply(3, [](std::size_t) {});
                });
                if (std::ranges::count(hits, 1) != static_cast<std::ptrdiff_t>(count))
                    wrong.fetch_add(1);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A thread limit for the length of a test; the pool is uncapped again after.
class thread_limit_scope {
public:
    explicit thread_limit_scope(std::size_t threads) { set_dispatch_thread_limit(threads); }
    ~thread_limit_scope() { set_dispatch_thread_limit(0); }
    thread_limit_scope(const thread_limit_scope&) = delete;
    thread_limit_scope& operator=(const thread_limit_scope&) = delete;
};

TEST(dispatch_apply, thread_limit_caps_the_threads_of_a_loop)
{
    const test::watchdog guard(120s);
    for (const std::size_t limit : {1UL, 2UL, 3UL}) {
        SCOPED_TRACE(limit);
        const thread_limit_scope scope(limit);
        EXPECT_EQ(dispatch_thread_limit(), limit);
        constexpr std::size_t count = 64;
        auto counters = make_counters(count);
        std::mutex mutex;
        std::set<std::thread::id> seen;
        // Tasks long enough that idle workers would join an uncapped loop.
        dispatch_apply(count, [&](std::size_t i) {
            std::this_thread::sleep_for(200us);
            counters[i].fetch_add(1);
            const std::lock_guard lock(mutex);
            seen.insert(std::this_thread::get_id());
        });
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(counters[i].load(), 1) << "index " << i;
        EXPECT_LE(seen.size(), limit);
        if (limit == 1) {
            EXPECT_EQ(seen, std::set{std::this_thread::get_id()});
        }
    }
    EXPECT_EQ(dispatch_thread_limit(), 0U);
}

// Statics are destroyed in reverse order of construction: this one, made
// before the pool, goes after it and must still be able to run a loop.
struct loop_at_exit {
    ~loop_at_exit()
    {
        std::atomic<std::size_t> sum{0};
        dispatch_apply(10, [&](std::size_t i) { sum.fetch_add(i); });
        std::fprintf(stderr, "loop at exit: %zu\n", sum.load());
    }
};

TEST(dispatch_apply_death_test, loop_after_the_pool_is_gone_still_runs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static loop_at_exit late;
            dispatch_apply(10, [](std::size_t) {}); // builds the pool
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "loop at exit: 45");
}

// A process pinned to one processor before its first loop (as taskset pins a
// render node's host) gets one worker: a loop then runs on its caller and
// that worker alone, however many processors the machine has.
TEST(dispatch_apply_death_test, a_pinned_process_gets_one_worker_per_allowed_processor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cpu_set_t allowed;
            CPU_ZERO(&allowed);
            if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
                std::_Exit(3);
            int first = 0;
            while (!CPU_ISSET(first, &allowed))
                ++first;
            cpu_set_t pinned;
            CPU_ZERO(&pinned);
            CPU_SET(first, &pinned);
            if (::sched_setaffinity(0, sizeof pinned, &pinned) != 0)
                std::_Exit(3);
            std::mutex mutex;
            std::set<std::thread::id> seen;
            // Tasks long enough that every worker of a larger pool would join.
            dispatch_apply(200, [&](std::size_t) {
                std::this_thread::sleep_for(500us);
                const std::lock_guard lock(mutex);
                seen.insert(std::this_thread::get_id());
            });
            std::fprintf(stderr, "threads: %zu\n", seen.size());
            std::exit(seen.size() <= 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "threads: [12]\n");
}

} // namespace
} // namespace hv1
