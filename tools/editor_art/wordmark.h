#pragma once

// The small "VELMORA" wordmark of the toolbar header.

#include "editor_art/canvas.h"

namespace hv1::editor_art {

void draw_logo_small(const canvas& c);

} // namespace hv1::editor_art
