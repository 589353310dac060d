#include "editor_art/icons.h"

#include <cmath>
#include <numbers>

namespace hv1::editor_art {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double cell = 16.0; // points

// Colours of one sheet, by row (off, on) and column (rest, hovered).
struct sheet_colours {
    rgba cells[2][2];
};

const sheet_colours plain = {{{grey8(172), grey8(232)}, {grey8(226), grey8(255)}}};
const sheet_colours disabled = {{{grey8(84), grey8(84)}, {grey8(84), grey8(84)}}};
// Bypass: row 1 is the effect running (lit), row 0 the effect bypassed.
const sheet_colours power = {{{grey8(104), grey8(150)}, {rgb8(244, 166, 54), rgb8(255, 196, 104)}}};

// A glyph drawn into the 16-point cell at the origin.
using glyph = void (*)(const canvas&, const rgba&);

// The stroke of most glyphs: 1.5 points at scale 2 (3 pixels), 2 pixels at
// scale 1.
int stroke_px(const canvas& c) noexcept
{
    return c.scale == 1 ? 2 : 3;
}

void sheet(const canvas& c, glyph draw, const sheet_colours& colours)
{
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            cairo_save(c.cr);
            cairo_translate(c.cr, column * cell, row * cell);
            cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
            draw(c, colours.cells[row][column]);
            cairo_restore(c.cr);
        }
    }
}

// A filled triangular arrow head with its tip at (x, y), pointing along the
// angle a (radians, y down), `length` long and `width` wide at its base.
void arrow_head(cairo_t* cr, double x, double y, double a, double length, double width)
{
    const double bx = x - length * std::cos(a);
    const double by = y - length * std::sin(a);
    const double nx = -std::sin(a) * width / 2.0;
    const double ny = std::cos(a) * width / 2.0;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, bx + nx, by + ny);
    cairo_line_to(cr, bx - nx, by - ny);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void help_glyph(const canvas& c, const rgba& colour)
{
    cairo_t* cr = c.cr;
    cairo_arc(cr, 8.0, 8.0, 6.25, 0.0, 2.0 * pi);
    stroke_pixels(c, 2, colour);
    // The question mark: a hook over a short stem, and the dot.
    cairo_arc(cr, 8.0, 6.4, 2.1, pi * 1.05, pi * 2.3);
    cairo_line_to(cr, 8.0, 9.0);
    cairo_line_to(cr, 8.0, 9.6);
    stroke_pixels(c, 3, colour);
    set_colour(cr, colour);
    cairo_arc(cr, 8.0, 11.9, 1.0, 0.0, 2.0 * pi);
    cairo_fill(cr);
}

void save_glyph(const canvas& c, const rgba& colour)
{
    cairo_t* cr = c.cr;
    const int w = stroke_px(c);
    const double l = snap(c, 3.0, w);
    const double t = snap(c, 3.0, w);
    const double r = snap(c, 13.0, w);
    const double b = snap(c, 13.0, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_move_to(cr, l, t);
    cairo_line_to(cr, r - 2.5, t);
    cairo_line_to(cr, r, t + 2.5);
    cairo_line_to(cr, r, b);
    cairo_line_to(cr, l, b);
    cairo_close_path(cr);
    stroke_pixels(c, w, colour);
    // The shutter at the top, filled, and the label at the bottom, open.
    set_colour(cr, colour);
    cairo_rectangle(cr, 5.5, t, 4.5, 3.5 - (t - 3.0));
    cairo_fill(cr);
    const double label_top = snap(c, 9.0, 2);
    cairo_move_to(cr, snap(c, 5.5, 2), b);
    cairo_line_to(cr, snap(c, 5.5, 2), label_top);
    cairo_line_to(cr, snap(c, 10.5, 2), label_top);
    cairo_line_to(cr, snap(c, 10.5, 2), b);
    stroke_pixels(c, 2, colour);
}

void delete_glyph(const canvas& c, const rgba& colour)
{
    cairo_t* cr = c.cr;
    const int w = stroke_px(c);
    const double lid = snap(c, 4.5, w);
    cairo_move_to(cr, 2.5, lid);
    cairo_line_to(cr, 13.5, lid);
    cairo_move_to(cr, 6.25, lid);
    cairo_line_to(cr, 6.25, 2.75);
    cairo_line_to(cr, 9.75, 2.75);
    cairo_line_to(cr, 9.75, lid);
    cairo_move_to(cr, 4.0, lid);
    cairo_line_to(cr, 4.8, 13.5);
    cairo_line_to(cr, 11.2, 13.5);
    cairo_line_to(cr, 12.0, lid);
    stroke_pixels(c, w, colour);
    cairo_move_to(cr, 7.0, 7.0);
    cairo_line_to(cr, 7.0, 11.5);
    cairo_move_to(cr, 9.0, 7.0);
    cairo_line_to(cr, 9.0, 11.5);
    stroke_pixels(c, 2, colour);
}

// The letters "LUT", as heavy as the other glyphs' strokes.
void lut_glyph(const canvas& c, const rgba& colour)
{
    cairo_t* cr = c.cr;
    const int w = stroke_px(c);
    const double top = 4.5;
    const double bottom = snap(c, 11.5, w);
    const auto x = [&](double v) { return snap(c, v, w); };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_move_to(cr, x(1.5), top);
    cairo_line_to(cr, x(1.5), bottom);
    cairo_line_to(cr, 4.5, bottom);
    const double u_left = x(6.25);
    const double u_right = x(9.75);
    const double bowl = (u_right - u_left) / 2.0;
    cairo_move_to(cr, u_left, top);
    cairo_line_to(cr, u_left, bottom - bowl);
    cairo_arc_negative(cr, u_left + bowl, bottom - bowl, bowl, pi, 0.0);
    cairo_line_to(cr, u_right, top);
    cairo_move_to(cr, 11.25, x(top + 0.75));
    cairo_line_to(cr, 15.5, x(top + 0.75));
    cairo_move_to(cr, x(13.4), top);
    cairo_line_to(cr, x(13.4), bottom + 0.75);
    stroke_pixels(c, w, colour);
}

void close_glyph(const canvas& c, const rgba& colour)
{
    cairo_t* cr = c.cr;
    cairo_move_to(cr, 4.0, 4.0);
    cairo_line_to(cr, 12.0, 12.0);
    cairo_move_to(cr, 12.0, 4.0);
    cairo_line_to(cr, 4.0, 12.0);
    stroke_pixels(c, stroke_px(c), colour);
}

// A circular arrow turning anticlockwise, the head at the top left.
void reset_glyph(const canvas& c, const rgba& colour)
{
    cairo_t* cr = c.cr;
    constexpr double r = 5.0;
    constexpr double start = -0.3 * pi; // upper right
    constexpr double end = -0.85 * pi;  // upper left, going the long way round
    cairo_arc(cr, 8.0, 8.5, r, start, end + 2.0 * pi);
    stroke_pixels(c, stroke_px(c), colour);
    // At the end of a clockwise arc the path heads along angle + 90 degrees.
    const double ex = 8.0 + r * std::cos(end);
    const double ey = 8.5 + r * std::sin(end);
    set_colour(cr, colour);
    arrow_head(cr, ex + 2.4 * std::cos(end + pi / 2.0), ey + 2.4 * std::sin(end + pi / 2.0), end + pi / 2.0, 4.4, 5.6);
}

// The power symbol.
void bypass_glyph(const canvas& c, const rgba& colour)
{
    cairo_t* cr = c.cr;
    cairo_arc(cr, 8.0, 8.75, 5.25, -pi / 2.0 + 0.65, 1.5 * pi - 0.65);
    const double x = snap(c, 8.0, stroke_px(c));
    cairo_move_to(cr, x, 2.5);
    cairo_line_to(cr, x, 8.0);
    stroke_pixels(c, stroke_px(c), colour);
}

// A bent arrow pointing left (undo); `mirror` turns it to point right.
void step_glyph(const canvas& c, const rgba& colour, bool mirror)
{
    cairo_t* cr = c.cr;
    cairo_save(cr);
    if (mirror) {
        cairo_translate(cr, cell, 0.0);
        cairo_scale(cr, -1.0, 1.0);
    }
    const int w = stroke_px(c);
    const double upper = snap(c, 6.0, w);
    const double lower = snap(c, 13.0, w);
    const double turn = (lower - upper) / 2.0;
    cairo_move_to(cr, 5.0, upper);
    cairo_line_to(cr, 13.0 - turn, upper);
    cairo_arc(cr, 13.0 - turn, upper + turn, turn, -pi / 2.0, pi / 2.0);
    cairo_line_to(cr, 7.0, lower);
    stroke_pixels(c, w, colour);
    set_colour(cr, colour);
    cairo_move_to(cr, 1.5, upper);
    cairo_line_to(cr, 6.0, upper - 4.0);
    cairo_line_to(cr, 6.0, upper + 4.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void step_back_glyph(const canvas& c, const rgba& colour)
{
    step_glyph(c, colour, false);
}

void step_forward_glyph(const canvas& c, const rgba& colour)
{
    step_glyph(c, colour, true);
}

} // namespace

void draw_help_icon(const canvas& c)
{
    sheet(c, help_glyph, plain);
}

void draw_save_icon(const canvas& c)
{
    sheet(c, save_glyph, plain);
}

void draw_delete_icon(const canvas& c)
{
    sheet(c, delete_glyph, plain);
}

void draw_delete_disabled_icon(const canvas& c)
{
    sheet(c, delete_glyph, disabled);
}

void draw_lut_export_icon(const canvas& c)
{
    sheet(c, lut_glyph, plain);
}

void draw_close_icon(const canvas& c)
{
    sheet(c, close_glyph, plain);
}

void draw_reset_icon(const canvas& c)
{
    sheet(c, reset_glyph, plain);
}

void draw_bypass_icon(const canvas& c)
{
    sheet(c, bypass_glyph, power);
}

void draw_step_back_icon(const canvas& c)
{
    sheet(c, step_back_glyph, plain);
}

void draw_step_forward_icon(const canvas& c)
{
    sheet(c, step_forward_glyph, plain);
}

} // namespace hv1::editor_art
