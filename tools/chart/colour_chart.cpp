/*
 * Draws a colour chart into float ARGB images. The chart is a 55 × 51 unit plane: a grid of
 * colour-checker patches from an included table, a grey ramp and a hue ramp below it, and a
 * background grey everywhere else. chart_colour_at maps a unit point to its colour. draw_chart
 * samples it at every pixel centre through unit_of, so the chart scales to any pixel size.
 * patch_rect runs the same slot test over pixel centres, so each box it gives covers exactly the
 * pixels painted with that patch. make_argb_float_image allocates a zeroed, owned buffer after
 * checking for overflow, and make_chart_image allocates and draws in one call.
 */
#include "chart/colour_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace hv1::chart {

namespace {

constexpr std::array<chart_patch, patch_count> patches = {{
#include "colour_chart_patches.inc"
}};

// Chart geometry in units.
constexpr double chart_width_units = 55;
constexpr double chart_height_units = 51;
constexpr double margin = 1;     // left edge of the first patch and ramp
constexpr double patch_size = 8;
constexpr double patch_pitch = 9; // patch plus gap
constexpr double ramp_width = 53; // 54 - 1
// The grey ramp takes units 37 to 41 and the hue ramp 42 to 50, each bound inclusive above and
// exclusive below.
constexpr double grey_top = 37;
constexpr double grey_bottom = 41;
constexpr double hue_top = 42;
constexpr double hue_bottom = 50;

constexpr argb_float grey(float level) noexcept
{
    return {1.0f, level, level, level};
}

// Unit coordinate of the centre of pixel p on an axis of `pixels` pixels.
double unit_of(std::uint64_t p, std::uint64_t pixels, double units) noexcept
{
    // Example: pixel 0 of 110 across 55 units has its centre at 0.5 × 55 / 110 = 0.25.
    return (static_cast<double>(p) + 0.5) * units / static_cast<double>(pixels);
}

argb_float hsv_colour(double hue_degrees, double s, double v) noexcept
{
    // fmod wraps 360 to 0; min(5, …) keeps a division that rounds up to 6 in the last sextant.
    // Example: hue 90 with s = v = 1 gives h = 1.5, sextant 1, f = 0.5, so r = q = 0.5, g = 1, b =
    // 0.
    const double h = std::fmod(hue_degrees, 360.0) / 60.0;
    const int sextant = std::min(5, static_cast<int>(h));
    const double f = h - sextant;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (sextant) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return {1.0f, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

// The patch slot (column or row) that holds u, or -1 in a gap or outside.
int patch_slot(double u, int slots) noexcept
{
    if (u < margin)
        return -1;
    const double offset = u - margin;
    const int slot = static_cast<int>(offset / patch_pitch);
    // Example: u = 10.5 gives offset 9.5, slot 1, remainder 0.5 < 8, so slot 1; u = 9.5 gives
    // remainder 8.5 ≥ 8, which is the gap after slot 0, so −1.
    if (slot >= slots || offset - slot * patch_pitch >= patch_size)
        return -1;
    return slot;
}

// First and past-the-end pixel whose centre lies in slot `slot`.
std::pair<std::uint64_t, std::uint64_t> slot_span(int slot, int slots, std::uint64_t pixels, double units) noexcept
{
    // The scan starts with first > last, so a slot that no pixel centre reaches returns {0, 0}.
    std::uint64_t first = pixels;
    std::uint64_t last = 0;
    for (std::uint64_t p = 0; p < pixels; ++p) {
        if (patch_slot(unit_of(p, pixels, units), slots) == slot) {
            first = std::min(first, p);
            last = p + 1;
        }
    }
    return first < last ? std::pair{first, last} : std::pair{std::uint64_t{0}, std::uint64_t{0}};
}

} // namespace

const std::array<chart_patch, patch_count>& colour_checker_patches() noexcept
{
    return patches;
}

argb_float patch_colour(const chart_patch& patch) noexcept
{
    return {1.0f, patch.r / 255.0f, patch.g / 255.0f, patch.b / 255.0f};
}

pixel_rect patch_rect(std::size_t index, std::uint64_t width, std::uint64_t height) noexcept
{
    // An index past the table gives an empty box.
    if (index >= patch_count)
        return {0, 0, 0, 0};
    constexpr int rows = static_cast<int>(patch_count / patch_columns);
    const auto [x0, x1] =
        slot_span(static_cast<int>(index % patch_columns), patch_columns, width, chart_width_units);
    const auto [y0, y1] = slot_span(static_cast<int>(index / patch_columns), rows, height, chart_height_units);
    return {x0, y0, x1, y1};
}

argb_float chart_colour_at(double ux, double uy) noexcept
{
    constexpr int rows = static_cast<int>(patch_count / patch_columns);
    const int column = patch_slot(ux, patch_columns);
    const int row = patch_slot(uy, rows);
    // The patch test comes first, so a patch wins over a ramp at any point where both could match.
    if (column >= 0 && row >= 0)
        return patch_colour(patches[static_cast<std::size_t>(row) * patch_columns + static_cast<std::size_t>(column)]);

    const bool in_ramp_columns = ux >= margin && ux < margin + ramp_width;
    if (in_ramp_columns && uy >= grey_top && uy < grey_bottom)
        return grey(static_cast<float>((ux - margin) / ramp_width));
    if (in_ramp_columns && uy >= hue_top && uy < hue_bottom) {
        // t runs from 0 at the top of the band to 1 at the bottom, so saturation falls from 1 to
        // 0.25 and value from 1 to 0.5.
        const double t = (uy - hue_top) / (hue_bottom - hue_top);
        return hsv_colour((ux - margin) / ramp_width * 360.0, 1.0 - 0.75 * t, 1.0 - 0.5 * t);
    }
    return grey(background_level);
}

std::shared_ptr<image> make_argb_float_image(std::uint64_t width, std::uint64_t height)
{
    constexpr std::uint64_t pixel_bytes = sizeof(argb_float);
    // The size is checked by division before width × height × pixel_bytes is computed; a zero
    // width skips the division by zero and gives an empty buffer.
    if (width != 0 && height > std::numeric_limits<std::uint64_t>::max() / pixel_bytes / width)
        throw std::bad_array_new_length();
    auto frame = std::make_shared<image>();
    // hv1::image frees an owned buffer with delete[].
    frame->data = new std::uint8_t[width * height * pixel_bytes]();
    frame->owns_data = true;
    frame->width = width;
    frame->height = height;
    // Rows are packed with no padding.
    frame->row_bytes = width * pixel_bytes;
    frame->format = image_format_argb_float;
    return frame;
}

bool draw_chart(image& frame) noexcept
{
    // Returns false without writing anything for another format, no data, or a zero width or
    // height.
    if (frame.format != image_format_argb_float || frame.data == nullptr || frame.width == 0 || frame.height == 0)
        return false;
    for (std::uint64_t y = 0; y < frame.height; ++y) {
        const double uy = unit_of(y, frame.height, chart_height_units);
        std::uint8_t* row = frame.row(y);
        for (std::uint64_t x = 0; x < frame.width; ++x) {
            const argb_float pixel = chart_colour_at(unit_of(x, frame.width, chart_width_units), uy);
            // memcpy writes the pixel's bytes through the byte pointer without needing an
            // argb_float pointer into the row.
            std::memcpy(row + x * sizeof(argb_float), &pixel, sizeof pixel);
        }
    }
    return true;
}

std::shared_ptr<image> make_chart_image(std::uint64_t width, std::uint64_t height)
{
    auto frame = make_argb_float_image(width, height);
    // The result is not checked: the new frame always has the right format and data, so draw_chart
    // can only refuse it for a zero width or height, and that empty frame is returned as it is.
    draw_chart(*frame);
    return frame;
}

} // namespace hv1::chart
