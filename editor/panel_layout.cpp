/*
 * Turns the layout rows of the header into rectangles. place_group places a group's pad from its
 * image size and offsets. It then derives the zone caption and each arc from the pad's centre, and
 * stacks the smoothness and saturation sliders, each with its caption, under the pad. Pads and
 * callout areas are rounded to whole points; captions, arcs and sliders are not, and handle ranges
 * are truncated. The last three functions split a window between the preview and the fixed-width
 * right column.
 */
#include "editor/panel_layout.h"

#include <cmath>

namespace hv1::panel {

namespace {

// Gap between a pad's centre and the arc beside it.
constexpr double arc_offset = 2.;
// Space between a zone caption and the pad image under it.
constexpr double zone_caption_gap = 7.;

VSTGUI::CPoint centre(const VSTGUI::CRect& r)
{
    return {(r.left + r.right) / 2., (r.top + r.bottom) / 2.};
}

std::int32_t truncate(double x)
{
    return static_cast<std::int32_t>(x);
}

} // namespace

// Unlike std::round, which takes halves away from zero: -2.5 gives -2 here but -3 there.
double round_half_up(double x)
{
    return std::floor(x + 0.5);
}

// sx and sy add one point to the image, and c is the left edge that centres that width in the
// container. For a 100 × 80 image with dx -150 and dy 160, c = (482 - 101) / 2 = 190.5, which
// gives left 41, top 160, right 142 and bottom 241.
VSTGUI::CRect pad_rect(image_size pad_image, double dx, double dy)
{
    const double sx = pad_image.width + 1.;
    const double sy = pad_image.height + 1.;
    const double c = (container_width - sx) / 2.;
    return {round_half_up(c + dx), round_half_up(dy), round_half_up(c + sx + dx), round_half_up(dy + sy)};
}

// k is the distance from the pad's centre up to the caption's centre. For an 80-point-high image,
// k = (80 + 12) / 2 + 7 = 53, so the caption spans c.y - 59 to c.y - 47, its bottom 7 points above
// the image top at c.y - 40.
VSTGUI::CRect zone_caption_rect(const VSTGUI::CRect& pad, image_size pad_image)
{
    const VSTGUI::CPoint c = centre(pad);
    const double k = (pad_image.height + caption_height) / 2. + zone_caption_gap;
    const double half = caption_height / 2.;
    return {c.x - pad_image.width / 2., c.y - half - k, c.x + pad_image.width / 2., c.y + half - k};
}

// Each arc overlaps the pad. For a 40-point-wide arc, a left one spans c.x - 42 to c.x - 2.
VSTGUI::CRect arc_rect(const VSTGUI::CRect& pad, image_size arc_image, arc_side side)
{
    const VSTGUI::CPoint c = centre(pad);
    const double top = c.y - arc_image.height / 2.;
    const double bottom = c.y + arc_image.height / 2.;
    if (side == arc_side::left)
        return {c.x - arc_image.width - arc_offset, top, c.x - arc_offset, bottom};
    return {c.x + arc_offset, top, c.x + arc_image.width + arc_offset, bottom};
}

// For an arc with top 100.6 and bottom 200.4 and a margin of 9, the range is 109 to 191.
handle_range arc_handle_range(const VSTGUI::CRect& arc, double margin)
{
    return {truncate(arc.top + margin), truncate(arc.bottom - margin)};
}

VSTGUI::CRect callout_rect(const VSTGUI::CRect& area, image_size background)
{
    const double middle = (area.left + area.right) / 2.;
    return {middle - background.width / 2., area.bottom, middle + background.width / 2.,
            area.bottom + background.height};
}

handle_range callout_handle_range(const VSTGUI::CRect& slider, double handle_width)
{
    return {truncate(slider.left), truncate(slider.right - handle_width)};
}

VSTGUI::CRect callout_caption_rect(const VSTGUI::CRect& slider)
{
    return {slider.left, slider.bottom, slider.right, slider.bottom + caption_height};
}

VSTGUI::CRect callout_area(const VSTGUI::CRect& slider)
{
    return {round_half_up(slider.left), round_half_up(slider.top), round_half_up(slider.right),
            round_half_up(slider.bottom + caption_height)};
}

// The arc loop stops at the shorter of the row's arcs and the two places, so an empty span leaves
// both arc places untouched. Callouts are placed only when the group names a smoothness parameter;
// otherwise they keep their default value.
group_places place_group(const group_row& group, const image_sizes& sizes)
{
    const auto size_of = [&sizes](image which) { return sizes[static_cast<std::size_t>(which)]; };
    group_places places;
    const image_size pad_image = size_of(group.pad_image);
    places.pad = pad_rect(pad_image, group.dx, group.dy);
    places.caption = zone_caption_rect(places.pad, pad_image);
    for (std::size_t i = 0; i < group.arcs.size() && i < places.arcs.size(); ++i) {
        const arc_row& arc = group.arcs[i];
        places.arcs[i].rect = arc_rect(places.pad, size_of(arc.background), arc.side);
        places.arcs[i].handle = arc_handle_range(places.arcs[i].rect, arc.margin);
    }
    if (group.smoothness.parameter != nullptr) {
        // The saturation slider goes under the smoothness slider's caption.
        VSTGUI::CRect area = places.pad;
        // The first slider hangs under the pad and the second under the first one's caption,
        // because area moves to the rounded slider-and-caption rectangle each time.
        for (callout_place& callout : places.callouts) {
            callout.slider = callout_rect(area, size_of(image::slider_background));
            callout.handle = callout_handle_range(callout.slider, size_of(image::slider_handle).width);
            callout.caption = callout_caption_rect(callout.slider);
            area = callout_area(callout.slider);
        }
    }
    return places;
}

// For a 1200 × 800 window, the preview spans x 0 to 706. The toolbar spans 706 to 1200 over y 0 to
// 64, and the panel covers the same width from 64 to 800.
VSTGUI::CRect preview_rect(double width, double height)
{
    return {0., 0., width - column_width, height};
}

VSTGUI::CRect toolbar_rect(double width)
{
    return {width - column_width, 0., width, toolbar_height};
}

VSTGUI::CRect panel_rect(double width, double height)
{
    return {width - column_width, toolbar_height, width, height};
}

} // namespace hv1::panel
