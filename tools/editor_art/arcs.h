#pragma once

// The arc sliders' backgrounds: a band around the pivot on the image's
// pad-side edge (the right edge for a left arc, the left edge for a right
// one), running from the slider's minimum at the bottom to its maximum at
// the top.

#include "editor_art/canvas.h"

namespace hv1::editor_art {

void draw_global_saturation_arc(const canvas& c);
void draw_gray_arc_left(const canvas& c);
void draw_gray_arc_right(const canvas& c);
void draw_skin_protection_arc(const canvas& c);
void draw_skin_brightness_arc(const canvas& c);

} // namespace hv1::editor_art
