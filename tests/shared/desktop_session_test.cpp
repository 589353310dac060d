/*
 * Tests that desktop_session admits one session at a time across threads but lets a thread nest
 * sessions. log_lines gathers log output from any thread under a mutex and wakes waiters on every
 * new line. The test can therefore block until the waiting message appears instead of sleeping for
 * a guessed time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shared/desktop_session.h"
#include "shared/log.h"

namespace hv1 {
namespace {

constexpr const char* waiting_line = "An editor is open already: this one opens when it has closed.";

// The log lines written while it lives, from any thread.
class log_lines {
public:
    log_lines()
    {
        // The sink may run on the other thread, so every access to lines_ takes mutex_.
        set_log_sink([this](std::string_view line) {
            const std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
            changed_.notify_all();
        });
    }
    ~log_lines() { set_log_sink(nullptr); }

    // Until line has been logged (a guard against hangs only).
    bool wait_for(const std::string& line)
    {
        std::unique_lock lock(mutex_);
        // The 30-second limit only turns a hang into a failure; the predicate also finds lines
        // logged before the wait began.
        return changed_.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); });
    }

    std::size_t count(const std::string& line)
    {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

TEST(desktop_session, a_session_on_another_thread_waits_until_the_open_one_has_ended)
{
    log_lines log;
    // optional lets the test end the first session at a chosen point with reset.
    std::optional<desktop_session> first(std::in_place);
    std::atomic<bool> second_began{false};
    std::thread other([&] {
        const desktop_session second;
        second_began = true;
    });
    // The other thread has found the session taken and waits for it.
    ASSERT_TRUE(log.wait_for(waiting_line));
    EXPECT_FALSE(second_began);
    // Ending the first session releases the other thread, which must have logged the waiting line
    // exactly once.
    first.reset();
    other.join();
    EXPECT_TRUE(second_began);
    EXPECT_EQ(log.count(waiting_line), 1u);
}

// An inner session on the thread that already holds one neither waits nor logs.
TEST(desktop_session, a_session_nested_on_its_own_thread_runs_at_once)
{
    log_lines log;
    const desktop_session outer;
    {
        const desktop_session inner;
    }
    EXPECT_EQ(log.count(waiting_line), 0u);
}

} // namespace
} // namespace hv1
