// Opening the editor and drawing it: init_view of a 1024 × 528 editor over
// the effect, every image loaded from the bundle (the benchmark runs from a
// bundle-shaped folder holding the shipped images), and one full redraw of
// the open editor into its headless frame. Targets: open under 100 ms, a
// full redraw under 16 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "editor/velmora_ui.h"
#include "engine/effect_factory.h"
#include "gui/cframe.h"
#include "gui/platform/headless_frame.h"
#include "shared/chost.h"

namespace {

// The editor in a headless frame, without a native window.
class bench_ui : public hv1::velmora_ui {
public:
    using velmora_ui::velmora_ui;

    hv1::view_size get_rect() const override { return {1024, 528}; }
    VSTGUI::HeadlessPlatformFrame* platform() const
    {
        return frame ? static_cast<VSTGUI::HeadlessPlatformFrame*>(frame->getPlatformFrame()) : nullptr;
    }

protected:
    bool open_frame(VSTGUI::CFrame& new_frame) override
    {
        return new_frame.open(nullptr, VSTGUI::PlatformType::kHeadless);
    }
};

struct effect {
    effect() { component->initialize(std::make_shared<hv1::chost_v1>(component)); }
    ~effect() { component->terminate(); }
    effect(const effect&) = delete;
    effect& operator=(const effect&) = delete;

    std::shared_ptr<hv1::icomponent_v1> component = hv1::make_effect_component();
};

void BM_OpenEditor(benchmark::State& state)
{
    const effect fx;
    for (auto _ : state) {
        auto view = std::make_shared<bench_ui>(fx.component);
        view->init_view();
        benchmark::DoNotOptimize(view->platform());
        state.PauseTiming();
        view->close();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

void BM_RedrawEditor(benchmark::State& state)
{
    const effect fx;
    const auto view = std::make_shared<bench_ui>(fx.component);
    view->init_view();
    if (view->platform() == nullptr) {
        state.SkipWithError("no headless frame");
        return;
    }
    view->platform()->render(true); // makes the frame's image once
    for (auto _ : state)
        benchmark::DoNotOptimize(view->platform()->render(true));
    view->close();
}
BENCHMARK(BM_RedrawEditor)->Unit(benchmark::kMillisecond);

} // namespace
