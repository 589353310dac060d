#pragma once

// The control panel's layout as data: the images, the eight wheel-pad groups
// with their arc and callout sliders, and the rules that place every control
// from the sizes of its images. Pure: nothing here needs a frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "gui/ccolor.h"
#include "gui/crect.h"

namespace hv1::panel {

// The right-hand column: toolbar on top, the scrolled panel below.
inline constexpr double column_width = 494.;
inline constexpr double toolbar_height = 64.;
// The scrolled content; with the 12-point scroll bar it fills the column.
inline constexpr double container_width = 482.;
inline constexpr double container_height = 760.;
inline constexpr double caption_height = 12.;
// The captions' colour, also that of the preview's notice.
inline constexpr VSTGUI::CColor caption_grey{114, 114, 114, 255};
inline constexpr VSTGUI::CRect dice_rect{198., 202., 284., 265.};

// The panel's images, in the order they are loaded.
enum class image : std::size_t {
    master,
    shadows,
    highlights,
    mids,
    sky,
    greenery,
    skin,
    film_contrast,
    slider_handle,
    slider_background,
    global_saturation,
    gray_left,
    gray_right,
    skin_brightness_right,
    skin_protection_left,
};
inline constexpr std::size_t image_count = 15;

inline constexpr std::array<const char*, image_count> image_names{
    "master_xy_background.png",
    "shadows_xy_background.png",
    "highlights_xy_background.png",
    "mids_xy_background.png",
    "sky_xy_background.png",
    "greenery_xy_background.png",
    "skin_xy_background.png",
    "film_contrast_xy_background.png",
    "slider_handle.png",
    "slider_background.png",
    "global_saturation_background.png",
    "gray_slider_background_left.png",
    "gray_slider_background_right.png",
    "skin_brightness_slider_background_right.png",
    "skin_protection_slider_background_left.png",
};
inline constexpr const char* background_image_name = "panel_first.png";
inline constexpr const char* dice_image_name = "inspire_dice.png";

// Image sizes in points; 0 × 0 for an image that could not be loaded.
struct image_size {
    double width = 0.;
    double height = 0.;
};
using image_sizes = std::array<image_size, image_count>;

// An arc slider's arrow pivots on the edge towards its pad: a left arc's
// arrow points left (side 0), a right arc's right (side 1).
enum class arc_side : std::int32_t { left = 0, right = 1 };

struct arc_row {
    const char* parameter;
    arc_side side;
    image background;
    double margin; // between the arc's edges and the handle's travel
    const char* tooltip;
};

struct callout_row {
    const char* parameter;
    const char* tooltip;
};

struct group_row {
    std::size_t pad_index; // in velmora_ui::wheel_pads
    const char* angle_parameter;
    const char* radius_parameter;
    image pad_image;
    double dx; // from the container's horizontal centre
    double dy; // top of the pad
    VSTGUI::CColor frame_colour;
    const char* caption;
    const char* tooltip;
    // Left, then right; may be empty. A tone zone's left arc is its Range
    // arc, which the zone's smoothness slider also moves.
    std::span<const arc_row> arcs;
    // Tone zones only (null parameters elsewhere): smoothness, saturation.
    callout_row smoothness;
    callout_row saturation;
};

inline constexpr const char* range_tooltip =
    "{en:Shift the effect range towards the shadows or the highlights}"
    "{de:Effektbereich in Richtung Schatten oder Glanzpunkte verschieben}";

inline constexpr std::array<arc_row, 2> master_arcs{{
    {"Global Chroma", arc_side::left, image::global_saturation, 4.,
     "{en:Increase or decrease the saturation of the entire image}{de:Sättigung des gesamten Bildes einstellen}"},
    {"Global Luminance", arc_side::right, image::gray_right, 4.,
     "{en:Increase or decrease the brightness of the entire image}{de:Helligkeit des gesamten Bildes einstellen}"},
}};
inline constexpr std::array<arc_row, 2> shadows_arcs{{
    {"Shadows Range", arc_side::left, image::gray_left, 9., range_tooltip},
    {"Shadows Lightness", arc_side::right, image::gray_right, 4.,
     "{en:Brighten up or darken the shadows}{de:Schatten aufhellen oder abdunkeln}"},
}};
inline constexpr std::array<arc_row, 2> highlights_arcs{{
    {"Highlights Range", arc_side::left, image::gray_left, 9., range_tooltip},
    {"Highlights Lightness", arc_side::right, image::gray_right, 4.,
     "{en:Brighten up or darken the highlights}{de:Glanzpunkte aufhellen oder abdunkeln}"},
}};
inline constexpr std::array<arc_row, 2> skin_arcs{{
    {"Protect Skin Tones", arc_side::left, image::skin_protection_left, 9.,
     "{en:Adjust skin tone protection}{de:Hautton Schutz anpassen}"},
    {"Skin Tone Brightness", arc_side::right, image::skin_brightness_right, 4.,
     "{en:Brighten up or darken the skin tones}{de:Hauttöne aufhellen oder abdunkeln}"},
}};
inline constexpr std::array<arc_row, 2> mids_arcs{{
    {"Mids Range", arc_side::left, image::gray_left, 9., range_tooltip},
    {"Mids Lightness", arc_side::right, image::gray_right, 4.,
     "{en:Brighten up or darken the mids}{de:Mitteltöne aufhellen oder abdunkeln}"},
}};

// In creation order; Mids comes last so that it lies above its neighbours.
inline constexpr std::array<group_row, 8> groups{{
    {0, "Master Hue", "Master Chroma", image::master, 0., 40., {151, 151, 151, 255}, "MASTER",
     "{en:Control the hue and tint of the entire image}{de:Farbton und Färbung des gesamten Bildes einstellen}",
     master_arcs, {}, {}},
    {1, "Shadows Hue", "Shadows Chroma", image::shadows, -150., 160., {124, 124, 124, 255}, "SHADOWS",
     "{en:Control the hue and tint of the shadows}{de:Farbton und Färbung der Schatten einstellen}", shadows_arcs,
     {"Shadows Smoothness",
      "{en:Increase or decrease the effect range for the shadows}{de:Bereich des Effektes für die Schatten einstellen}"},
     {"Shadows Saturation",
      "{en:Increase or decrease the saturation for the shadows}{de:Sättigung für die Schatten einstellen}"}},
    {3, "Highlights Hue", "Highlights Chroma", image::highlights, 150., 160., {87, 87, 87, 255}, "HIGHLIGHTS",
     "{en:Control the hue and tint of the highlights}{de:Farbton und Färbung der Glanzpunkte einstellen}",
     highlights_arcs,
     {"Highlights Smoothness", "{en:Increase or decrease the effect range for the highlights}"
                               "{de:Bereich des Effektes für die Glanzpunkte einstellen}"},
     {"Highlights Saturation",
      "{en:Increase or decrease the saturation for the highlights}{de:Sättigung für die Glanzpunkte einstellen}"}},
    {4, "Sky Angle", "Sky Strength", image::sky, 150., 458., {87, 87, 87, 255}, "SKY",
     "{en:Adjust sky blue colours}{de:Blautöne des Himmels anpassen}", {}, {}, {}},
    {5, "Greenery Angle", "Greenery Strength", image::greenery, -150., 458., {87, 87, 87, 255}, "GREENERY",
     "{en:Adjust gras green colours }{de:Grasgrüne Farbtöne anpassen}", {}, {}, {}},
    {6, "Skin Angle", "Skin Tone Strength", image::skin, -100., 620., {124, 124, 124, 255}, "Skin",
     "{en:Adjust skin colors}{de:Hauttöne anpassen}", skin_arcs, {}, {}},
    {7, "Film Contrast Angle", "Film Contrast Strength", image::film_contrast, 100., 620., {124, 124, 124, 255},
     "Film Contrast", "{en:Adjust film contrast}{de:Filmkontrast anpassen}", {}, {}, {}},
    {2, "Mids Hue", "Mids Chroma", image::mids, 0., 320., {31, 31, 31, 255}, "MIDS",
     "{en:Control the hue and tint of the mids}{de:Farbton und Färbung der Mitteltöne einstellen}", mids_arcs,
     {"Mids Smoothness",
      "{en:Increase or decrease the effect range for the mids}{de:Bereich des Effektes für die Mitteltöne einstellen}"},
     {"Mids Saturation",
      "{en:Increase or decrease the saturation for the mids}{de:Sättigung für die Mitteltöne einstellen}"}},
}};

inline constexpr const char* dice_tooltip = "{en:Generate random look}{de:Zufälligen Look generieren}";
inline constexpr const char* smoothness_caption = "SMOOTHNESS";
inline constexpr const char* saturation_caption = "SATURATION";

// A slider handle's travel, in whole points of the container.
struct handle_range {
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool operator==(const handle_range&) const = default;
};

// floor(x + 0.5): halves go up, also below zero.
double round_half_up(double x);

// The pad image plus one point, centred across the container and moved by
// (dx, dy); every edge rounded.
VSTGUI::CRect pad_rect(image_size pad_image, double dx, double dy);
// As wide as the pad image, one caption high, 7 points above the top of the
// pad image centred in the pad. Not rounded.
VSTGUI::CRect zone_caption_rect(const VSTGUI::CRect& pad, image_size pad_image);
// The arc image centred on the pad's centre and moved sideways by half its
// width plus 2 points. Not rounded.
VSTGUI::CRect arc_rect(const VSTGUI::CRect& pad, image_size arc_image, arc_side side);
// From the arc's top + margin to its bottom - margin, each truncated.
handle_range arc_handle_range(const VSTGUI::CRect& arc, double margin);
// The background centred under area, touching its lower edge. Not rounded.
VSTGUI::CRect callout_rect(const VSTGUI::CRect& area, image_size background);
// From the slider's left edge to its right edge less the handle, truncated.
handle_range callout_handle_range(const VSTGUI::CRect& slider, double handle_width);
// One caption high, directly under the slider.
VSTGUI::CRect callout_caption_rect(const VSTGUI::CRect& slider);
// Slider and caption together, every edge rounded: the area under which the
// next callout slider goes.
VSTGUI::CRect callout_area(const VSTGUI::CRect& slider);

// Where a group's controls go, computed from its images' sizes.
struct arc_place {
    VSTGUI::CRect rect;
    handle_range handle;
};
struct callout_place {
    VSTGUI::CRect slider;
    handle_range handle;
    VSTGUI::CRect caption;
};
struct group_places {
    VSTGUI::CRect pad;
    VSTGUI::CRect caption;
    std::array<arc_place, 2> arcs; // the first group.arcs.size() are used
    std::array<callout_place, 2> callouts; // smoothness, saturation; tone zones only
};
group_places place_group(const group_row& group, const image_sizes& sizes);

// The three areas of a window of W × H points: preview, toolbar, panel.
VSTGUI::CRect preview_rect(double width, double height);
VSTGUI::CRect toolbar_rect(double width);
VSTGUI::CRect panel_rect(double width, double height);

} // namespace hv1::panel
