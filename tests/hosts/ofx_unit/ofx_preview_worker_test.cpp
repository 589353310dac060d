#include "ofx_preview_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/log.h"
#include "support/float_frame.h"

namespace hv1 {
namespace {

using namespace std::chrono_literals;

// Inverts colour; a lattice rebuild (event 5) takes as long as asked; every
// hand-over (event 6) is recorded with its image's size and a pixel.
class preview_component : public ccomponent_v1 {
public:
    void transform_pixel(std::int64_t, std::int64_t, const argb_float* in, argb_float* out) override
    {
        *out = {in->a, 1.0f - in->r, 1.0f - in->g, 1.0f - in->b};
    }

    void notify(event e) override
    {
        if (e.type == event_render_setup && failing_rebuilds.load() > 0) {
            failing_rebuilds.fetch_sub(1);
            throw std::bad_alloc();
        }
        if (e.type == event_render_setup) {
            rebuilds_started.fetch_add(1);
            std::this_thread::sleep_for(rebuild_time.load());
            rebuilds.fetch_add(1);
        }
        if (e.type == event_render) {
            const auto picture = e.result_image.lock();
            const auto input = e.source_image.lock();
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(input, nullptr);
            shown s{picture->width, picture->height, input->width, {}};
            if (picture->width != 0 && picture->height != 0)
                std::memcpy(&s.first, picture->row(0), sizeof s.first);
            const std::lock_guard lock(mutex);
            handed_over.push_back(s);
        }
        if (e.type == event_render_setdown)
            setdowns.fetch_add(1);
    }

    struct shown {
        std::uint64_t width, height, input_width;
        argb_float first;
    };
    std::atomic<std::chrono::milliseconds> rebuild_time{0ms};
    std::atomic<int> rebuilds_started{0};
    std::atomic<int> rebuilds{0};
    std::atomic<int> setdowns{0};
    std::atomic<int> failing_rebuilds{0}; // the next ones run out of memory
    std::mutex mutex;
    std::vector<shown> handed_over;
};

struct worker_fixture : ::testing::Test {
    void SetUp() override
    {
        component->initialize(host);
        set_log_sink([this](std::string_view line) {
            const std::lock_guard lock(log_mutex);
            lines.emplace_back(line);
        });
    }
    void TearDown() override { set_log_sink({}); }

    // Runs the posted hand-overs on this thread until count have arrived.
    void wait_for_hand_overs(preview_worker& worker, std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (handed_over() < count && std::chrono::steady_clock::now() < deadline) {
            worker.run_posted_tasks();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(handed_over(), count);
    }
    // Starts worker, asks for the first full render and runs its hand-over;
    // returns once the worker has no request left.
    void show_first_preview(preview_worker& worker)
    {
        ASSERT_TRUE(worker.start());
        worker.request_first();
        ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 1));
        while (worker.requested())
            std::this_thread::sleep_for(1ms);
    }
    std::size_t handed_over()
    {
        const std::lock_guard lock(component->mutex);
        return component->handed_over.size();
    }
    preview_component::shown last()
    {
        const std::lock_guard lock(component->mutex);
        return component->handed_over.back();
    }
    std::size_t logged(std::string_view line)
    {
        const std::lock_guard lock(log_mutex);
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    std::shared_ptr<preview_component> component = std::make_shared<preview_component>();
    std::shared_ptr<chost_v1> host = std::make_shared<chost_v1>(component);
    std::mutex log_mutex;
    std::vector<std::string> lines;
};

TEST_F(worker_fixture, FirstRequestRendersTheFullSetAndHandsItOverOnTheAskingThread)
{
    // Wider than the full set's limit but short, so a sanitizer build renders
    // it quickly.
    const test::float_frame frame(4096, 64, 0.25f);
    preview_worker worker(component, host, frame.picture);
    ASSERT_NO_FATAL_FAILURE(show_first_preview(worker));
    const auto shown = last();
    EXPECT_EQ(shown.width, 3840u);
    EXPECT_EQ(shown.height, 60u);
    EXPECT_EQ(shown.input_width, 3840u);
    EXPECT_EQ(shown.first, (argb_float{0.25f, 0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(component->setdowns.load(), 1);
    EXPECT_EQ(logged("even render."), 1u);
    worker.stop();
}

// The rebuild's sleep stands for a slow machine: a first full render of more
// than 120 ms makes the drag set smaller, by halving (the exact sides for
// each time are the size rule's own test).
TEST_F(worker_fixture, SlowFullRenderMakesDragsRenderAHalvedSet)
{
    component->rebuild_time = 130ms;
    const test::float_frame frame(640, 360, 0.25f);
    preview_worker worker(component, host, frame.picture);
    ASSERT_NO_FATAL_FAILURE(show_first_preview(worker));
    EXPECT_EQ(last().width, 640u);

    component->rebuild_time = 0ms;
    worker.request(true);
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 2));
    const auto drag = last();
    EXPECT_LT(drag.width, 640u);
    EXPECT_GT(drag.width, 0u);
    EXPECT_EQ(640u % drag.width, 0u);
    EXPECT_EQ(((640u / drag.width) & (640u / drag.width - 1)), 0u) << "not a halving: " << drag.width;
    EXPECT_EQ(drag.height * 640u, drag.width * 360u);
    EXPECT_TRUE(worker.editing());

    // The gesture has ended: the full set again.
    worker.request(false);
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 3));
    EXPECT_EQ(last().width, 640u);
    EXPECT_FALSE(worker.editing());
}

TEST_F(worker_fixture, FastFullRenderKeepsTheFullSetForDrags)
{
    // Small enough to render well inside the budget on a loaded machine and
    // under a sanitizer.
    const test::float_frame frame(64, 36, 0.25f);
    preview_worker worker(component, host, frame.picture);
    ASSERT_NO_FATAL_FAILURE(show_first_preview(worker));
    worker.request(true);
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 2));
    EXPECT_EQ(last().width, 64u);
}

TEST_F(worker_fixture, StopFinishesTheRenderUnderWayAndDropsItsHandOver)
{
    component->rebuild_time = 100ms;
    const test::float_frame frame(64, 64, 0.25f);
    preview_worker worker(component, host, frame.picture);
    ASSERT_TRUE(worker.start());
    worker.request_first();
    while (component->rebuilds_started.load() == 0)
        std::this_thread::sleep_for(1ms);
    worker.stop();
    EXPECT_EQ(worker.run_posted_tasks(), 0u);
    EXPECT_EQ(handed_over(), 0u);
    worker.stop(); // again: nothing
}

TEST_F(worker_fixture, ARequestBeforeTheFullSetIsBuiltWaitsForIt)
{
    const test::float_frame frame(1, 10000, 0.25f);
    preview_worker worker(component, host, frame.picture);
    worker.request_first(); // before the thread even runs
    ASSERT_TRUE(worker.start());
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 1));
    EXPECT_EQ(last().width, 1u);
    EXPECT_EQ(last().height, 3840u);
}

TEST_F(worker_fixture, EmptySourceRendersNothingButStillHandsOver)
{
    test::float_frame frame(0, 0, 0.25f);
    frame.picture->data = nullptr;
    preview_worker worker(component, host, frame.picture);
    ASSERT_NO_FATAL_FAILURE(show_first_preview(worker));
    EXPECT_EQ(last().width, 0u);
}

TEST_F(worker_fixture, AThreadThatCannotStartLeavesAnIdleWorker)
{
    const test::float_frame frame(8, 8, 0.25f);
    preview_worker worker(component, host, frame.picture);
    EXPECT_FALSE(worker.start([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }));
    worker.request_first();
    EXPECT_EQ(worker.run_posted_tasks(), 0u);
    worker.stop();
}

// A preview that cannot be made, because its set cannot be built or its
// render runs out of memory, ends neither the worker nor the session: the
// editor's thread is told once, nothing is handed over, the change is taken
// up, and the next request makes the preview.
TEST_F(worker_fixture, APreviewThatCannotBeMadeIsToldAndMadeAtTheNextRequest)
{
    const struct {
        const char* how;
        int failing_builds; // the worker's own first build, then the first request's
        int failing_rebuilds;
    } cases[] = {
        {"the full set cannot be built", 2, 0},
        {"the render runs out of memory", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        component->failing_rebuilds = c.failing_rebuilds;
        const std::size_t before = handed_over();
        const test::float_frame frame(64, 32, 0.25f);
        int builds_left_to_fail = c.failing_builds;
        preview_worker worker(component, host, frame.picture,
                              [&builds_left_to_fail](const image& source, preview_set& set, std::uint64_t side) {
                                  if (builds_left_to_fail > 0) {
                                      --builds_left_to_fail;
                                      throw std::bad_alloc();
                                  }
                                  build_preview_images(source, set, side);
                              });
        host->notify(event{event_render_requested, invalid_id, {}, {}}); // a change asks for the preview
        ASSERT_TRUE(worker.start());
        worker.request_first();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (worker.requested() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(worker.run_posted_tasks(), 0u);
        EXPECT_TRUE(worker.take_failure());
        EXPECT_FALSE(worker.take_failure()) << "told more than once";
        // Taken up: the editor's turns do not ask again until the next change.
        EXPECT_FALSE(host->component_is_dirty());
        EXPECT_GE(logged("Preview worker error: std::bad_alloc"), 1u);

        worker.request(false);
        ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, before + 1));
        EXPECT_EQ(last().width, 64u);
        EXPECT_FLOAT_EQ(last().first.r, 0.75f);
        EXPECT_FALSE(worker.take_failure());
        worker.stop();
    }
}

// A set builder that fails while failing is set, and counts its calls. The
// first call, or every one with `hold`, waits until the test lets it go.
struct failing_builder {
    std::atomic<bool> failing{true};
    std::atomic<int> calls{0};
    std::atomic<bool> hold{false};
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};

    preview_worker::set_builder builder()
    {
        return [this](const image& source, preview_set& set, std::uint64_t side) {
            calls.fetch_add(1);
            if (hold.load()) {
                held = true;
                while (!released.load())
                    std::this_thread::sleep_for(1ms);
            }
            if (failing.load())
                throw std::bad_alloc();
            build_preview_images(source, set, side);
        };
    }
};

// One turn of the editor's thread as the session takes it, then waits until
// the worker has served what it asked (the editor's turns are slower than a
// failing build).
void take_turn(preview_worker& worker, chost_v1& host, bool editing)
{
    worker.request_if_due(false, host.component_is_dirty(), [editing] { return editing; });
    worker.run_posted_tasks();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (worker.requested() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}

void change_a_parameter(chost_v1& host) { host.notify(event{event_param_changed, invalid_id, {}, {}}); }

// The change that failed is taken up; one made while the attempt ran is not
// lost with it: the editor's next turn asks for it, and it is made.
TEST_F(worker_fixture, AChangeMadeWhileAnAttemptFailsIsAskedForAgainAndMade)
{
    const test::float_frame frame(64, 32, 0.25f);
    failing_builder sets;
    preview_worker worker(component, host, frame.picture, sets.builder());
    ASSERT_TRUE(worker.start());
    while (sets.calls.load() < 1) // the worker's own build has failed
        std::this_thread::sleep_for(1ms);
    change_a_parameter(*host);
    sets.hold = true;
    worker.request_if_due(true, false, [] { return false; });
    while (!sets.held.load())
        std::this_thread::sleep_for(1ms);

    change_a_parameter(*host); // while the set is being made
    sets.released = true;
    while (worker.requested())
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(worker.take_failure());
    EXPECT_TRUE(host->component_is_dirty()) << "the change made meanwhile was taken up with the failed one";

    sets.hold = false;
    sets.failing = false;
    take_turn(worker, *host, false);
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 1));
    EXPECT_EQ(last().width, 64u);
    EXPECT_FALSE(host->component_is_dirty());
    worker.stop();
}

// While a control is held and its preview cannot be made, the editor's
// turns do not ask again and again: each change asks once, held or not.
TEST_F(worker_fixture, AHeldControlWhosePreviewCannotBeMadeAsksOncePerChange)
{
    const test::float_frame frame(64, 32, 0.25f);
    failing_builder sets;
    preview_worker worker(component, host, frame.picture, sets.builder());
    ASSERT_TRUE(worker.start());
    worker.request_if_due(true, false, [] { return false; });
    while (worker.requested() || sets.calls.load() < 2)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(worker.take_failure());

    for (int change = 1; change <= 3; ++change) {
        SCOPED_TRACE(change);
        const int before = sets.calls.load();
        change_a_parameter(*host); // the user drags the control
        for (int turn = 0; turn < 20; ++turn)
            take_turn(worker, *host, true); // and holds it there
        EXPECT_EQ(sets.calls.load(), before + 1);
        EXPECT_TRUE(worker.take_failure());
    }

    // Memory is back: the next change makes the preview.
    sets.failing = false;
    change_a_parameter(*host);
    take_turn(worker, *host, false);
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 1));
    EXPECT_FALSE(worker.take_failure());
    worker.stop();
}

// A drag set that cannot be made is no missing preview: the full preview
// was handed over. The editor is not told, the log does not say a preview
// failed (tools read that line), and the drag set is decided again after the
// next full render.
TEST_F(worker_fixture, ADragSetThatCannotBeMadeIsNoMissingPreview)
{
    component->rebuild_time = 130ms; // slow enough to want a smaller drag set
    const test::float_frame frame(640, 360, 0.25f);
    bool drag_set_failed = false;
    preview_worker worker(component, host, frame.picture,
                          [&drag_set_failed](const image& source, preview_set& set, std::uint64_t side) {
                              if (side != 3840 && !drag_set_failed) {
                                  drag_set_failed = true;
                                  throw std::bad_alloc();
                              }
                              build_preview_images(source, set, side);
                          });
    ASSERT_NO_FATAL_FAILURE(show_first_preview(worker));
    EXPECT_TRUE(drag_set_failed);
    EXPECT_FALSE(worker.take_failure());
    EXPECT_EQ(logged("Preview worker: no drag set: std::bad_alloc"), 1u);
    {
        const std::lock_guard lock(log_mutex);
        for (const std::string& line : lines)
            EXPECT_FALSE(line.starts_with("Preview worker error")) << line;
    }

    worker.request(false);
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 2));
    while (worker.requested()) // the drag set is being decided
        std::this_thread::sleep_for(1ms);
    component->rebuild_time = 0ms;
    worker.request(true);
    ASSERT_NO_FATAL_FAILURE(wait_for_hand_overs(worker, 3));
    EXPECT_LT(last().width, 640u) << "no drag set after the next full render";
    worker.stop();
}

} // namespace
} // namespace hv1
