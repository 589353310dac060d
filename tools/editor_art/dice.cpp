#include "editor_art/dice.h"

#include <array>
#include <numbers>
#include <utility>

namespace hv1::editor_art {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double cell = 40.0; // points

// Pip positions on a face of side 1, centred on the origin.
constexpr std::array<std::pair<double, double>, 5> five_pips = {
    {{-0.27, -0.27}, {0.27, -0.27}, {0.0, 0.0}, {-0.27, 0.27}, {0.27, 0.27}}};
constexpr std::array<std::pair<double, double>, 3> three_pips = {{{-0.27, -0.27}, {0.0, 0.0}, {0.27, 0.27}}};

// One die face of side `size` centred at (x, y), turned by `turn` radians:
// a soft shadow, a lit face with a dark edge, and its pips.
template <std::size_t N>
void die(const canvas& c, double x, double y, double size, double turn, double light,
         const std::array<std::pair<double, double>, N>& pips)
{
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    const double h = size / 2.0;
    rounded_rect(cr, -h + 0.8, -h + 1.4, size, size, size * 0.2);
    set_colour(cr, grey8(0, 0.45));
    cairo_fill(cr);
    rounded_rect(cr, -h, -h, size, size, size * 0.2);
    set_vertical_gradient(cr, -h, h, mix(grey8(206), grey8(255), light), mix(grey8(150), grey8(214), light));
    cairo_fill_preserve(cr);
    stroke_pixels(c, 2, grey8(28));
    set_colour(cr, grey8(34));
    for (const auto& [px, py] : pips) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, px * size, py * size, size * 0.085, 0.0, 2.0 * pi);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void dice_pair(const canvas& c, double light)
{
    die(c, 14.0, 14.5, 18.0, 0.32, light * 0.7, three_pips);
    die(c, 24.0, 24.0, 23.0, -0.2, light, five_pips);
}

} // namespace

void draw_dice_icon(const canvas& c)
{
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            cairo_save(c.cr);
            cairo_translate(c.cr, column * cell, row * cell);
            dice_pair(c, column == 0 ? 0.0 : 1.0);
            cairo_restore(c.cr);
        }
    }
}

} // namespace hv1::editor_art
