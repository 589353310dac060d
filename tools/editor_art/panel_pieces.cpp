#include "editor_art/panel_pieces.h"

#include <numbers>

namespace hv1::editor_art {

namespace {

constexpr double pi = std::numbers::pi;

// A horizontal or vertical line one pixel wide over the pixels from
// (x0, y0) to (x1, y1) inclusive (scale-1 images: points are pixels).
void pixel_line(cairo_t* cr, int x0, int y0, int x1, int y1, const rgba& colour)
{
    set_colour(cr, colour);
    cairo_rectangle(cr, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    cairo_fill(cr);
}

// A nine-part source (insets 3): the body colour with a dark outer line and
// a bevel, lighter at the top and left, darker at the bottom and right.
void nine_part(const canvas& c, const rgba& body, const rgba& outline, const rgba& light, const rgba& shade)
{
    cairo_t* cr = c.cr;
    const int w = static_cast<int>(c.width);
    const int h = static_cast<int>(c.height);
    set_colour(cr, body);
    cairo_paint(cr);
    pixel_line(cr, 0, 0, w - 1, 0, outline);
    pixel_line(cr, 0, h - 1, w - 1, h - 1, outline);
    pixel_line(cr, 0, 0, 0, h - 1, outline);
    pixel_line(cr, w - 1, 0, w - 1, h - 1, outline);
    pixel_line(cr, 1, 1, w - 2, 1, light);
    pixel_line(cr, 1, 1, 1, h - 2, light);
    pixel_line(cr, 1, h - 2, w - 2, h - 2, shade);
    pixel_line(cr, w - 2, 2, w - 2, h - 2, shade);
}

// One button frame in the rectangle (0, y, w, h): a rounded face with a
// gradient, lit from above at rest, sunken while pressed.
void button_frame(const canvas& c, double y, double w, double h, bool pressed)
{
    cairo_t* cr = c.cr;
    rounded_rect(cr, 0.5, y + 0.5, w - 1.0, h - 1.0, 3.0);
    set_vertical_gradient(cr, y, y + h, pressed ? grey8(36) : grey8(72), pressed ? grey8(44) : grey8(56));
    cairo_fill_preserve(cr);
    set_colour(cr, grey8(22));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // An inner highlight along the top edge at rest, a shadow when pressed.
    cairo_move_to(cr, 3.0, y + 1.5);
    cairo_line_to(cr, w - 3.0, y + 1.5);
    stroke_pixels(c, 1, pressed ? grey8(24, 0.9) : grey8(255, 0.16));
}

// The preset menu's field: a dark inset field with a thin frame, and the
// arrow area, the right-most 17 points, with a down triangle.
void menu(const canvas& c, bool clicked)
{
    cairo_t* cr = c.cr;
    const double w = c.width;
    const double h = c.height;
    const double arrow_left = w - 17.0;
    rounded_rect(cr, 0.5, 0.5, w - 1.0, h - 1.0, 3.0);
    set_colour(cr, clicked ? grey8(22) : grey8(28));
    cairo_fill(cr);
    // The arrow area: a raised button face, or sunken while clicked.
    cairo_save(cr);
    rounded_rect(cr, 0.5, 0.5, w - 1.0, h - 1.0, 3.0);
    cairo_clip(cr);
    set_vertical_gradient(cr, 0.0, h, clicked ? grey8(40) : grey8(74), clicked ? grey8(48) : grey8(56));
    cairo_rectangle(cr, arrow_left, 0.0, 17.0, h);
    cairo_fill(cr);
    cairo_restore(cr);
    const double divider = snap(c, arrow_left, 1);
    cairo_move_to(cr, divider, 1.0);
    cairo_line_to(cr, divider, h - 1.0);
    stroke_pixels(c, 1, grey8(18));
    // An inner shadow along the top of the text field.
    cairo_move_to(cr, 3.0, snap(c, 1.5, 1));
    cairo_line_to(cr, arrow_left - 1.0, snap(c, 1.5, 1));
    stroke_pixels(c, 1, grey8(0, 0.5));
    rounded_rect(cr, 0.5, 0.5, w - 1.0, h - 1.0, 3.0);
    stroke_pixels(c, 2, clicked ? grey8(100) : grey8(82));
    // The down triangle.
    const double cx = arrow_left + 8.5;
    const double cy = h / 2.0 + 0.5;
    set_colour(cr, clicked ? grey8(245) : grey8(196));
    cairo_move_to(cr, cx - 4.0, cy - 2.25);
    cairo_line_to(cr, cx + 4.0, cy - 2.25);
    cairo_line_to(cr, cx, cy + 2.25);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

void draw_panel_first(const canvas& c)
{
    nine_part(c, grey8(47), grey8(31), grey8(60), grey8(40));
}

void draw_panel_top(const canvas& c)
{
    nine_part(c, grey8(38), grey8(24), grey8(50), grey8(32));
}

// Two frames stacked: at rest on top, pressed below.
void draw_button(const canvas& c)
{
    const double h = c.height / 2.0;
    button_frame(c, 0.0, c.width, h, false);
    button_frame(c, h, c.width, h, true);
}

void draw_preset_menu(const canvas& c)
{
    menu(c, false);
}

void draw_preset_menu_clicked(const canvas& c)
{
    menu(c, true);
}

// The top 14 points stay clear for the value; the bottom 14 hold a groove
// along the handle's path with a tick at the centre (the value 0).
void draw_slider_background(const canvas& c)
{
    cairo_t* cr = c.cr;
    const double y = 21.0;
    const double cx = c.width / 2.0;
    // The centre tick, under the groove.
    cairo_move_to(cr, snap(c, cx, 2), 15.5);
    cairo_line_to(cr, snap(c, cx, 2), 26.5);
    stroke_pixels(c, 2, grey8(112));
    // The groove: dark, with a light lip below.
    rounded_rect(cr, 6.0, y - 1.5, c.width - 12.0, 3.5, 1.75);
    set_colour(cr, grey8(255, 0.1));
    cairo_fill(cr);
    rounded_rect(cr, 6.0, y - 2.0, c.width - 12.0, 3.5, 1.75);
    set_colour(cr, grey8(20));
    cairo_fill(cr);
    // End ticks.
    for (const double x : {7.0, c.width - 7.0}) {
        cairo_move_to(cr, snap(c, x, 1), 24.0);
        cairo_line_to(cr, snap(c, x, 1), 26.5);
    }
    stroke_pixels(c, 1, grey8(90));
}

// A round knob, lit from above.
void draw_slider_handle(const canvas& c)
{
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0;
    const double cy = c.height / 2.0;
    cairo_arc(cr, cx, cy + 0.6, 5.8, 0.0, 2.0 * pi);
    set_colour(cr, grey8(0, 0.45));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 5.5, 0.0, 2.0 * pi);
    set_vertical_gradient(cr, cy - 5.5, cy + 5.5, grey8(219), grey8(143));
    cairo_fill_preserve(cr);
    stroke_pixels(c, 1, grey8(24));
    cairo_arc(cr, cx, cy, 1.2, 0.0, 2.0 * pi);
    set_colour(cr, grey8(60));
    cairo_fill(cr);
}

} // namespace hv1::editor_art
