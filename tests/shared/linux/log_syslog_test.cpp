/*
 * Routes log output into a vector owned by the fixture through set_log_sink, then checks
 * positional formatting, a sink that replaces itself while being called, and sink swaps that race
 * with writing threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shared/log.h"

namespace hv1 {
namespace {

class log_test : public ::testing::Test {
protected:
    void SetUp() override { capture_lines(); }
    // Clearing the sink stops later log calls from reaching this fixture's vector after the
    // fixture is gone.
    void TearDown() override { set_log_sink(nullptr); }

    void capture_lines()
    {
        // The sink can be called from several threads at once, hence the lock around the vector.
        set_log_sink([this](std::string_view line) {
            const std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(log_test, formats_with_positional_placeholders)
{
    // Placeholders are indexed, so "{1} {0}" with "world", "hello" gives "hello world";
    // printf-style sequences such as %s and %n pass through as plain text.
    log("{1} {0}", "world", "hello");
    log("{0}% of {1} with %s%n", 50, std::string("rows"));
    EXPECT_EQ(lines, (std::vector<std::string>{"hello world", "50% of rows with %s%n"}));
}

TEST_F(log_test, sink_may_log_and_replace_itself)
{
    // The sink runs outside the log's lock: replacing it from inside must not deadlock.
    std::vector<std::string> second;
    set_log_sink([&](std::string_view line) {
        set_log_sink([&](std::string_view next) { second.emplace_back(next); });
        log("after {0}", line);
    });
    log_line("first");
    EXPECT_EQ(second, (std::vector<std::string>{"after first"}));
}

TEST_F(log_test, lines_from_many_threads_all_arrive)
{
    constexpr int threads = 4;
    constexpr int lines_each = 200;
    std::atomic<int> other_sink{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < lines_each; ++i)
                log("thread {0} line {1}", t, i);
        });
    // Swap sinks while the writers run; every line lands in one of them.
    set_log_sink([&](std::string_view) { other_sink.fetch_add(1); });
    capture_lines();
    for (auto& writer : writers)
        writer.join();
    const std::lock_guard lock(mutex);
    // With 4 writers of 200 lines each, the two sinks together must have seen exactly 800 lines:
    // none lost or doubled by the swaps.
    EXPECT_EQ(static_cast<int>(lines.size()) + other_sink.load(), threads * lines_each);
}

} // namespace
} // namespace hv1
