#pragma once

// The random-look button's icon: a pair of dice in a 2 × 2 sheet (hovered
// brighter in column 1; both rows alike).

#include "editor_art/canvas.h"

namespace hv1::editor_art {

void draw_dice_icon(const canvas& c);

} // namespace hv1::editor_art
