/*
 * Drives run_loop with a clock the fixture controls, so due times depend only on advance. Timers
 * repeat at their interval, run_once fires those due and returns how many fired, and time_to_next
 * gives the wait until the earliest is due.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "shared/run_loop.h"

namespace hv1 {
namespace {

using namespace std::chrono_literals;

class run_loop_test : public ::testing::Test {
protected:
    void advance(std::chrono::milliseconds time) { now += time; }

    run_loop::clock::time_point now{};
    // Declared after now, so the lambda reads a member already initialised whenever the loop asks
    // for the time.
    run_loop loop{[this] { return now; }};
    std::vector<std::string> calls;
};

TEST_F(run_loop_test, timers_fire_when_due_in_the_order_added)
{
    loop.add_timer(30ms, [this] { calls.push_back("slow"); });
    loop.add_timer(10ms, [this] { calls.push_back("fast"); });
    EXPECT_EQ(loop.run_once(), 0U);
    EXPECT_EQ(loop.time_to_next(), 10ms);

    advance(10ms);
    // At 30 ms fast is due for the second time and slow for the first; both fire in one turn, slow
    // first because it was added first.
    EXPECT_EQ(loop.run_once(), 1U);
    advance(20ms);
    EXPECT_EQ(loop.run_once(), 2U);
    EXPECT_EQ(calls, (std::vector<std::string>{"fast", "slow", "fast"}));
}

TEST_F(run_loop_test, late_timer_fires_once_then_an_interval_after_now)
{
    loop.add_timer(10ms, [this] { calls.push_back("tick"); });
    advance(95ms);
    // Late by 85 ms, the timer fires once rather than catching up and is next due an interval
    // after 95, at 105.
    EXPECT_EQ(loop.run_once(), 1U);
    EXPECT_EQ(loop.run_once(), 0U);
    EXPECT_EQ(loop.time_to_next(), 10ms);
}

TEST_F(run_loop_test, callbacks_may_remove_and_add_timers)
{
    run_loop::timer_id self = 0;
    run_loop::timer_id other = 0;
    self = loop.add_timer(10ms, [&] {
        calls.push_back("self");
        // Removing the running timer and one not yet run in this turn both take effect at once.
        loop.remove_timer(self);
        loop.remove_timer(other);
        loop.add_timer(10ms, [this] { calls.push_back("added"); });
    });
    other = loop.add_timer(10ms, [this] { calls.push_back("other"); });
    advance(10ms);
    EXPECT_EQ(loop.run_once(), 1U); // the added one waits a turn, the removed one never runs
    EXPECT_FALSE(loop.has_timer(self));
    EXPECT_FALSE(loop.has_timer(other));
    advance(10ms);
    loop.run_once();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST_F(run_loop_test, nested_turn_does_not_reenter_a_running_timer)
{
    int depth = 0;
    int deepest = 0;
    loop.add_timer(10ms, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        loop.run_once(); // a modal loop inside a timer callback
        --depth;
    });
    loop.add_timer(10ms, [this] { calls.push_back("other"); });
    advance(10ms);
    loop.run_once();
    // The nested run_once skips the timer whose callback is running, so depth never passes 1.
    EXPECT_EQ(deepest, 1);
    // The other timer fired inside the nested turn; the outer turn finds it
    // no longer due.
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
}

TEST_F(run_loop_test, unknown_ids_and_an_empty_loop)
{
    loop.remove_timer(12345);
    EXPECT_FALSE(loop.has_timer(12345));
    EXPECT_EQ(loop.time_to_next(), run_loop::clock::duration::max());
    EXPECT_EQ(loop.run_once(), 0U);
}

} // namespace
} // namespace hv1
