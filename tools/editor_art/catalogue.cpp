/*
 * Lists every image the editor art tool draws: each art_image pairs a file name with a width and
 * height in points, a scale and the function that draws it on a canvas of that size. The same
 * drawing function may appear under several names and sizes, as draw_button does for button.png
 * and the double-width button_lut.png. catalogue exposes the table as a read-only span.
 */
#include "editor_art/catalogue.h"

#include <array>

#include "editor_art/arcs.h"
#include "editor_art/dice.h"
#include "editor_art/icons.h"
#include "editor_art/panel_pieces.h"
#include "editor_art/wheels.h"
#include "editor_art/wordmark.h"

namespace hv1::editor_art {

namespace {

// Button backgrounds, the nine-part panel sources and the undo / redo icons
// are loaded at scale 1; everything else at scale 2.
constexpr std::array images = {
    art_image{"panel_first.png", 24, 24, 1, draw_panel_first},
    art_image{"panel_top.png", 24, 24, 1, draw_panel_top},
    art_image{"logo_small.png", 96, 16, 2, draw_logo_small},
    art_image{"button.png", 23, 44, 1, draw_button},
    art_image{"button_lut.png", 46, 44, 1, draw_button},
    art_image{"help.png", 32, 32, 2, draw_help_icon},
    art_image{"save.png", 32, 32, 2, draw_save_icon},
    art_image{"delete.png", 32, 32, 2, draw_delete_icon},
    art_image{"delete_disabled.png", 32, 32, 2, draw_delete_disabled_icon},
    art_image{"lut_export.png", 32, 32, 2, draw_lut_export_icon},
    art_image{"close.png", 32, 32, 2, draw_close_icon},
    art_image{"reset.png", 32, 32, 2, draw_reset_icon},
    art_image{"bypass.png", 32, 32, 2, draw_bypass_icon},
    art_image{"step_back.png", 32, 32, 1, draw_step_back_icon},
    art_image{"step_forward.png", 32, 32, 1, draw_step_forward_icon},
    art_image{"preset_menu.png", 180, 22, 2, draw_preset_menu},
    art_image{"preset_menu_clicked.png", 180, 22, 2, draw_preset_menu_clicked},
    art_image{"inspire_dice.png", 80, 80, 2, draw_dice_icon},
    art_image{"master_xy_background.png", 104, 104, 2, draw_master_wheel},
    art_image{"shadows_xy_background.png", 104, 104, 2, draw_shadows_wheel},
    art_image{"highlights_xy_background.png", 104, 104, 2, draw_highlights_wheel},
    art_image{"mids_xy_background.png", 104, 104, 2, draw_mids_wheel},
    art_image{"skin_xy_background.png", 104, 104, 2, draw_skin_wheel},
    art_image{"film_contrast_xy_background.png", 104, 104, 2, draw_film_contrast_wheel},
    art_image{"sky_xy_background.png", 110, 110, 2, draw_sky_wheel},
    art_image{"greenery_xy_background.png", 110, 110, 2, draw_greenery_wheel},
    art_image{"global_saturation_background.png", 66, 120, 2, draw_global_saturation_arc},
    art_image{"gray_slider_background_left.png", 66, 120, 2, draw_gray_arc_left},
    art_image{"gray_slider_background_right.png", 66, 120, 2, draw_gray_arc_right},
    art_image{"skin_protection_slider_background_left.png", 66, 120, 2, draw_skin_protection_arc},
    art_image{"skin_brightness_slider_background_right.png", 66, 120, 2, draw_skin_brightness_arc},
    art_image{"slider_background.png", 120, 28, 2, draw_slider_background},
    art_image{"slider_handle.png", 14, 14, 2, draw_slider_handle},
};

} // namespace

// The table has static storage, so the span stays valid for the whole run and lists the images in
// the order given above.
std::span<const art_image> catalogue() noexcept
{
    return images;
}

} // namespace hv1::editor_art
