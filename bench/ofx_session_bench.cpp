// The OpenFX editor session's preview path: from a parameter change on the
// editor's thread to the new preview handed to the view (the worker's lattice
// rebuild and row render on all threads, the display copy, the hand-over
// task and the view's own copy), for a 1920 × 1080 float frame (full set)
// and a 3840 × 2160 one while a control is dragged (drag set); and what one
// idle turn of the session costs when nothing changes, as a share of one
// core. The window's event handling is left out (headless): on an idle
// connection it is one non-blocking poll per turn.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/effect_factory.h"
#include "ofx_host_interface.h"
#include "ofx_preview_worker.h"
#include "shared/cparameter_typed.h"
#include "shared/icomponent.h"
#include "shared/image.h"
#include "shared/iview.h"
#include "shared/preview_receiver.h"
#include "shared/view_maker.h"
#include "shared/window.h"
#include "support/float_frame.h"

namespace hv1::bench {
namespace {

// Takes each preview as the editor's preview does: a copy of its own.
class copying_view : public iview_v1, public preview_receiver {
public:
    bool query_interface(const std::string& name, iobject** out) override
    {
        const bool receiver = fnv1a(name) == preview_receiver::ifc_id;
        if (out != nullptr)
            *out = receiver ? static_cast<preview_receiver*>(this) : nullptr;
        return receiver;
    }
    view_size get_rect() const override { return {1024, 528}; }
    bool open(std::shared_ptr<window>) override { return true; }
    void close() override {}
    bool is_open() override { return true; }
    bool is_editing() override { return false; }
    bool idle() override { return true; }
    void init_view() override {}
    void set_control_from_parameter(std::shared_ptr<iparameter_v1>, bool) override {}
    void update_controls(bool) override {}
    void register_parameter_change_listener(iparameter_change_listener_v1*) override {}
    void unregister_parameter_change_listener(iparameter_change_listener_v1*) override {}

    void set_preview_image(image& picture) override
    {
        copy_image(copy, picture);
        ++shown;
    }
    void show_no_preview() override {}

    image copy;
    std::size_t shown = 0;
};

// Smooth colours over frame, so that the look changes every pixel.
void paint_gradient(test::float_frame& frame)
{
    const auto width = frame.picture->width;
    const auto height = frame.picture->height;
    for (std::uint64_t y = 0; y < height; ++y)
        for (std::uint64_t x = 0; x < width; ++x) {
            float* p = &frame.pixels[(y * width + x) * 4];
            p[0] = static_cast<float>(x) / static_cast<float>(width);
            p[1] = static_cast<float>(y) / static_cast<float>(height);
            p[2] = 0.5f;
            p[3] = 1.0f;
        }
}

// The effect with its OpenFX adapter, its view the copying one, and a
// running preview worker over a frame of width × height.
struct session_parts {
    session_parts(std::uint64_t width, std::uint64_t height) : source(width, height, 0.0f)
    {
        set_view_maker([this](std::weak_ptr<icomponent_v1>) { return view; });
        component->initialize(host);
        hue = std::dynamic_pointer_cast<cparameter_continuous_v1>(component->get_parameter(std::string("Master Hue")));
        component->create_view();
        paint_gradient(source);
        worker = std::make_unique<preview_worker>(component, host, source.picture);
        worker->start();
        // The first render, which also decides the drag set.
        worker->request_first();
        wait_for_shown(1);
        while (worker->requested())
            std::this_thread::yield();
    }
    ~session_parts()
    {
        worker->stop();
        set_view_maker({});
    }

    void wait_for_shown(std::size_t count)
    {
        while (view->shown < count)
            if (worker->run_posted_tasks() == 0)
                std::this_thread::yield();
    }

    // One edit as a control makes it, then the session's request.
    void change_and_show(bool dragging, float value)
    {
        {
            const std::lock_guard turn(worker->component_mutex());
            hue->set_value(value, false);
        }
        const std::size_t before = view->shown;
        worker->request(dragging);
        wait_for_shown(before + 1);
    }

    std::shared_ptr<copying_view> view = std::make_shared<copying_view>();
    std::shared_ptr<icomponent_v1> component = make_effect_component();
    std::shared_ptr<ofx_host_interface> host = std::make_shared<ofx_host_interface>(component);
    std::shared_ptr<cparameter_continuous_v1> hue;
    test::float_frame source;
    std::unique_ptr<preview_worker> worker;
};

void change_to_shown(benchmark::State& state, std::uint64_t width, std::uint64_t height, bool dragging)
{
    session_parts parts(width, height);
    float value = 10.0f;
    for (auto _ : state) {
        value = value > 300.0f ? 10.0f : value + 7.0f;
        parts.change_and_show(dragging, value);
    }
    state.counters["preview_width"] = static_cast<double>(parts.view->copy.width);
    state.counters["preview_height"] = static_cast<double>(parts.view->copy.height);
}

double cpu_seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Idle turns of the session's loop: the dirty test, the task queue, the
// component's idle and the 25 ms turn pause, nothing changing. The process's
// CPU time (worker and pool included) over the wall time.
void idle_turns(benchmark::State& state)
{
    session_parts parts(1920, 1080);
    std::unique_lock turn(parts.worker->component_mutex());
    for (auto _ : state) {
        const double cpu0 = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto wall0 = std::chrono::steady_clock::now();
        for (int pass = 0; pass < 40; ++pass) {
            if (parts.host->component_is_dirty() || (parts.worker->editing() && !parts.worker->requested()))
                parts.worker->request(false);
            parts.worker->run_posted_tasks();
            parts.component->idle();
            turn.unlock();
            std::this_thread::sleep_for(window::session_pause);
            turn.lock();
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall0;
        state.counters["core_percent"] = 100.0 * (cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / wall.count();
    }
}

BENCHMARK_CAPTURE(change_to_shown, full_1920x1080_float, 1920, 1080, false)
    ->Name("ofx_session/change_to_preview/full_1920x1080_float")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(change_to_shown, drag_3840x2160_float, 3840, 2160, true)
    ->Name("ofx_session/change_to_preview/drag_3840x2160_float")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(idle_turns)->Name("ofx_session/idle_turns_1s")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace hv1::bench

BENCHMARK_MAIN();
