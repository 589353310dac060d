/*
 * Produces the pixel probe: sample_probe reads a 5 × 5 block of colours around the probe from an
 * offscreen bitmap, probe_mean_colour averages them, probe_margin and probe_box_rect decide where
 * the 74-unit magnifier box goes, and draw_probe_box paints it. Samples that cannot be read stay
 * white.
 */
#include "editor/preview/pixel_probe.h"

#include <cmath>
#include <cstdint>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cgraphicspath.h"

namespace hv1 {

namespace {

// The grid spans 9 + 4 × 11 + 12 = 65 units, leaving 9 units on each side within the 74-unit box.
// Cells are 12 units at an 11-unit pitch, so neighbours share a one-unit border line.
constexpr VSTGUI::CCoord box_size = 74.;
constexpr VSTGUI::CCoord box_gap = 20.;
constexpr VSTGUI::CCoord grid_inset = 9.;
constexpr VSTGUI::CCoord cell_pitch = 11.;
constexpr VSTGUI::CCoord cell_size = 12.;
constexpr VSTGUI::CCoord corner_radius = 3.;

// A coordinate as a whole pixel, toward zero. Saturates far outside any
// bitmap so that the conversion is always defined.
std::int64_t pixel_index(VSTGUI::CCoord v)
{
    // A NaN fails v > -limit and maps to -limit, so it yields no pixel rather than undefined
    // behaviour.
    constexpr double limit = 1e12;
    if (!(v > -limit))
        return static_cast<std::int64_t>(-limit);
    if (v > limit)
        return static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(v);
}

} // namespace

probe_samples sample_probe(VSTGUI::COffscreenContext* offscreen, const VSTGUI::CPoint& probe)
{
    probe_samples samples;
    // White is the default for every cell, so a missing context or pixel access gives an all-white
    // probe.
    samples.fill(VSTGUI::kWhiteCColor);
    if (offscreen == nullptr)
        return samples;
    const auto access = VSTGUI::CBitmapPixelAccess::create(offscreen->getBitmap(), true);
    if (!access)
        return samples;

    const std::int64_t width = access->getBitmapWidth();
    const std::int64_t height = access->getBitmapHeight();
    const std::int64_t px = pixel_index(probe.x);
    const std::int64_t py = pixel_index(probe.y);
    // Row and column 2 are the probe pixel itself; indices run from probe - 2 to probe + 2.
    for (int row = 0; row < 5; ++row) {
        const std::int64_t y = py - 2 + row;
        for (int column = 0; column < 5; ++column) {
            const std::int64_t x = px - 2 + column;
            if (x >= 0 && x < width && y >= 0 && y < height)
                access->setPosition(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            access->getColor(samples[static_cast<std::size_t>(5 * row + column)]);
        }
    }
    return samples;
}

VSTGUI::CColor probe_mean_colour(const probe_samples& samples)
{
    // A sum of 25 values of at most 255 is at most 6375, well within 32 bits.
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    for (const VSTGUI::CColor& c : samples) {
        red += c.red;
        green += c.green;
        blue += c.blue;
    }
    const auto mean = [](std::uint32_t sum) {
        // Multiplying by 0.04 divides by the 25 samples; the cast truncates, so a sum of 6374
        // gives 254.
        return static_cast<std::uint8_t>(static_cast<float>(sum) * 0.04f);
    };
    return {mean(red), mean(green), mean(blue), 255};
}

VSTGUI::CPoint probe_margin(const VSTGUI::CPoint& previous, const VSTGUI::CPoint& probe)
{
    // With no previous position the margin is the minimum of one unit each way.
    if (previous.x == -1. || previous.y == -1.)
        return {1., 1.};
    // The margin grows by the distance moved since the last position. From (10, 10) to (13, 10) it
    // is (4, 1).
    return {std::abs(previous.x - probe.x) + 1., std::abs(previous.y - probe.y) + 1.};
}

VSTGUI::CRect probe_box_rect(const VSTGUI::CRect& view, const VSTGUI::CPoint& margin, const VSTGUI::CPoint& probe)
{
    const VSTGUI::CCoord shrunk_width = view.getWidth() - 2. * margin.x;
    const VSTGUI::CCoord shrunk_height = view.getHeight() - 2. * margin.y;
    const VSTGUI::CCoord reach = box_size + box_gap;
    // The box sits box_gap right of and below the probe, and flips to end at the probe when it
    // would pass the shrunk edge. Width 300 and margin 1 give 298; the reach is 94, so x = 210
    // exceeds 204 and left = 136.
    const VSTGUI::CCoord left = probe.x > shrunk_width - reach ? probe.x - box_size : probe.x + box_gap;
    const VSTGUI::CCoord top = probe.y > shrunk_height - reach ? probe.y - box_size : probe.y + box_gap;
    return {left, top, left + box_size, top + box_size};
}

void draw_probe_box(VSTGUI::CDrawContext* context, const VSTGUI::CRect& box, const VSTGUI::CColor& mean,
                    const probe_samples& samples)
{
    // The rounded box is anti-aliased, filled with the mean colour and then stroked, so the 2-unit
    // border lies over the fill.
    context->setDrawMode(VSTGUI::kAntiAliasing);
    if (auto path = VSTGUI::owned(context->createRoundRectGraphicsPath(box, corner_radius))) {
        context->setFrameColor(VSTGUI::kBlackCColor);
        context->setLineWidth(2.);
        context->setFillColor(mean);
        context->drawGraphicsPath(path, VSTGUI::CDrawContext::kPathFilled);
        context->drawGraphicsPath(path, VSTGUI::CDrawContext::kPathStroked);
    }

    // The grid is drawn aliased with 1-unit lines so cell borders fall on whole units.
    context->setDrawMode(VSTGUI::kAliasing);
    context->setLineWidth(1.);
    context->setFrameColor(VSTGUI::kBlackCColor);
    const VSTGUI::CPoint origin = box.getTopLeft() + VSTGUI::CPoint(grid_inset, grid_inset);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            const VSTGUI::CCoord left = origin.x + cell_pitch * j;
            const VSTGUI::CCoord top = origin.y + cell_pitch * i;
            context->setFillColor(samples[static_cast<std::size_t>(5 * i + j)]);
            context->drawRect({left, top, left + cell_size, top + cell_size}, VSTGUI::kDrawFilledAndStroked);
        }
    }
}

} // namespace hv1
