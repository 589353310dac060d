#pragma once

// The eight colour-wheel pad backgrounds: a disc centred in the image,
// transparent outside it.

#include "editor_art/canvas.h"

namespace hv1::editor_art {

// Hue wheels (hue around the disc as the pad reads its angle, neutral grey
// at the centre) at the tone of their zone.
void draw_master_wheel(const canvas& c);
void draw_shadows_wheel(const canvas& c);
void draw_mids_wheel(const canvas& c);
void draw_highlights_wheel(const canvas& c);

// Pads whose four directions each pull towards one look; the disc shows
// what each direction does.
void draw_sky_wheel(const canvas& c);
void draw_greenery_wheel(const canvas& c);
void draw_skin_wheel(const canvas& c);
void draw_film_contrast_wheel(const canvas& c);

} // namespace hv1::editor_art
