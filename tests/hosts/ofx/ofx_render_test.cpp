// The render action through the bundle: every depth against the engine's own
// transform, render windows against image bounds, row layouts, the 16-bit
// scale and rounding, parameters read at the frame's time, and instances
// rendering on several threads while others are created and destroyed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ofx_fixtures.h"

namespace hv1::test::ofx {
namespace {

// Gives each instantiation of the depth suite a readable suffix, such as /Byte, instead of a
// number.
std::string depth_test_name(const ::testing::TestParamInfo<bit_depth>& info)
{
    switch (info.param) {
    case bit_depth::u8:
        return "Byte";
    case bit_depth::u16:
        return "Short";
    case bit_depth::f32:
        return "Float";
    }
    return "Unknown";
}

// Every pixel of the output inside `written` as the reference computes it
// from the source; every other output pixel still equal to `untouched`.
void expect_rendered(reference_effect& effect, const frame& source, const frame& output, const OfxRectI& written,
                     const std::array<double, 4>& untouched)
{
    // Every pixel is compared exactly, but only the first five mismatches are reported, so a
    // wholly wrong frame does not flood the output; the count still fails the test.
    int mismatches = 0;
    const OfxRectI& b = output.bounds();
    for (int y = b.y1; y < b.y2; ++y) {
        for (int x = b.x1; x < b.x2; ++x) {
            // Rectangles are half-open: x1 and y1 are inside, while x2 and y2 are not.
            const bool inside = x >= written.x1 && x < written.x2 && y >= written.y1 && y < written.y2;
            // Inside the written area, the reference transforms the source pixel at the same
            // coordinates, so source and output must share one coordinate system.
            const auto expected = inside ? expected_pixel(effect, source.depth(), source.get(x, y)) : untouched;
            const auto actual = output.get(x, y);
            if (actual != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")" << (inside ? " rendered" : " untouched")
                              << ": expected " << expected[0] << " " << expected[1] << " " << expected[2] << " "
                              << expected[3] << ", got " << actual[0] << " " << actual[1] << " " << actual[2] << " "
                              << actual[3];
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Runs once per depth, with source and output of that same depth.
class OfxRenderDepth : public StartedHost, public ::testing::WithParamInterface<bit_depth> {};

TEST_P(OfxRenderDepth, EveryPixelAsTheEngineTransformsIt)
{
    auto instance = host.create_instance();
    apply_look(*instance, full_look());
    reference_effect effect;
    // The reference gets the same look the host holds, so the two must agree pixel for pixel.
    effect.prepare(full_look());

    frame source(GetParam(), {0, 0, 61, 37});
    frame output(GetParam(), {0, 0, 61, 37});
    // A fixed seed gives the same samples on every run; float samples reach a little past 0 and 1,
    // so clamping is exercised too.
    fill_random(source, 11);
    ASSERT_EQ(instance->render(source, output), kOfxStatOK);
    expect_rendered(effect, source, output, output.bounds(), {});
    // Every image the plug-in fetched has been released again.
    EXPECT_EQ(test_host::outstanding_images(), 0u);
    EXPECT_TRUE(syslog_capture::contains("OFX Render 61 37 2424955 "));
    // The render is bracketed by set-up and set-down notifications to the engine.
    EXPECT_TRUE(syslog_capture::contains("Notify event_render_setup"));
    EXPECT_TRUE(syslog_capture::contains("Notify event_render_setdown"));
}

TEST_P(OfxRenderDepth, RowLayoutsAndBoundsAnywhere)
{
    auto instance = host.create_instance();
    apply_look(*instance, full_look());
    reference_effect effect;
    effect.prepare(full_look());

    struct case_t {
        const char* name;
        row_layout layout;
    };
    // Going by their names, the layouts add bytes after each row, store rows last-first, combine
    // both, or give no row-byte value, each with 0xcd in the gaps.
    const case_t cases[] = {
        {"packed", {}},
        {"padded", {13, false, 0xcd, true}},
        {"bottom-up", {0, true, 0xcd, true}},
        {"bottom-up and padded", {24, true, 0xcd, true}},
        {"without row bytes", {0, false, 0xcd, false}},
    };
    // A negative x1 and a non-zero y1 make pixel addressing subtract the image origin instead of
    // assuming that it is (0, 0).
    const OfxRectI bounds{-7, 5, 12, 19};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame source(GetParam(), bounds, c.layout);
        frame output(GetParam(), bounds, c.layout);
        fill_random(source, 23);
        ASSERT_EQ(instance->render(source, output), kOfxStatOK);
        expect_rendered(effect, source, output, bounds, {});
        // Padding bytes must keep their 0xcd fill, so no write went past a row's pixels.
        EXPECT_TRUE(output.padding_untouched());
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, OfxRenderDepth, ::testing::Values(bit_depth::u8, bit_depth::u16, bit_depth::f32),
                         depth_test_name);

class OfxRender : public StartedHost {};

TEST_F(OfxRender, BypassPassesSamplesThrough)
{
    auto instance = host.create_instance();
    apply_look(*instance, full_look());
    // The bypass is set on top of the full look, so no stage may change the samples.
    instance->set_value("Global Bypass", 1);

    // Float: inside 0..1 exactly, outside clamped.
    frame source(bit_depth::f32, {0, 0, 64, 16});
    frame output(bit_depth::f32, {0, 0, 64, 16});
    fill_random(source, 5);
    ASSERT_EQ(instance->render(source, output), kOfxStatOK);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto in = source.get(x, y);
            const auto out = output.get(x, y);
            for (std::size_t c = 0; c < 4; ++c)
                ASSERT_EQ(out[c], static_cast<double>(read_f32(in[c]))) << x << "," << y << " channel " << c;
        }

    // Every 8-bit code and a spread of 16-bit codes come back unchanged.
    frame bytes(bit_depth::u8, {0, 0, 256, 1});
    frame bytes_out(bit_depth::u8, {0, 0, 256, 1});
    for (int x = 0; x < 256; ++x)
        bytes.set(x, 0, {double(x), double(255 - x), double(x), double(x / 2)});
    ASSERT_EQ(instance->render(bytes, bytes_out), kOfxStatOK);
    for (int x = 0; x < 256; ++x)
        EXPECT_EQ(bytes_out.get(x, 0), bytes.get(x, 0)) << "code " << x;

    // Codes at the bottom, around the 8-bit and half-range edges, and at the top; blue gets 65535
    // − code to mirror them.
    const double shorts[] = {0, 1, 2, 127, 128, 255, 256, 32767, 32768, 32769, 65278, 65534, 65535};
    frame words(bit_depth::u16, {0, 0, static_cast<int>(std::size(shorts)), 1});
    frame words_out(bit_depth::u16, {0, 0, static_cast<int>(std::size(shorts)), 1});
    for (int x = 0; x < words.width(); ++x)
        words.set(x, 0, {shorts[x], shorts[x], 65535 - shorts[x], shorts[x]});
    ASSERT_EQ(instance->render(words, words_out), kOfxStatOK);
    for (int x = 0; x < words.width(); ++x)
        EXPECT_EQ(words_out.get(x, 0), words.get(x, 0)) << "code " << shorts[x];
}

TEST_F(OfxRender, SixteenBitsAreScaledTo65535)
{
    // The same colours as 16-bit codes and as floats give the same result.
    auto instance = host.create_instance();
    apply_look(*instance, full_look());
    // Full white, a mixed colour with 32768 in blue, and opaque black.
    const std::array<double, 4> codes[] = {{65535, 65535, 65535, 65535}, {65535, 0, 32768, 65535}, {0, 0, 0, 65535}};
    frame words(bit_depth::u16, {0, 0, 3, 1});
    frame words_out(bit_depth::u16, {0, 0, 3, 1});
    frame floats(bit_depth::f32, {0, 0, 3, 1});
    frame floats_out(bit_depth::f32, {0, 0, 3, 1});
    for (int x = 0; x < 3; ++x) {
        words.set(x, 0, codes[x]);
        std::array<double, 4> f{};
        for (std::size_t c = 0; c < 4; ++c)
            f[c] = static_cast<double>(static_cast<float>(codes[x][c]) / 65535.0f);
        floats.set(x, 0, f);
    }
    ASSERT_EQ(instance->render(words, words_out), kOfxStatOK);
    ASSERT_EQ(instance->render(floats, floats_out), kOfxStatOK);
    for (int x = 0; x < 3; ++x)
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(words_out.get(x, 0)[c], write_int(static_cast<float>(floats_out.get(x, 0)[c]), 65535))
                << x << " channel " << c;
}

TEST_F(OfxRender, HalfWaySamplesRoundAwayFromZero)
{
    // With the bypass on a float source reaches integer outputs unchanged:
    // 0.5 is 127.5 and 32767.5 before rounding.
    auto instance = host.create_instance();
    instance->set_value("Global Bypass", 1);
    frame source(bit_depth::f32, {0, 0, 2, 1});
    source.set(0, 0, {0.5, 0.5, 0.5, 1.0});
    source.set(1, 0, {1.7, -0.2, 0.0, 0.25});
    frame bytes(bit_depth::u8, {0, 0, 2, 1});
    frame words(bit_depth::u16, {0, 0, 2, 1});
    ASSERT_EQ(instance->render(source, bytes), kOfxStatOK);
    ASSERT_EQ(instance->render(source, words), kOfxStatOK);
    // 0.5 × 255 = 127.5 and 0.5 × 65535 = 32767.5 both round up, to 128 and 32768.
    EXPECT_EQ(bytes.get(0, 0), (std::array<double, 4>{128, 128, 128, 255}));
    EXPECT_EQ(words.get(0, 0), (std::array<double, 4>{32768, 32768, 32768, 65535}));
    // 1.7 clamps to 1 (255 and 65535) and −0.2 clamps to 0; alpha 0.25 gives 63.75 → 64 and
    // 16383.75 → 16384.
    EXPECT_EQ(bytes.get(1, 0), (std::array<double, 4>{255, 0, 0, 64}));
    EXPECT_EQ(words.get(1, 0), (std::array<double, 4>{65535, 0, 0, 16384}));
}

TEST_F(OfxRender, WindowBeyondTheImagesWritesOnlyWhereBothHavePixels)
{
    auto instance = host.create_instance();
    apply_look(*instance, full_look());
    reference_effect effect;
    effect.prepare(full_look());

    frame source(bit_depth::u8, {0, 0, 8, 6});
    // The output starts at (2, 1) and is pre-filled with 7, so unwritten pixels stay visible.
    frame output(bit_depth::u8, {2, 1, 10, 9}, {0, false, 7, true});
    fill_random(source, 3);
    ASSERT_EQ(instance->render(source, output, {-5, -5, 20, 20}), kOfxStatOK);
    // The window from −5 to 20 is cut to the overlap of source 0..8 × 0..6 and output 2..10 ×
    // 1..9, which is 2..8 × 1..6; every other output pixel keeps 7.
    expect_rendered(effect, source, output, {2, 1, 8, 6}, {7, 7, 7, 7});

    // A window inside the images limits the pixels the same way.
    frame second(bit_depth::u8, {2, 1, 10, 9}, {0, false, 7, true});
    // The window {3, 2, 5, 4} lies inside both images, so only those 2 × 2 pixels change.
    ASSERT_EQ(instance->render(source, second, {3, 2, 5, 4}), kOfxStatOK);
    expect_rendered(effect, source, second, {3, 2, 5, 4}, {7, 7, 7, 7});
}

// Windows large enough to be shared out to the worker pool in bands of rows,
// the last band shorter than the others, and narrow ones of a single band.
TEST_F(OfxRender, LargeWindowsInBandsOfRows)
{
    auto instance = host.create_instance();
    apply_look(*instance, full_look());
    reference_effect effect;
    effect.prepare(full_look());

    frame source(bit_depth::f32, {0, 0, 150, 131});
    fill_random(source, 41);
    struct case_t {
        const char* name;
        OfxRectI window;
    };
    const case_t cases[] = {
        {"whole image", {0, 0, 150, 131}},
        {"inside, rows not a multiple of the band", {3, 2, 140, 129}},
        {"one column", {7, 0, 8, 131}},
        {"one row", {0, 60, 150, 61}},
        {"beyond the image on every side", {-40, -40, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame output(bit_depth::f32, source.bounds());
        // Pre-filled with −1, so pixels outside the window can be checked as untouched.
        output.fill({-1, -1, -1, -1});
        ASSERT_EQ(instance->render(source, output, c.window), kOfxStatOK);
        // The written area is the window clamped to the image; for example, {−40, −40, 200, 200}
        // becomes {0, 0, 150, 131}.
        const OfxRectI written{std::max(c.window.x1, 0), std::max(c.window.y1, 0), std::min(c.window.x2, 150),
                               std::min(c.window.y2, 131)};
        expect_rendered(effect, source, output, written, {-1, -1, -1, -1});
    }
}

TEST_F(OfxRender, EmptyWindowOrMissingImageFailsUnlessTheHostAborts)
{
    auto instance = host.create_instance();
    frame source(bit_depth::u8, {0, 0, 4, 4});
    struct case_t {
        const char* name;
        OfxRectI window;
        bool has_source;
        bool has_output;
    };
    const case_t cases[] = {
        {"no width", {2, 0, 2, 4}, true, true},
        {"no height", {0, 3, 4, 3}, true, true},
        {"reversed", {3, 3, 1, 1}, true, true},
        {"no source image", {0, 0, 4, 4}, false, true},
        {"no output image", {0, 0, 4, 4}, true, false},
    };
    for (const auto& c : cases) {
        // Each bad input is tried both with and without the host aborting; aborting turns the
        // failure into OK.
        for (const bool aborting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (aborting ? ", aborting" : ""));
            // A fresh output is pre-filled with 9 for each try; pixel (1, 1) must keep it, showing
            // that nothing was written.
            frame output(bit_depth::u8, {0, 0, 4, 4}, {0, false, 9, true});
            instance->set_aborting(aborting);
            // nullptr takes the place of a clip that hands out no image.
            EXPECT_EQ(instance->render(c.has_source ? &source : nullptr, c.has_output ? &output : nullptr, c.window),
                      aborting ? kOfxStatOK : kOfxStatFailed);
            EXPECT_EQ(output.get(1, 1), (std::array<double, 4>{9, 9, 9, 9}));
            EXPECT_EQ(test_host::outstanding_images(), 0u);
        }
    }
}

TEST_F(OfxRender, SourceOfAnUnknownDepthLeavesTheOutputUntouched)
{
    auto instance = host.create_instance();
    frame source(bit_depth::u16, {0, 0, 4, 4});
    // The storage is 16-bit, but the label claims half floats, a depth the render does not take.
    source.depth_label = kOfxBitDepthHalf;
    frame output(bit_depth::u16, {0, 0, 4, 4}, {0, false, 3, true});
    EXPECT_EQ(instance->render(source, output), kOfxStatOK);
    // Fill byte 3 in both bytes of a 16-bit sample reads as 3 × 256 + 3 = 771, so the pre-fill is
    // unchanged.
    EXPECT_EQ(output.get(2, 2), (std::array<double, 4>{771, 771, 771, 771}));

    // An editor request still stores the state, without an editor.
    ASSERT_EQ(instance->press_open_gui(), kOfxStatOK);
    EXPECT_EQ(instance->render(source, output), kOfxStatOK);
    EXPECT_TRUE(syslog_capture::contains("Unsupported source image type!"));
    EXPECT_FALSE(syslog_capture::contains("No editor available."));
    EXPECT_EQ(instance->stored_state().size(), 2124u);
}

// Rows are four channels a pixel: an RGB or Alpha image in either clip has
// shorter rows, and is refused like a depth the shell does not know. Nothing
// of either image is written (the exact-size allocations let the address
// sanitizer see any write past a row).
TEST_F(OfxRender, ImagesOtherThanRgbaAreLeftUntouched)
{
    struct components_case {
        const char* name;
        pixel_components source;
        pixel_components output;
    };
    const components_case cases[] = {
        {"RGB source", pixel_components::rgb, pixel_components::rgba},
        {"Alpha source", pixel_components::alpha, pixel_components::rgba},
        {"RGB output", pixel_components::rgba, pixel_components::rgb},
        {"Alpha output", pixel_components::rgba, pixel_components::alpha},
    };
    auto instance = host.create_instance();
    apply_look(*instance, full_look());
    for (const auto& c : cases) {
        for (const bit_depth depth : {bit_depth::u8, bit_depth::f32}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << depth_name(depth));
            // Different fill bytes for the source (0x40) and the output (0x21) make any write, or
            // any copy between the two, visible byte by byte.
            frame source(depth, {0, 0, 5, 3}, {0, false, 0x40, true}, c.source);
            frame output(depth, {0, 0, 5, 3}, {0, false, 0x21, true}, c.output);
            const std::vector<std::uint8_t> source_before(source.storage().begin(), source.storage().end());
            // The log is cleared for each case, so the checked line belongs to this case.
            syslog_capture::clear();
            EXPECT_EQ(instance->render(source, output), kOfxStatOK);
            EXPECT_TRUE(std::all_of(output.storage().begin(), output.storage().end(),
                                    [](std::uint8_t b) { return b == 0x21; }));
            EXPECT_TRUE(std::equal(source_before.begin(), source_before.end(), source.storage().begin()));
            // The log names whichever clip is not RGBA; in each case exactly one of them is not.
            const pixel_components refused = c.source != pixel_components::rgba ? c.source : c.output;
            EXPECT_TRUE(syslog_capture::contains(std::string("Unsupported image components: ") +
                                                 components_name(refused)));
            EXPECT_EQ(test_host::outstanding_images(), 0u);
        }
    }
}

TEST_F(OfxRender, AnimatedParametersAreReadAtTheFrameTime)
{
    auto animated = host.create_instance();
    apply_look(*animated, full_look());
    // Keys run from 0 at time 0 to 100 (and to 300 for hue) at time 10; time 5 lies halfway.
    animated->set_key("Sky Strength", 0, 0);
    animated->set_key("Sky Strength", 10, 100);
    animated->set_key("Master Hue", 0, 0);
    animated->set_key("Master Hue", 10, 300);
    look at_five = full_look();
    at_five.emplace_back("Sky Strength", 50);
    // The reference gets the halfway values 50 and 150, after the full look's values.
    at_five.emplace_back("Master Hue", 150);
    reference_effect effect;
    effect.prepare(at_five);

    frame source(bit_depth::f32, {0, 0, 16, 16});
    frame output(bit_depth::f32, {0, 0, 16, 16});
    fill_random(source, 9);
    ASSERT_EQ(animated->render(source, output, 5.0), kOfxStatOK);
    expect_rendered(effect, source, output, output.bounds(), {});
    // Both clips are fetched at the frame's time as well.
    EXPECT_EQ(animated->last_fetch_time("Source"), 5.0);
    EXPECT_EQ(animated->last_fetch_time("Output"), 5.0);
    // Reading at the frame's time writes nothing back.
    EXPECT_TRUE(animated->param("Sky Strength").writes().empty());
    // The keys stay as they were: two, not a third added by the read.
    EXPECT_EQ(animated->key_count("Sky Strength"), 2u);
}

TEST_F(OfxRender, InstancesRenderOnSeveralThreadsWhileOthersComeAndGo)
{
    constexpr int renderers = 4;
    constexpr int frames_each = 4;
    const OfxRectI bounds{0, 0, 24, 16};
    frame source(bit_depth::u8, bounds);
    fill_random(source, 17);

    // Each renderer its own look, its expected picture made beforehand.
    std::vector<std::unique_ptr<test_instance>> instances;
    std::vector<frame> expected;
    for (int i = 0; i < renderers; ++i) {
        instances.push_back(host.create_instance());
        look settings = full_look();
        // The strengths (0, 20, 40, 60) and hues (0, 90, 180, 270) differ, so state mixed between
        // instances would change pixels.
        settings.emplace_back("Sky Strength", 20.0 * i);
        settings.emplace_back("Master Hue", 90.0 * i);
        apply_look(*instances.back(), settings);
        expected.emplace_back(bit_depth::u8, bounds);
        // Expected frames come from each instance's own serial render, so the threads are compared
        // with what the shell produces on its own.
        ASSERT_EQ(instances.back()->render(source, expected.back()), kOfxStatOK);
    }

    std::atomic<int> wrong{0};
    std::atomic<bool> rendering{true};
    std::vector<std::thread> threads;
    for (int i = 0; i < renderers; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < frames_each; ++n) {
                frame output(bit_depth::u8, bounds);
                // A failed render or any differing byte is counted, not asserted, inside the
                // thread.
                if (instances[static_cast<std::size_t>(i)]->render(source, output) != kOfxStatOK ||
                    !std::equal(output.storage().begin(), output.storage().end(),
                                expected[static_cast<std::size_t>(i)].storage().begin()))
                    ++wrong;
            }
        });
    std::thread churn([&] {
        int created = 0;
        // Creation keeps going while any renderer works, and runs at least six times even if the
        // renderers finish first; each passing instance goes out of scope at the end of its loop.
        while (rendering.load() || created < 6) {
            auto passing = host.create_instance();
            frame small(bit_depth::u8, {0, 0, 4, 4});
            if (passing->create_status() != kOfxStatOK || passing->render(source, small) != kOfxStatOK)
                ++wrong;
            ++created;
        }
    });
    for (auto& t : threads)
        t.join();
    // Cleared only after every renderer has joined, so the churn overlaps all of the rendering.
    rendering = false;
    churn.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(test_host::outstanding_images(), 0u);
}

} // namespace
} // namespace hv1::test::ofx
