// The After Effects editor session's costs.
//
// session_change_to_preview: from a parameter change to the new preview
// shown, for a 1920 × 1080 host frame (8- or 16-bit): the full look set anew
// (a different one each time, every stage active), the session's pass
// (lattice rebuild, the 1600 × 900 preview rendered on all threads, the
// hand-over) and the editor's preview taking the picture, converting it to
// its display bitmap and drawing it. The editor's 25 ms idle sleep is not
// part of it.
//
// session_idle_cpu: the CPU time the whole process spends while an open
// editor sits unchanged, as a share of one core. It opens the editor through
// the simulated host with the bundle, so it needs an X server
// (xvfb-run -a -s "-screen 0 1920x1080x24" ...); without one it is skipped.
//
// session_drag_to_preview_pixels (built with XTest): what a person sees,
// from a pointer step dragging the Master pad to the new look in the
// preview's pixels on the X server, the session loop's pacing included.

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/resource.h>

#ifdef HV_BENCH_XTEST
#include <X11/extensions/XTest.h>
#endif

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <utility>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_look.h"
#include "editor/preview/chv_image_preview.h"
#include "editor/preview/chv_scroll_view.h"
#include "gui/cframe.h"
#include "gui/platform/headless_frame.h"
#include "hosts/ae/preview_image.h"
#include "hosts/ae/session_preview.h"
#include "shared/linux/fixtures/x11_user.h"
#include "shared/image.h"
#include "testing/hosts/ae/ae_test_host.h"

namespace {

using namespace VSTGUI;

constexpr int source_width = 1920;
constexpr int source_height = 1080;
const CRect preview_area(0, 0, 530, 528);

struct editor_stub {};
using preview_view = hv1::CHVImagePreview<editor_stub>;

// A host frame of seeded random pixels, alpha full, rows padded as hosts do.
struct host_frame {
    explicit host_frame(bool deep)
    {
        const int pixel = deep ? 8 : 4;
        layer.width = source_width;
        layer.height = source_height;
        layer.rowbytes = source_width * pixel + 64;
        layer.world_flags = deep ? PF_WorldFlag_DEEP : 0;
        bytes.resize(static_cast<std::size_t>(layer.rowbytes) * source_height);
        std::mt19937 generator(77);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(generator());
        if (deep) // 16-bit lanes within the host's 0..32768
            for (std::size_t i = 1; i < bytes.size(); i += 2)
                bytes[i] &= 0x7f;
        layer.data = bytes.data();
    }
    std::vector<std::uint8_t> bytes;
    PF_LayerDef layer{};
};

// The editor's preview area in a headless frame, as in the editor.
class shown_preview {
public:
    explicit shown_preview(std::weak_ptr<hv1::icomponent_v1> component)
    {
        preview = new preview_view(preview_area, std::move(component));
        auto* scroll = new hv1::CHVScrollView(preview_area, preview_area, 0x43, 16);
        scroll->addView(preview);
        frame->addView(scroll);
        frame->open(nullptr, PlatformType::kHeadless);
    }
    ~shown_preview() { frame->close(); }
    shown_preview(const shown_preview&) = delete;
    shown_preview& operator=(const shown_preview&) = delete;

    void show(hv1::image& picture)
    {
        preview->set_image(picture);
        preview->update_bitmap();
        frame->invalidateDirtyViews();
        static_cast<HeadlessPlatformFrame*>(frame->getPlatformFrame())->render();
    }

    CFrame* frame = new CFrame(preview_area, nullptr);
    preview_view* preview = nullptr;
};

void session_change_to_preview(benchmark::State& state)
{
    const bool deep = state.range(0) != 0;
    const host_frame input(deep);
    const host_frame output(deep);
    hv1::image in;
    hv1::image out;
    hv1::describe_layer(in, input.layer);
    hv1::describe_layer(out, output.layer);
    hv1::session_previews previews(in, out);
    previews.make(); // as the session's first pass makes them, outside the timing

    const std::shared_ptr<hv1::icomponent_v1> effect = hv1::bench::make_graded_effect();
    shown_preview shown(effect);
    unsigned variant = 0;
    for (auto _ : state) {
        hv1::bench::set_full_look_variant(*effect, ++variant);
        if (hv1::render_when_dirty(*effect, previews) != hv1::preview_pass::rendered) {
            state.SkipWithError("the change did not make the session render");
            break;
        }
        shown.show(*previews.result);
    }
    state.counters["preview_pixels"] = static_cast<double>(previews.result->width * previews.result->height);
}
BENCHMARK(session_change_to_preview)->ArgName("deep")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the idle editor -------------------------------------------------------------

double process_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void session_idle_cpu(benchmark::State& state)
{
    Display* user = XOpenDisplay(nullptr);
    if (user == nullptr) {
        state.SkipWithError("no X server: run under xvfb-run");
        return;
    }
    const auto idle_time = std::chrono::milliseconds(state.range(0));
    hv1::test::ae_host host(hv1::test::host_kind::after_effects);
    hv1::test::ae_effect& effect = host.apply_effect();
    double share = 0.0;
    for (auto _ : state) {
        std::jthread user_thread([&] {
            const Window window = hv1::test::wait_for_window(user, "Halvorn - Velmora");
            if (window == 0)
                return;
            // The first pass has rendered and shown the preview by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const double cpu_before = process_cpu_seconds();
            const auto wall_before = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(idle_time);
            const double cpu = process_cpu_seconds() - cpu_before;
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_before;
            share = cpu / wall.count();
            hv1::test::press_close_box(user, window);
        });
        host.press_options_button(effect);
    }
    state.counters["cpu_percent_of_one_core"] = share * 100.0;
    XCloseDisplay(user);
}
BENCHMARK(session_idle_cpu)->ArgName("idle_ms")->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef HV_BENCH_XTEST
// The size in points of one of the bundle's images drawn at scale factor 2.
std::optional<std::pair<int, int>> image_points(const std::string& name)
{
    std::ifstream in(hv1::test::default_ae_bundle_path().parent_path().parent_path() / "Resources" / name,
                     std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    const auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return std::pair{be32(16) / 2, be32(20) / 2};
}

// A hash of a patch in the middle of the preview area.
std::uint64_t preview_patch(Display* display, Window window)
{
    XImage* image = XGetImage(display, window, 400, 300, 300, 200, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < image->height; y += 4)
        for (int x = 0; x < image->width; x += 4)
            hash = (hash ^ (XGetPixel(image, x, y) & 0xffffff)) * 1099511628211ull;
    XDestroyImage(image);
    return hash;
}

// What a person sees: from a pointer step while dragging the Master pad of
// the open editor (1920 × 1080 8-bit host frame) to the preview's pixels on
// the X server showing the new look. Includes the session loop's pacing (its
// 25 ms pause per turn). Needs an X server.
void session_drag_to_preview_pixels(benchmark::State& state)
{
    Display* user = XOpenDisplay(nullptr);
    const auto pad = image_points("master_xy_background.png");
    if (user == nullptr || !pad) {
        state.SkipWithError("no X server (run under xvfb-run) or no editor images");
        if (user != nullptr)
            XCloseDisplay(user);
        return;
    }
    constexpr int steps = 20;
    hv1::test::ae_host host(hv1::test::host_kind::after_effects);
    hv1::test::ae_effect& effect = host.apply_effect();
    hv1::test::ae_frame frame(source_width, source_height, false);
    for (int y = 0; y < source_height; ++y)
        for (int x = 0; x < source_width; ++x)
            frame.pixel8(x, y) = {255, static_cast<A_u_char>(x * 255 / source_width),
                                  static_cast<A_u_char>(y * 255 / source_height), 128};
    host.set_current_frame(effect, frame);

    std::vector<double> latencies;
    {
        std::jthread user_thread([&] {
            const Window window = hv1::test::wait_for_window(user, "Halvorn - Velmora");
            if (window == 0)
                return;
            int left = 0;
            int top = 0;
            Window child = 0;
            XTranslateCoordinates(user, window, DefaultRootWindow(user), 0, 0, &left, &top, &child);
            // The Master pad's centre: 1728-wide frame, panel from x 1234,
            // pad centred across the 482-wide container, 40 below its top.
            const int x = left + 1234 + 241;
            const int y = top + 64 + 40 + (pad->second + 1) / 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            XTestFakeMotionEvent(user, -1, x, y, CurrentTime);
            XTestFakeButtonEvent(user, 1, True, CurrentTime);
            XSync(user, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (int step = 1; step <= steps; ++step) {
                const std::uint64_t before = preview_patch(user, window);
                const auto start = std::chrono::steady_clock::now();
                XTestFakeMotionEvent(user, -1, x + 2 * step, y - step, CurrentTime);
                XSync(user, False);
                while (preview_patch(user, window) == before &&
                       std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                latencies.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
            }
            XTestFakeButtonEvent(user, 1, False, CurrentTime);
            XSync(user, False);
            hv1::test::press_close_box(user, window);
        });
        host.press_options_button(effect);
    }
    XCloseDisplay(user);
    if (latencies.size() != steps) {
        state.SkipWithError("the editor window did not appear");
        return;
    }
    std::size_t k = 0;
    for (auto _ : state)
        state.SetIterationTime(latencies[k++ % latencies.size()]);
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2] * 1e3;
    state.counters["max_ms"] = latencies.back() * 1e3;
}
BENCHMARK(session_drag_to_preview_pixels)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

} // namespace
