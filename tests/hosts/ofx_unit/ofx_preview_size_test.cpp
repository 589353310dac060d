#include "ofx_preview_size.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace hv1 {
namespace {

using namespace std::chrono_literals;

TEST(OfxPreviewSize, FullSetFitsTheLongerSideInto3840)
{
    const struct {
        std::uint64_t width, height;
        preview_extent expected;
    } cases[] = {
        {4096, 2160, {3840, 2025}},
        {1920, 1080, {1920, 1080}},
        {6000, 4000, {3840, 2560}},
        {1080, 1920, {1080, 1920}},
        {2000, 2000, {2000, 2000}}, // square: the height's branch
        {20000, 20000, {3840, 3840}},
        {0, 0, {0, 0}},
        {0, 50, {0, 0}},
        {1, 1, {1, 1}},
        // A one-pixel side keeps one pixel instead of rounding to none.
        {1, 10000, {1, 3840}},
        {10000, 1, {3840, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preview_size(c.width, c.height, full_preview_side), c.expected) << c.width << " x " << c.height;
}

TEST(OfxPreviewSize, DragSetFollowsTheFirstFullRendersTime)
{
    const struct {
        std::chrono::nanoseconds render_time;
        std::optional<std::uint64_t> side;
    } cases[] = {
        {30ms, std::nullopt},   // fits the budget: the drag set is the full set
        {60ms, std::nullopt},
        {60ms + 999us, std::nullopt}, // whole milliseconds count
        {100ms, 3840},          // target 2304: halved to 1920, doubled back
        {120ms, 1920},          // target 1920 exactly
        {150ms, 1920},          // target 1536: 3840, 1920, 960, then 1920
        {400ms, 960},           // target 576: down to 480, then 960
    };
    for (const auto& c : cases)
        EXPECT_EQ(reduced_preview_side(3840, 2160, c.render_time), c.side) << c.render_time.count() << " ns";
}

TEST(OfxPreviewSize, DragSetOfAnAbsurdlySlowRenderIsStillAPixel)
{
    EXPECT_EQ(reduced_preview_side(1, 1, 10s), 1u);
    // A portrait full set halves its height.
    EXPECT_EQ(reduced_preview_side(2160, 3840, 150ms), 1920u);
}

} // namespace
} // namespace hv1
