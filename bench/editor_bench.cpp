// The editor as a host opens it (tools/editor_picture's session), in a
// headless window at its smallest size, 1024 x 528 points:
//   editor/open    the view's open on a new window: init_view builds the
//                  frame, preview, toolbar and panel and loads every image
//                  from the bundle's resources, then every control is set
//                  from its parameter. Target: under 100 ms.
//   editor/redraw  one full redraw of the open editor (the frame drawn whole
//                  at one pixel per point, the chart preview in it).
//                  Target: under 16 ms.
//   editor/redraw_without_preview
//                  the same before any preview has arrived: what the toolbar
//                  and the panel cost, the scaled preview left out.
// Runs from a bundle-shaped folder, where the images and lattices are.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "editor/velmora_ui_maker.h"
#include "editor_picture/editor_frames.h"
#include "editor_picture/host_session.h"

namespace {

using namespace hv1::editor_picture;

void prepare()
{
    // No desktop: the editor takes its smallest size wherever this runs.
    unsetenv("DISPLAY");
    hv1::register_velmora_ui();
    use_editor_frames_factory();
}

void editor_open(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<host_session> session(std::in_place);
        auto window = make_headless_window();
        state.ResumeTiming();
        const bool opened = session->open(std::move(window));
        state.PauseTiming();
        if (!opened) {
            state.SkipWithError("the editor did not open");
            break;
        }
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(editor_open)->Name("editor/open")->Unit(benchmark::kMillisecond)->UseRealTime();

void redraw(benchmark::State& state, bool with_preview)
{
    prepare();
    host_session session;
    if (!session.open(make_headless_window())) {
        state.SkipWithError("the editor did not open");
        return;
    }
    if (with_preview)
        session.pass();
    for (auto _ : state) {
        const auto picture = render_headless(*session.frame());
        benchmark::DoNotOptimize(picture.get());
    }
}

void editor_redraw(benchmark::State& state)
{
    redraw(state, true);
}
BENCHMARK(editor_redraw)->Name("editor/redraw")->Unit(benchmark::kMillisecond)->UseRealTime();

void editor_redraw_without_preview(benchmark::State& state)
{
    redraw(state, false);
}
BENCHMARK(editor_redraw_without_preview)
    ->Name("editor/redraw_without_preview")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
