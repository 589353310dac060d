#pragma once

// The panel's and toolbar's surfaces: nine-part backgrounds, button frames,
// the preset menu field and the callout slider's groove and handle.

#include "editor_art/canvas.h"

namespace hv1::editor_art {

void draw_panel_first(const canvas& c);
void draw_panel_top(const canvas& c);
void draw_button(const canvas& c);
void draw_preset_menu(const canvas& c);
void draw_preset_menu_clicked(const canvas& c);
void draw_slider_background(const canvas& c);
void draw_slider_handle(const canvas& c);

} // namespace hv1::editor_art
