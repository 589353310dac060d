#pragma once

// The standard test chart: the 24 patches of the classic colour checker with
// their published 8-bit sRGB values, a grey ramp and a hue ramp, drawn into a
// float ARGB frame. Values are the sRGB code values / 255, exactly what a host
// hands the effect for an 8-bit sRGB picture of the chart.
//
// Layout, in chart units (55 wide, 51 high, gaps of 1 unit):
//   rows 0..3   six 8 x 8 patches each, in the chart's reading order
//   grey ramp   4 units high, black on the left to white on the right
//   hue ramp    8 units high, hue 0..360 degrees from left to right; the top
//               row is fully saturated (HSV s = 1, v = 1), the bottom row
//               muted and darker (s = 0.25, v = 0.5)
// The chart is stretched to whatever frame it is drawn into.

#include <array>
#include <cstdint>
#include <memory>

#include "shared/argb_float.h"
#include "shared/image.h"

namespace hv1::chart {

struct chart_patch {
    const char* name;
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

inline constexpr std::size_t patch_count = 24;
inline constexpr std::size_t patch_columns = 6;

// The patches in the chart's order (index 0 is "dark skin", 23 "black").
const std::array<chart_patch, patch_count>& colour_checker_patches() noexcept;

// The patch as a pixel: each channel / 255, alpha 1.
argb_float patch_colour(const chart_patch& patch) noexcept;

// The colour between the patches.
inline constexpr float background_level = 0.1f;

// A frame size at 12 pixels per chart unit.
inline constexpr std::uint64_t default_width = 660;
inline constexpr std::uint64_t default_height = 612;

// A pixel rectangle [x0, x1) x [y0, y1).
struct pixel_rect {
    std::uint64_t x0;
    std::uint64_t y0;
    std::uint64_t x1;
    std::uint64_t y1;
};

// Where patch `index` lies in a frame of the given size: the pixels whose
// centres fall inside it.
pixel_rect patch_rect(std::size_t index, std::uint64_t width, std::uint64_t height) noexcept;

// The chart's colour at a point given in chart units.
argb_float chart_colour_at(double ux, double uy) noexcept;

// An owning, zero-filled float ARGB frame (format 3, tightly packed rows).
std::shared_ptr<image> make_argb_float_image(std::uint64_t width, std::uint64_t height);

// Draws the chart over the whole of a float ARGB frame (format 3); false,
// with nothing drawn, for any other format or an empty frame.
bool draw_chart(image& frame) noexcept;

// A new frame of the given size holding the chart.
std::shared_ptr<image> make_chart_image(std::uint64_t width = default_width, std::uint64_t height = default_height);

} // namespace hv1::chart
