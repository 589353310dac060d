#pragma once

#include <array>

#include "gui/ccolor.h"
#include "gui/coffscreencontext.h"
#include "gui/crect.h"

namespace hv1 {

// The 5 × 5 colours around a probe position, row by row (sample 5 × row +
// column), row and column 0 being two pixels above and left of the probe.
using probe_samples = std::array<VSTGUI::CColor, 25>;

// Reads the samples around probe (truncated toward zero to whole pixels)
// from the offscreen's bitmap. Positions outside the bitmap repeat the
// colour of the last position inside it (the first pixel before any). All
// white without an offscreen or when its pixels cannot be read.
probe_samples sample_probe(VSTGUI::COffscreenContext* offscreen, const VSTGUI::CPoint& probe);

// The mean of the samples' red, green and blue (sum × 0.04, single
// precision, truncated), alpha 255.
VSTGUI::CColor probe_mean_colour(const probe_samples& samples);

// How far the probe must stay inside the view: the distance it moved plus
// one in each direction, or (1, 1) when it has no previous position.
VSTGUI::CPoint probe_margin(const VSTGUI::CPoint& previous, const VSTGUI::CPoint& probe);

// The 74 × 74 box's rectangle: 20 units right of and below the probe, or
// ending at the probe on a side where it would not fit in the view shrunk
// by margin.
VSTGUI::CRect probe_box_rect(const VSTGUI::CRect& view, const VSTGUI::CPoint& margin, const VSTGUI::CPoint& probe);

// Draws the box (rounded, filled with mean, black outline) and its 5 × 5
// grid of samples, the cells 12 × 12 and sharing their borders.
void draw_probe_box(VSTGUI::CDrawContext* context, const VSTGUI::CRect& box, const VSTGUI::CColor& mean,
                    const probe_samples& samples);

} // namespace hv1
