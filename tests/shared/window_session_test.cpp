/*
 * Tests the window record's modal session against a fake native window that counts its calls in a
 * shared native_log. begin_modal starts the native session and centres once; each
 * pop_pending_messages runs one native turn while the session runs and the window is visible, then
 * pauses for session_pause; a stop or abort answer ends the session, and a window closed by its
 * own handlers is destroyed only after the turn returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/run_loop.h"
#include "shared/window.h"

namespace hv1 {
namespace {

// What the window record asks of the platform, written to a shared log so
// that it can still be read after the record dropped the native window.
struct native_log {
    bool visible = true;
    int sessions = 0;
    int centred = 0;
    int turns = 0;
    bool destroyed = false;
    // Returned by each native turn; tests switch it to stop or abort to end the session.
    native_window::session_answer answer = native_window::session_answer::go_on;
    std::function<void()> during_turn; // what the window's event handlers do
};

class fake_native final : public native_window {
public:
    explicit fake_native(std::shared_ptr<native_log> log) : log_(std::move(log)) {}
    ~fake_native() override
    {
        // Destruction zeroes the session count and marks destroyed, so tests see the native
        // window's end through the log.
        log_->sessions = 0;
        log_->destroyed = true;
    }

    bool is_visible() const override { return log_->visible; }
    // The log's address serves only as a non-null sign that a native window is present.
    void* content_view() const override { return log_.get(); }
    void center() override { ++log_->centred; }
    void begin_session() override { ++log_->sessions; }
    void end_session() override { --log_->sessions; }
    session_answer run_session_once() override
    {
        ++log_->turns;
        if (log_->during_turn)
            log_->during_turn();
        // Still here: a window closed by its own handlers goes after the turn.
        return log_->answer;
    }

private:
    std::shared_ptr<native_log> log_;
};

class window_session : public ::testing::Test {
protected:
    std::shared_ptr<window> make(bool with_native = true)
    {
        // Passing false builds a record with no native window; the second argument records each
        // pause the record asks for.
        return std::make_shared<window>(with_native ? std::make_unique<fake_native>(log) : nullptr,
                                        [this](std::chrono::milliseconds time) { pauses.push_back(time); });
    }

    std::shared_ptr<native_log> log = std::make_shared<native_log>();
    std::vector<std::chrono::milliseconds> pauses;
};

TEST_F(window_session, begin_is_once_and_centres_end_clears)
{
    const auto w = make();
    EXPECT_FALSE(w->is_modal());
    w->begin_modal();
    // A second begin_modal is ignored, giving one native session and one centring, and ending
    // twice leaves the count at 0.
    w->begin_modal();
    EXPECT_TRUE(w->is_modal());
    EXPECT_EQ(log->sessions, 1);
    EXPECT_EQ(log->centred, 1);
    w->end_modal();
    w->end_modal();
    EXPECT_FALSE(w->is_modal());
    EXPECT_EQ(log->sessions, 0);
}

TEST_F(window_session, turns_pump_and_pause_only_while_a_session_runs)
{
    const auto w = make();
    w->pop_pending_messages();
    EXPECT_EQ(log->turns, 0);
    EXPECT_TRUE(pauses.empty());

    w->begin_modal();
    EXPECT_TRUE(w->pop_pending_messages());
    EXPECT_EQ(log->turns, 1);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{window::session_pause});
    EXPECT_EQ(window::session_pause, std::chrono::milliseconds{25});
}

TEST_F(window_session, stopped_or_aborted_session_ends_and_later_turns_do_not_pause)
{
    for (const auto answer : {native_window::session_answer::stop, native_window::session_answer::abort}) {
        pauses.clear();
        log = std::make_shared<native_log>();
        const auto w = make();
        w->begin_modal();
        log->answer = answer;
        w->pop_pending_messages(); // the turn that sees the answer still pauses
        EXPECT_FALSE(w->is_modal());
        EXPECT_EQ(log->sessions, 0);
        w->pop_pending_messages();
        // The later call neither turns nor pauses, since the session has ended.
        EXPECT_EQ(log->turns, 1);
        EXPECT_EQ(pauses.size(), 1U);
    }
}

TEST_F(window_session, hidden_window_keeps_its_session_without_pumping)
{
    // Closed through its close box: hidden, but the session goes on pacing.
    const auto w = make();
    w->begin_modal();
    log->visible = false;
    EXPECT_FALSE(w->is_open());
    // A hidden window gets no native turn, but the pause still runs and the session stays.
    w->pop_pending_messages();
    EXPECT_EQ(log->turns, 0);
    EXPECT_EQ(pauses.size(), 1U);
    EXPECT_TRUE(w->is_modal());

    // close leaves a hidden window alone; the record destroys it at the end.
    w->close();
    EXPECT_FALSE(log->destroyed);
    EXPECT_NE(w->content_view(), nullptr);
}

TEST_F(window_session, close_destroys_a_visible_window_once)
{
    const auto w = make();
    w->begin_modal();
    EXPECT_TRUE(w->is_open());
    w->close();
    EXPECT_TRUE(log->destroyed);
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(w->content_view(), nullptr);
    // Closing again does nothing once the native window is gone.
    w->close();

    // The record's session outlives the window until it is ended.
    EXPECT_TRUE(w->is_modal());
    // With the window gone the session only pauses.
    w->pop_pending_messages();
    EXPECT_EQ(pauses.size(), 1U);
    w->end_modal();
    EXPECT_FALSE(w->is_modal());
}

TEST_F(window_session, window_closed_by_its_own_controls_goes_after_the_turn)
{
    const auto w = make();
    w->begin_modal();
    bool destroyed_during_turn = true;
    // Closing from inside a turn hides the window at once but defers destroying it until
    // run_session_once returns.
    log->during_turn = [&] {
        w->close();
        EXPECT_FALSE(w->is_open());
        destroyed_during_turn = log->destroyed;
    };
    w->pop_pending_messages();
    EXPECT_FALSE(destroyed_during_turn);
    EXPECT_TRUE(log->destroyed);
    EXPECT_EQ(w->content_view(), nullptr);
}

TEST_F(window_session, record_without_native_window_degrades)
{
    const auto w = make(false);
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(w->content_view(), nullptr);
    w->begin_modal();
    EXPECT_FALSE(w->is_modal());
    // Without a native window begin_modal starts nothing, so a turn neither pumps nor pauses yet
    // still returns true.
    EXPECT_TRUE(w->pop_pending_messages());
    EXPECT_TRUE(pauses.empty());
    w->close();
}

TEST_F(window_session, turns_run_the_threads_timers)
{
    int fired = 0;
    auto& loop = run_loop::current();
    // A zero-interval timer on the thread's run loop is due at every turn; pop_pending_messages
    // runs it both outside and inside a session, so it fires twice.
    const auto id = loop.add_timer(std::chrono::milliseconds{0}, [&] { ++fired; });
    const auto w = make();
    w->pop_pending_messages();
    w->begin_modal();
    w->pop_pending_messages();
    loop.remove_timer(id);
    EXPECT_EQ(fired, 2);
}

} // namespace
} // namespace hv1
