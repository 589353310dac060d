// The editor's preview path on one idle turn: the newest 1600 × 900 float
// preview is copied into the preview, converted into the 8-bit display
// bitmap and drawn scaled into the editor's 530 × 528 preview area. The
// whole turn has to stay well inside the 25 ms idle sleep.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "editor/preview/chv_image_preview.h"
#include "editor/preview/chv_scroll_view.h"
#include "editor/preview/preview_bitmap.h"
#include "gui/cframe.h"
#include "gui/platform/headless_frame.h"
#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/image.h"

namespace {

using namespace VSTGUI;

constexpr std::uint64_t preview_width = 1600;
constexpr std::uint64_t preview_height = 900;
const CRect preview_area(0, 0, 530, 528);

struct editor_stub {};
using preview_view = hv1::CHVImagePreview<editor_stub>;

// A float ARGB preview of seeded noise in 0..1, as the sessions render it.
std::unique_ptr<hv1::image> make_preview()
{
    auto picture = std::make_unique<hv1::image>();
    picture->width = preview_width;
    picture->height = preview_height;
    picture->format = hv1::image_format_argb_float;
    picture->row_bytes = preview_width * 16;
    picture->data = new std::uint8_t[picture->row_bytes * preview_height];
    picture->owns_data = true;
    std::mt19937 generator(1234);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (std::uint64_t i = 0; i < preview_width * preview_height; ++i) {
        const float pixel[4] = {1.f, unit(generator), unit(generator), unit(generator)};
        std::memcpy(picture->data + i * 16, pixel, sizeof pixel);
    }
    return picture;
}

// The editor's preview area in a headless frame.
class preview_session {
public:
    preview_session()
    {
        component->initialize(host);
        preview = new preview_view(preview_area, component);
        scroll = new hv1::CHVScrollView(preview_area, preview_area, 0x43, 16);
        scroll->setBackgroundColor(kBlackCColor);
        scroll->addView(preview);
        frame->addView(scroll);
        frame->open(nullptr, PlatformType::kHeadless);
    }
    ~preview_session() { frame->close(); }
    preview_session(const preview_session&) = delete;
    preview_session& operator=(const preview_session&) = delete;

    HeadlessPlatformFrame* platform() const { return static_cast<HeadlessPlatformFrame*>(frame->getPlatformFrame()); }
    // Draws what the idle turn invalidated, as the window would.
    void redraw() const
    {
        frame->invalidateDirtyViews();
        platform()->render();
    }

    std::shared_ptr<hv1::ccomponent_v1> component = std::make_shared<hv1::ccomponent_v1>();
    std::shared_ptr<hv1::chost_v1> host = std::make_shared<hv1::chost_v1>(component);
    CFrame* frame = new CFrame(preview_area, nullptr);
    preview_view* preview = nullptr;
    hv1::CHVScrollView* scroll = nullptr;
};

void count_pixels(benchmark::State& state)
{
    const auto pixels = static_cast<std::int64_t>(preview_width * preview_height);
    state.SetItemsProcessed(state.iterations() * pixels);
}

// The row loop alone: float picture into locked 8-bit pixels, no bitmap
// made.
void preview_fill(benchmark::State& state)
{
    const auto picture = make_preview();
    std::vector<std::uint8_t> pixels(preview_width * preview_height * 4);
    const hv1::display_pixels dst{pixels.data(), static_cast<std::uint32_t>(preview_width * 4),
                                  IPlatformBitmapPixelAccess::kBGRA};
    for (auto _ : state) {
        hv1::fill_display_pixels(*picture, dst);
        benchmark::DoNotOptimize(pixels.data());
    }
    count_pixels(state);
}

// set_image: the owning copy of the session's preview (buffer reused).
void preview_copy(benchmark::State& state)
{
    preview_session session;
    const auto picture = make_preview();
    for (auto _ : state)
        session.preview->set_image(*picture);
    count_pixels(state);
}

// update_bitmap: the float picture into a new 8-bit display bitmap.
void preview_convert(benchmark::State& state)
{
    preview_session session;
    const auto picture = make_preview();
    for (auto _ : state) {
        state.PauseTiming();
        session.preview->set_image(*picture);
        state.ResumeTiming();
        session.preview->update_bitmap();
    }
    count_pixels(state);
}

// Drawing the 1600 × 900 bitmap scaled into the preview area.
void preview_draw(benchmark::State& state)
{
    preview_session session;
    const auto picture = make_preview();
    session.preview->set_image(*picture);
    session.preview->update_bitmap();
    for (auto _ : state) {
        session.preview->invalid();
        session.platform()->render();
    }
    count_pixels(state);
}

// One whole idle turn with a new picture: copy, convert, redraw.
void preview_idle_turn(benchmark::State& state)
{
    preview_session session;
    const auto picture = make_preview();
    for (auto _ : state) {
        session.preview->set_image(*picture);
        session.preview->update_bitmap();
        session.redraw();
    }
    count_pixels(state);
}

BENCHMARK(preview_fill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preview_copy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preview_convert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preview_draw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preview_idle_turn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
