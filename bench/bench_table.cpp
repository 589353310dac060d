// bench_table: the speed table of the effect, every figure set against its
// reference from the two sides timed interleaved in this one process
// (interleave.h): the lookup against OpenColorIO on one thread, the OpenFX
// render against the copy baselines on all threads, the After Effects render
// against the OpenFX render, the full rebuild on one thread and on all, and
// the fixed cost of a render. Prints each section's sides as measured, then
// the table.
//
//   bench_table [--runs=3] [--repetitions=11] [--only=lookup,ofx,ae,rebuild,fixed]

#include <fmt/format.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ae_bench_effect.h"
#include "bench_look.h"
#include "dispatch_limit.h"
#include "frame_copy.h"
#include "interleave.h"
#include "lookup_loops.h"
#include "ofx_bench_effect.h"
#include "shared/span_transform.h"

#if HV_BENCH_OCIO
#include "ocio_lookup.h"
#endif

#ifndef HV_BENCH_BUILD_TYPE
// This label goes into the machine line that print_machine prints, for builds that do not define
// the build type.
#define HV_BENCH_BUILD_TYPE "unknown"
#endif

namespace hv1::bench {

namespace {

using test::ofx::bit_depth;
using test::ofx::frame;

// One line of the final markdown table: the path that was measured, the figure text built from the
// interleaved results, and the target that figure is held against.
struct table_row {
    std::string path;
    std::string figure;
    std::string target;
};

using table = std::vector<table_row>;

// 3840 × 2160 = 8,294,400, the pixel count given to each full-frame side; mpixel_text's Mpixel/s
// figures rest on it.
const double uhd_pixels = static_cast<double>(frame_width * frame_height);

unsigned hardware_threads()
{
    // hardware_concurrency may report 0 when the count is unknown; the minimum of 1 keeps thread
    // counts and labels nonzero.
    return std::max(1u, std::thread::hardware_concurrency());
}

// "1.84× OpenColorIO (runs 1.80–1.88)".
std::string ratio_text(const speed_ratio& r, std::string_view against)
{
    return fmt::format("{:.2f}× {} (runs {:.2f}–{:.2f})", r.value, against, r.lowest, r.highest);
}

std::string mpixel_text(const side_timing& side)
{
    return fmt::format("{:.1f} Mpixel/s", side.rate() / 1e6);
}

void print_ratio(const interleave_result& result, std::string_view a, std::string_view b)
{
    // Prints the ratio of a against b, labelled with b's name, as one indented line under the
    // section's printed sides.
    std::printf("  %s: %s\n", std::string(a).c_str(), ratio_text(result.ratio(a, b), b).c_str());
}

interleave_result measure(const char* title, const std::vector<interleave_side>& sides,
                          const interleave_options& options)
{
    // The title is flushed before the long interleaved timing starts, so it is already visible
    // while the section runs.
    std::printf("\n%s\n", title);
    std::fflush(stdout);
    const interleave_result result = interleave(sides, options);
    print_sides(result);
    return result;
}

// A render side: the call throws when the render fails, ending the run.
std::function<void()> checked(std::function<bool()> render, std::string what)
{
    // render and what are moved into the closure, which then owns them. The interleave loop sees
    // only a void call, and a false result becomes an exception that main reports as the run's
    // failure.
    return [render = std::move(render), what = std::move(what)] {
        if (!render())
            throw std::runtime_error(what + " failed");
    };
}

// ---- transform_pixel and the span lookup against OpenColorIO, one thread ----

void lookup_section(table& rows, const interleave_options& options)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    // The render set-up event makes the component rebuild its lattice before the span transform is
    // looked up, so the timed lookups use the graded lattice.
    effect->notify(render_setup_event());
    const span_transform* span = find_span_transform(*effect);
    // Without a span transform the span side cannot be built, so the whole run ends through main's
    // catch.
    if (span == nullptr)
        throw std::runtime_error("the effect has no span transform");
    const std::vector<argb_float>& in = uhd_frame();
    std::vector<argb_float> out(in.size());

    constexpr const char* pixel_name = "transform_pixel (component interface)";
    constexpr const char* span_name = "transform_span (blocks of 64)";
    // Both sides read the shared UHD frame, write into the same out vector, and count the frame's
    // pixels as their items.
    std::vector<interleave_side> sides{
        {pixel_name, [&] { transform_frame_pixels(*effect, in, out); }, {}, uhd_pixels},
        {span_name, [&] { transform_frame_spans(*span, in, out); }, {}, uhd_pixels},
    };

#if HV_BENCH_OCIO
    namespace OCIO = OCIO_NAMESPACE;
    const std::string ocio = ocio_name();
    const OCIO::ConstCPUProcessorRcPtr cpu = ocio_processor_for(*effect);
    std::vector<float> rgba_in = to_rgba(in);
    std::vector<float> rgba_out(rgba_in.size());
    OCIO::PackedImageDesc src(rgba_in.data(), static_cast<long>(frame_width), static_cast<long>(frame_height), 4);
    OCIO::PackedImageDesc dst(rgba_out.data(), static_cast<long>(frame_width), static_cast<long>(frame_height), 4);
    // One untimed application runs first, so that OpenColorIO's result can be checked against ours
    // before any timing.
    cpu->apply(src, dst);
    const float difference = largest_difference(*effect, in, rgba_out);
    // The test is written as a negation so that a NaN difference also fails it.
    if (!(difference <= same_lattice_tolerance))
        throw std::runtime_error("OpenColorIO's result differs from ours: not the same lattice");
    const std::string ocio_side = ocio + " CPU processor";
    // This side reuses the same packed descriptors, so each timed call rewrites rgba_out in place.
    sides.push_back({ocio_side, [&] { cpu->apply(src, dst); }, {}, uhd_pixels});
#endif

    const interleave_result r =
        measure("Lookup over the 3840 × 2160 float frame, one thread (the calling thread)", sides, options);
#if HV_BENCH_OCIO
    std::printf("  (%s gives our result on this frame to within %.2g)\n", ocio.c_str(), double{difference});
    print_ratio(r, pixel_name, ocio_side);
    print_ratio(r, span_name, ocio_side);
    const std::string against = ocio + " (Debian's build)";
    rows.push_back({"transform_pixel, one thread",
                    mpixel_text(r.side(pixel_name)) + ", " + ratio_text(r.ratio(pixel_name, ocio_side), against),
                    "≥ 3× OpenColorIO"});
    rows.push_back({"span lookup, one thread",
                    mpixel_text(r.side(span_name)) + ", " + ratio_text(r.ratio(span_name, ocio_side), against),
                    "≥ 6× OpenColorIO"});
#else
    // Without OpenColorIO the rows still appear, with this build's own rates and the same targets,
    // so the table keeps its shape.
    rows.push_back({"transform_pixel, one thread", mpixel_text(r.side(pixel_name)) + " (no OpenColorIO in this build)",
                    "≥ 3× OpenColorIO"});
    rows.push_back({"span lookup, one thread", mpixel_text(r.side(span_name)) + " (no OpenColorIO in this build)",
                    "≥ 6× OpenColorIO"});
#endif
}

// ---- the OpenFX render against the copy baselines, all threads ----

void ofx_section(table& rows, const interleave_options& options)
{
    const frame& float_in = ofx_uhd_frame(bit_depth::f32);
    const frame& short_in = ofx_uhd_frame(bit_depth::u16);
    const frame& byte_in = ofx_uhd_frame(bit_depth::u8);
    frame float_out(bit_depth::f32, float_in.bounds());
    frame short_out(bit_depth::u16, short_in.bounds());
    frame byte_out(bit_depth::u8, byte_in.bounds());
    // The copy baselines move the float frame's own bytes, so each render is set against copying
    // the float data.
    const auto bytes = float_in.storage();
    std::vector<std::uint8_t> copy_out(bytes.size(), 1);
    const std::size_t chunks = streaming_chunks();
    const std::size_t threads = memcpy_chunks();

    // A baseline must copy: each gives the frame byte for byte first.
    for (const auto copy : {&streaming_copy, &memcpy_copy}) {
        // Zeroing first means that a copy which skips bytes leaves zeros for the comparison to
        // catch, wherever the frame's own bytes are nonzero.
        std::fill(copy_out.begin(), copy_out.end(), std::uint8_t{0});
        // The streaming copy takes a chunk count and memcpy_copy takes a thread count; the pointer
        // comparison picks which one to pass.
        copy(bytes.data(), copy_out.data(), bytes.size(), copy == &streaming_copy ? chunks : threads);
        if (!std::equal(copy_out.begin(), copy_out.end(), bytes.begin()))
            throw std::runtime_error("a copy baseline does not copy the frame");
    }

    constexpr const char* float_name = "OpenFX render, float";
    constexpr const char* short_name = "OpenFX render, 16-bit";
    constexpr const char* byte_name = "OpenFX render, 8-bit";
    // The names carry the chunk and thread counts, so the printed sides and ratios show the set-up
    // behind each figure.
    const std::string stream_name = fmt::format("streaming copy ({}, {} chunks)", streaming_store_kind(), chunks);
    const std::string memcpy_name = fmt::format("memcpy, {} threads", threads);
    const interleave_result r = measure(
        fmt::format("OpenFX render of the 3840 × 2160 frame through the test host, all threads, against copying "
                    "the float frame (each on its own copy of the framework's worker pool: {} workers and the caller)",
                    hardware_threads())
            .c_str(),
        {
            {float_name, checked([&] { return ofx_render(float_in, float_out); }, float_name), {}, uhd_pixels},
            {short_name, checked([&] { return ofx_render(short_in, short_out); }, short_name), {}, uhd_pixels},
            {byte_name, checked([&] { return ofx_render(byte_in, byte_out); }, byte_name), {}, uhd_pixels},
            {stream_name, [&] { streaming_copy(bytes.data(), copy_out.data(), bytes.size(), chunks); }, {},
             uhd_pixels},
            {memcpy_name, [&] { memcpy_copy(bytes.data(), copy_out.data(), bytes.size(), threads); }, {},
             uhd_pixels},
        },
        options);
    const std::size_t threshold = memcpy_non_temporal_threshold();
    const double megabytes = static_cast<double>(bytes.size()) / 1e6;
    // A threshold of 0 means the point where this machine's memcpy starts streaming is unknown;
    // otherwise that point is shown in MB. The fmt::format temporary lives until the end of the
    // full printf expression, so its c_str stays valid for the call.
    std::printf("  (%.1f MB a frame; streaming chunks of %.1f MB, memcpy chunks of %.1f MB; %s)\n", megabytes,
                megabytes / static_cast<double>(chunks), megabytes / static_cast<double>(threads),
                threshold == 0 ? "where this machine's memcpy starts streaming is unknown"
                               : fmt::format("this machine's memcpy streams from {:.1f} MB on",
                                             static_cast<double>(threshold) / 1e6)
                                     .c_str());
    print_ratio(r, float_name, stream_name);
    print_ratio(r, float_name, memcpy_name);
    print_ratio(r, stream_name, memcpy_name);
    // The 16-bit and 8-bit renders are set against the float render, not against the copies.
    print_ratio(r, short_name, float_name);
    print_ratio(r, byte_name, float_name);

    // The lower median time wins, and a tie names the streaming copy as the best.
    const bool stream_best = r.side(stream_name).median <= r.side(memcpy_name).median;
    std::printf("  the best copy here: %s\n", stream_best ? stream_name.c_str() : memcpy_name.c_str());
    rows.push_back({"OpenFX float render, all threads",
                    fmt::format("{}; {}, {}; 16-bit {}, 8-bit {}; the best copy: {}", mpixel_text(r.side(float_name)),
                                ratio_text(r.ratio(float_name, stream_name), "streaming copy"),
                                ratio_text(r.ratio(float_name, memcpy_name), fmt::format("{}-thread memcpy", threads)),
                                ratio_text(r.ratio(short_name, float_name), "float"),
                                ratio_text(r.ratio(byte_name, float_name), "float"),
                                stream_best ? "streaming" : "memcpy"),
                    "≥ 0.75× streaming copy"});
}

// ---- the After Effects render against the OpenFX render, all threads ----

void ae_section(table& rows, const interleave_options& options)
{
    const int width = static_cast<int>(frame_width);
    const int height = static_cast<int>(frame_height);
    // The After Effects and OpenFX inputs are built separately from the same UHD frame, each in
    // its own host's codes.
    const auto ae_byte_in = make_ae_frame(width, height, false);
    const auto ae_short_in = make_ae_frame(width, height, true);
    test::ae_frame ae_byte_out(width, height, false);
    test::ae_frame ae_short_out(width, height, true);
    const frame& ofx_byte_in = ofx_uhd_frame(bit_depth::u8);
    const frame& ofx_short_in = ofx_uhd_frame(bit_depth::u16);
    frame ofx_byte_out(bit_depth::u8, ofx_byte_in.bounds());
    frame ofx_short_out(bit_depth::u16, ofx_short_in.bounds());

    constexpr const char* ae8 = "After Effects render, 8-bit";
    constexpr const char* ofx8 = "OpenFX render, 8-bit";
    constexpr const char* ae16 = "After Effects render, 16-bit";
    constexpr const char* ofx16 = "OpenFX render, 16-bit";
    // If no render has run yet, ae_render_threads creates the shared session, so the thread count
    // in the title is the one the After Effects sides then use.
    const interleave_result r = measure(
        fmt::format("After Effects render (frame set-up, render, set-down; iterators on {} threads) against the "
                    "OpenFX render of the same frame",
                    ae_render_threads())
            .c_str(),
        {
            {ae8, checked([&] { return ae_render(*ae_byte_in, ae_byte_out); }, ae8), {}, uhd_pixels},
            {ofx8, checked([&] { return ofx_render(ofx_byte_in, ofx_byte_out); }, ofx8), {}, uhd_pixels},
            {ae16, checked([&] { return ae_render(*ae_short_in, ae_short_out); }, ae16), {}, uhd_pixels},
            {ofx16, checked([&] { return ofx_render(ofx_short_in, ofx_short_out); }, ofx16), {}, uhd_pixels},
        },
        options);
    // Each depth is set only against the OpenFX render of the same depth.
    print_ratio(r, ae8, ofx8);
    print_ratio(r, ae16, ofx16);
    rows.push_back({"After Effects render, all threads",
                    fmt::format("8-bit {}, 16-bit {}", ratio_text(r.ratio(ae8, ofx8), "OpenFX"),
                                ratio_text(r.ratio(ae16, ofx16), "OpenFX")),
                    "≥ 0.55× OpenFX"});
}

// ---- the full rebuild on one thread and on all ----

void rebuild_section(table& rows, const interleave_options& options)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    const event setup = render_setup_event();
    const std::size_t all = hardware_threads();
    unsigned variant = 0;
    // Each call rebuilds a look it has not just built, with the pool capped
    // for that side (the cap is lifted again when the section ends).
    const auto prepare = [&](std::size_t threads) {
        // Each side runs this as its preparation step before its timed call. threads is copied
        // into each closure, while variant and effect are captured by reference, so both sides
        // advance one counter and no rebuild meets the look it built last. The cap is set before
        // the rebuild in notify runs.
        return [&, threads] {
            set_dispatch_thread_limit(threads);
            set_full_look_variant(*effect, ++variant);
        };
    };
    // This object lives to the end of the section, where the cap is lifted; as a scope object it
    // is also destroyed when a side throws.
    const dispatch_limit restore(0);
    const std::string one_name = "full rebuild, 1 thread";
    const std::string all_name = fmt::format("full rebuild, {} threads", all);
    const interleave_result r = measure(
        "Lattice rebuild with every stage active after the look changed (render set-up event), the worker pool "
        "capped to 1 thread and to all",
        {
            {one_name, [&] { effect->notify(setup); }, prepare(1)},
            {all_name, [&] { effect->notify(setup); }, prepare(all)},
        },
        options);
    print_ratio(r, all_name, one_name);
    // Median times are in seconds, so × 1e6 prints microseconds; e.g. a median of 0.000180 s shows
    // as 180 µs.
    rows.push_back({"full rebuild, every stage active",
                    fmt::format("{:.0f} µs on 1 thread, {:.0f} µs on {} threads: {}", r.side(one_name).median * 1e6,
                                r.side(all_name).median * 1e6, all, ratio_text(r.ratio(all_name, one_name), "1 thread")),
                    "< 250 µs on 8 threads"});
}

// ---- the fixed cost of a render ----

void fixed_cost_section(table& rows, const interleave_options& options)
{
    constexpr int hd_width = 1920;
    constexpr int hd_height = 1080;
    const auto hd_in = make_ofx_frame(bit_depth::f32, hd_width, hd_height);
    frame hd_out(bit_depth::f32, hd_in->bounds());
    // A 1 × 1 frame leaves the After Effects render almost nothing but its per-render overhead
    // through the host.
    const auto ae_in = make_ae_frame(1, 1, false);
    test::ae_frame ae_out(1, 1, false);

    // A model of f + p·n over two frame sizes does not give f here: the
    // smaller frame's rows stay in the caches and go faster per pixel.
    constexpr const char* pixel_name = "OpenFX render, 1 × 1 window of 1920 × 1080 float";
    constexpr const char* hd_name = "OpenFX render, 1920 × 1080 float";
    constexpr const char* ae_name = "After Effects render, 1 × 1 8-bit frame";
    // The one-pixel sides pass no item count, so only their times are used; the whole-frame side
    // counts 1920 × 1080 = 2,073,600 pixels.
    const interleave_result r = measure(
        "Fixed cost of a render with unchanged parameters: a render of one pixel through the shell, beside a whole "
        "1080p render",
        {
            {pixel_name, checked([&] { return ofx_render(*hd_in, hd_out, OfxRectI{0, 0, 1, 1}); }, pixel_name)},
            {hd_name, checked([&] { return ofx_render(*hd_in, hd_out); }, hd_name), {}, hd_width * hd_height},
            {ae_name, checked([&] { return ae_render(*ae_in, ae_out); }, ae_name)},
        },
        options);
    // The render of a 1 × 1 window is taken as the fixed cost; e.g. 0.15 ms against a 5 ms whole
    // render prints 3 %.
    const double fixed = r.side(pixel_name).median;
    const double hd = r.side(hd_name).median;
    std::printf("  the fixed cost is %.0f %% of a whole 1080p render\n", 100 * fixed / hd);
    rows.push_back({"fixed cost of every render",
                    fmt::format("OpenFX: {:.3f} ms a render at 1920 × 1080 float with a 1 × 1 window ({:.0f} % of the "
                                "whole frame's {:.2f} ms); After Effects: {:.3f} ms a 1 × 1 frame",
                                fixed * 1e3, 100 * fixed / hd, hd * 1e3, r.side(ae_name).median * 1e3),
                    "< 0.2 ms"});
}

// ---- the run ----

struct section {
    // The name that --only and usage accept.
    const char* name;
    // Appends the section's rows to the shared table, using the timing options parsed in run.
    void (*run)(table&, const interleave_options&);
};

// Sections run in this order whatever order --only lists them in.
constexpr section sections[] = {
    {"lookup", &lookup_section}, {"ofx", &ofx_section},         {"ae", &ae_section},
    {"rebuild", &rebuild_section}, {"fixed", &fixed_cost_section},
};

void print_machine()
{
    utsname host{};
    ::uname(&host);
    double load[3] = {0, 0, 0};
    // getloadavg returns the number of samples it filled, or -1. With fewer than three, the line
    // marks the averages unknown, and the slots it did not fill print as 0.
    const int loads = ::getloadavg(load, 3);
    const std::time_t now = std::time(nullptr);
    char when[64];
    // gmtime gives UTC, which matches the format's label; strftime writes at most sizeof when
    // bytes.
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::printf("bench_table, %s build, %s on %s, %u hardware threads; load average %.2f %.2f %.2f%s\n",
                HV_BENCH_BUILD_TYPE, when, host.machine, hardware_threads(), load[0], load[1], load[2],
                loads < 3 ? " (unknown)" : "");
}

void print_table(const table& rows)
{
    // A markdown header and separator, then one row per table_row in the order the sections added
    // them.
    std::printf("\n| path | figure | target |\n|---|---|---|\n");
    for (const table_row& row : rows)
        std::printf("| %s | %s | %s |\n", row.path.c_str(), row.figure.c_str(), row.target.c_str());
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [--runs=N] [--repetitions=N] [--only=SECTION,...]\nsections:", program);
    for (const section& s : sections)
        std::fprintf(stderr, " %s", s.name);
    std::fprintf(stderr, "\n");
    // Bad usage exits with status 2, which keeps it apart from main's 1 for a failed run.
    return 2;
}

int run(int argc, char** argv)
{
    interleave_options options;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Returns the text after key= as a pointer into argv[i] itself, or null when arg does not
        // start with that prefix; rfind at position 0 tests only the start.
        const auto value = [&](const char* key) -> const char* {
            const std::string prefix = std::string(key) + "=";
            return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
        };
        if (const char* v = value("--runs"))
            options.runs = std::atoi(v);
        else if (const char* v = value("--repetitions"))
            options.repetitions = std::atoi(v);
        else if (const char* v = value("--only")) {
            std::string list = v;
            // The loop condition start <= size lets an empty trailing item through: "--only=ae,"
            // inserts "ae" and "", and the empty name then fails the section check.
            for (std::size_t start = 0; start <= list.size();) {
                // find's npos is clamped to the string's size, so the last item runs to the end of
                // the string.
                const std::size_t comma = std::min(list.find(',', start), list.size());
                only.insert(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else
            return usage(argv[0]);
    }
    if (options.runs < 1 || options.repetitions < 1)
        return usage(argv[0]);

    print_machine();
    std::printf("Each figure: %s.\nRatios are speed ratios (the other side's time over this side's), "
                "from sides timed interleaved in this process; runs a–b is the spread of the runs' own ratios.\n",
                describe(options).c_str());

    // Unknown section names are rejected only after the machine line and the options have been
    // printed, but before any section runs.
    for (const std::string& name : only)
        if (std::none_of(std::begin(sections), std::end(sections), [&](const section& s) { return name == s.name; }))
            return usage(argv[0]);

    table rows;
    // Without --only every section runs; otherwise only the named ones run, each at most once
    // because only is a set.
    for (const section& s : sections)
        if (only.empty() || only.count(s.name) != 0)
            s.run(rows, options);

    print_table(rows);
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) == 3)
        std::printf("\nload average at the end: %.2f %.2f %.2f (this machine is shared: figures are indicative)\n",
                    load[0], load[1], load[2]);
    return 0;
}

} // namespace

} // namespace hv1::bench

int main(int argc, char** argv)
{
    // Any exception thrown by a section, such as a failed render inside checked, ends the run with
    // status 1 and prints its message.
    try {
        return hv1::bench::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_table: %s\n", e.what());
        return 1;
    }
}
