#pragma once

// Monochrome toolbar icons, each a sheet of 2 × 2 cells: column 0 at rest,
// column 1 hovered; row 0 off, row 1 on.

#include "editor_art/canvas.h"

namespace hv1::editor_art {

void draw_help_icon(const canvas& c);
void draw_save_icon(const canvas& c);
void draw_delete_icon(const canvas& c);
void draw_delete_disabled_icon(const canvas& c);
void draw_lut_export_icon(const canvas& c);
void draw_close_icon(const canvas& c);
void draw_reset_icon(const canvas& c);
void draw_bypass_icon(const canvas& c);
void draw_step_back_icon(const canvas& c);
void draw_step_forward_icon(const canvas& c);

} // namespace hv1::editor_art
