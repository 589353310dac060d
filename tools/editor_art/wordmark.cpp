#include "editor_art/wordmark.h"

#include <cmath>
#include <numbers>

namespace hv1::editor_art {

namespace {

constexpr double pi = std::numbers::pi;

// The letters are drawn as strokes in a box `w` wide and `h` high whose
// top left corner is the origin; each routine returns its advance.
constexpr double h = 9.0;
constexpr double w = 7.0;

double letter_v(cairo_t* cr)
{
    cairo_move_to(cr, 0.0, 0.0);
    cairo_line_to(cr, w / 2.0, h);
    cairo_line_to(cr, w, 0.0);
    return w;
}

double letter_e(cairo_t* cr)
{
    cairo_move_to(cr, w - 0.8, 0.0);
    cairo_line_to(cr, 0.0, 0.0);
    cairo_line_to(cr, 0.0, h);
    cairo_line_to(cr, w - 0.8, h);
    cairo_move_to(cr, 0.0, h / 2.0);
    cairo_line_to(cr, w - 1.8, h / 2.0);
    return w - 0.8;
}

double letter_l(cairo_t* cr)
{
    cairo_move_to(cr, 0.0, 0.0);
    cairo_line_to(cr, 0.0, h);
    cairo_line_to(cr, w - 1.2, h);
    return w - 1.2;
}

double letter_m(cairo_t* cr)
{
    const double mw = w + 1.5;
    cairo_move_to(cr, 0.0, h);
    cairo_line_to(cr, 0.0, 0.0);
    cairo_line_to(cr, mw / 2.0, h * 0.62);
    cairo_line_to(cr, mw, 0.0);
    cairo_line_to(cr, mw, h);
    return mw;
}

double letter_o(cairo_t* cr)
{
    const double ow = w + 1.5;
    cairo_save(cr);
    cairo_translate(cr, ow / 2.0, h / 2.0);
    cairo_scale(cr, ow / 2.0, h / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * pi);
    cairo_restore(cr);
    return ow;
}

double letter_r(cairo_t* cr)
{
    const double bowl = h * 0.27;
    cairo_move_to(cr, 0.0, h);
    cairo_line_to(cr, 0.0, 0.0);
    cairo_line_to(cr, w - 1.0 - bowl, 0.0);
    cairo_arc(cr, w - 1.0 - bowl, bowl, bowl, -pi / 2.0, pi / 2.0);
    cairo_line_to(cr, 0.0, 2.0 * bowl);
    cairo_move_to(cr, w - 3.2, 2.0 * bowl);
    cairo_line_to(cr, w - 0.6, h);
    return w - 0.6;
}

double letter_a(cairo_t* cr)
{
    cairo_move_to(cr, 0.0, h);
    cairo_line_to(cr, w / 2.0, 0.0);
    cairo_line_to(cr, w, h);
    cairo_move_to(cr, w * 0.2, h * 0.66);
    cairo_line_to(cr, w * 0.8, h * 0.66);
    return w;
}

} // namespace

// A small hue ring as the mark, then the name in spaced capitals, light
// grey on a clear background.
void draw_logo_small(const canvas& c)
{
    cairo_t* cr = c.cr;
    const double cy = c.height / 2.0;
    constexpr int steps = 36;
    for (int k = 0; k < steps; ++k) {
        const double a0 = 2.0 * pi * k / steps - pi / 2.0;
        cairo_arc(cr, 6.5, cy, 4.6, a0, a0 + 2.0 * pi / steps + 0.02);
        const rgba hue = hsl(360.0 * k / steps, 0.7, 0.55);
        cairo_set_line_width(cr, 2.2);
        set_colour(cr, hue);
        cairo_stroke(cr);
    }

    cairo_save(cr);
    cairo_translate(cr, 17.0, cy - h / 2.0);
    double x = 0.0;
    for (double (*letter)(cairo_t*) : {letter_v, letter_e, letter_l, letter_m, letter_o, letter_r, letter_a}) {
        cairo_save(cr);
        cairo_translate(cr, x, 0.0);
        x += letter(cr) + 3.2;
        cairo_restore(cr);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.4);
    // Sharp joins would spike past the baseline and cap height at the
    // points of V, M and A.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, grey8(206));
    cairo_stroke(cr);
}

} // namespace hv1::editor_art
