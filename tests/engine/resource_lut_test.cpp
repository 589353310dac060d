/*
 * Checks the shipped resource lattices and the loader that reads them. One group loads the
 * lattices once through velmora_luts and measures them: range and smoothness for all of them, then
 * hue, chroma and lightness moves for sky, greenery and zone saturation, read back through
 * rgb_to_hsl, and strictly rising grey curves for film contrast. Another group builds .bin bytes
 * in memory with bin_file and passes them to parse_bin_lut, checking that malformed files are
 * refused, how points are ordered and how non-finite values are handled. The last tests load
 * bundles from a temporary folder through cutils_linux to see which files load and which fall back
 * to the identity.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/hsl_model.h"
#include "engine/lattice.h"
#include "engine/resource_luts.h"
#include "engine_fixtures.h"
#include "shared/linux/cutils_linux.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

using test::pixel;

// The lattices of the test bundle, loaded once as a plug-in loads them.
const velmora_luts& shipped()
{
    // A function-local static, loaded once on first use and shared by every test that samples the
    // shipped lattices.
    static const velmora_luts luts;
    return luts;
}

argb_float identity_at(std::size_t index)
{
    // Splits a flat index on the 17-point grid with blue fastest, 289 = 17 × 17 per red step and
    // 17 per green step: index 633 gives r 2, g 3, b 4, that is (0.125, 0.1875, 0.25).
    const int r = static_cast<int>(index / 289);
    const int g = static_cast<int>(index / 17 % 17);
    const int b = static_cast<int>(index % 17);
    return pixel(static_cast<float>(r) / 16, static_cast<float>(g) / 16, static_cast<float>(b) / 16);
}

float largest_lane_difference(const argb_float& x, const argb_float& y)
{
    // Largest absolute difference over red, green and blue; alpha is ignored.
    return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

// Hue in degrees, chroma and lightness in percent, as the look model reads a
// colour.
struct reading {
    double hue;
    double chroma;
    double lightness;
};

reading read(const argb_float& c)
{
    // Channels go in on a 0 to 255 scale; the hue, divided by 1000 here, comes back in thousandths
    // of a degree.
    const hsl_reading h = rgb_to_hsl(double(c.r) * 255, double(c.g) * 255, double(c.b) * 255);
    return {h.hue / 1000, h.chroma, h.lightness};
}

// Signed turn from a to b in degrees, -180..180.
double hue_turn(double a, double b)
{
    // std::fmod keeps the sign of b - a, so d lies in -360..360 and is folded once into -180..180:
    // a = 350, b = 10 gives -340, then +360 = 20.
    double d = std::fmod(b - a, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

// A colour of the given hue (degrees), chroma and lightness (percent).
argb_float hsl_colour(double hue, double chroma, double lightness)
{
    // hsl_to_rgb takes integer thousandths, truncated toward zero, with lightness before chroma in
    // its argument order.
    const rgb_fraction f = hsl_to_rgb(static_cast<std::int64_t>(hue * 1000), static_cast<std::int64_t>(lightness * 1000),
                                      static_cast<std::int64_t>(chroma * 1000));
    return pixel(f.r, f.g, f.b);
}

// --- every lattice ----------------------------------------------------------

TEST(resource_luts, every_shipped_lattice_is_a_smooth_look_within_0_to_1)
{
    for (std::size_t i = 0; i < resource_lut_names.size(); ++i) {
        SCOPED_TRACE(resource_lut_names[i]);
        const lattice& lut = shipped().by_index(i);
        // A lattice of another size fails here, before the per-point loops index it.
        ASSERT_EQ(lut.size(), lattice_size);
        float largest_move = 0;
        float largest_jump = 0;
        for (std::size_t p = 0; p < lattice_size; ++p) {
            const argb_float& e = lut[p];
            // Alpha must be exactly 1, and each channel must lie in 0..1; a NaN fails because both
            // comparisons are false.
            ASSERT_EQ(e.a, 1.0f) << "point " << p;
            for (float v : {e.r, e.g, e.b})
                ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << "point " << p << " holds " << v;
            const argb_float move = e - identity_at(p);
            largest_move = std::max(largest_move, largest_lane_difference(e, identity_at(p)));
            // Neighbours along red, green and blue move alike.
            for (std::size_t step : {std::size_t{289}, std::size_t{17}, std::size_t{1}}) {
                // Skips a step that would leave the grid: from the last red slice p + 289 passes
                // the end of the cube, and from the last green or blue position the step would
                // wrap into the next row or slice.
                const bool at_edge = (step == 289 && p / 289 == 16) || (step == 17 && p / 17 % 17 == 16) ||
                                     (step == 1 && p % 17 == 16);
                if (at_edge)
                    continue;
                const argb_float next_move = lut[p + step] - identity_at(p + step);
                largest_jump = std::max(largest_jump, largest_lane_difference(move, next_move));
            }
        }
        // If no channel moves by 0.05 anywhere, the lattice is taken as the identity, which is
        // what a missing file loads as.
        EXPECT_GE(largest_move, 0.05f) << "not a look, or the file was not found";
        // Neighbouring points may differ in how far they move by at most 0.2 in any channel.
        EXPECT_LE(largest_jump, 0.2f);
    }
}

// --- sky and greenery --------------------------------------------------------

const std::array<argb_float, 4> sky_blues = {
    pixel(0.45f, 0.65f, 0.90f), pixel(0.35f, 0.55f, 0.85f), pixel(0.55f, 0.75f, 0.95f), pixel(0.25f, 0.45f, 0.75f)};

const std::array<argb_float, 4> greens = {
    pixel(0.35f, 0.60f, 0.25f), pixel(0.25f, 0.45f, 0.15f), pixel(0.45f, 0.70f, 0.30f), pixel(0.20f, 0.42f, 0.22f)};

// Greys (on and between grid points) and skin tones of light to dark skin.
const std::array<argb_float, 11> neutrals_and_skin = {
    pixel(0, 0, 0),          pixel(0.3f, 0.3f, 0.3f),    pixel(0.53f, 0.53f, 0.53f), pixel(0.81f, 0.81f, 0.81f),
    pixel(1, 1, 1),          pixel(0.95f, 0.78f, 0.66f), pixel(0.87f, 0.65f, 0.52f), pixel(0.75f, 0.52f, 0.40f),
    pixel(0.55f, 0.36f, 0.26f), pixel(0.36f, 0.22f, 0.15f), pixel(0.98f, 0.86f, 0.78f)};

// One selective lattice, reached through a member pointer into velmora_luts, with the least hue
// turn, chroma change and lightness change it has to cause, signed as expect_change reads them.
struct selective_case {
    const char* name;
    lattice velmora_luts::*lut;
    double min_hue_turn;  // towards higher hues; negative: at least this much lower
    double min_chroma_change;
    double min_lightness_change;
};

// wanted > 0 asks for a change of at least wanted, wanted < 0 for at least
// that much the other way, 0 for nothing.
void expect_change(double change, double wanted, const char* what)
{
    // A wanted of 0 checks nothing, so that quantity is left free.
    if (wanted > 0) {
        EXPECT_GE(change, wanted) << what;
    } else if (wanted < 0) {
        EXPECT_LE(change, wanted) << what;
    }
}

void expect_selective_look(const selective_case& c, const std::array<argb_float, 4>& targets)
{
    const lattice& lut = shipped().*c.lut;
    for (const argb_float& colour : targets) {
        SCOPED_TRACE(::testing::Message() << "colour " << colour.r << ", " << colour.g << ", " << colour.b);
        const reading before = read(colour);
        const reading after = read(sample_lattice(lut, colour));
        // Hue is compared as a signed turn, so crossing 0/360 counts as a small move, not a jump
        // of nearly 360.
        expect_change(hue_turn(before.hue, after.hue), c.min_hue_turn, "hue");
        expect_change(after.chroma - before.chroma, c.min_chroma_change, "chroma");
        expect_change(after.lightness - before.lightness, c.min_lightness_change, "lightness");
    }
}

void expect_left_alone(const lattice& lut, const argb_float& colour, float tolerance)
{
    SCOPED_TRACE(::testing::Message() << "colour " << colour.r << ", " << colour.g << ", " << colour.b);
    // Every channel of the mapped colour must stay within tolerance of the original.
    EXPECT_LE(largest_lane_difference(sample_lattice(lut, colour), colour), tolerance);
}

TEST(resource_luts, sky_lattices_move_sky_blues_their_way_and_leave_greys_skin_and_greens)
{
    // Hue in degrees; chroma and lightness in percent. 0 means "any".
    const selective_case cases[] = {
        {"sky_100: deeper blue", &velmora_luts::sky_100, 0, +8, -4},
        {"sky_minus100: paler", &velmora_luts::sky_minus100, 0, -12, +4},
        {"sky_dark_turquoise", &velmora_luts::sky_dark_turquoise, -12, 0, -4},
        {"sky_bright_purple", &velmora_luts::sky_bright_purple, +15, 0, +2},
    };
    // Each sky lattice has to move every sky blue as its case requires, while greys, skin tones
    // and greens stay within 0.01 per channel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_selective_look(c, sky_blues);
        for (const argb_float& colour : neutrals_and_skin)
            expect_left_alone(shipped().*c.lut, colour, 0.01f);
        for (const argb_float& colour : greens)
            expect_left_alone(shipped().*c.lut, colour, 0.01f);
    }
}

TEST(resource_luts, greenery_lattices_move_greens_their_way_and_leave_greys_skin_and_sky)
{
    const selective_case cases[] = {
        {"greenery_yellow", &velmora_luts::greenery_yellow, -10, 0, 0},
        {"greenery_bright", &velmora_luts::greenery_bright, 0, 0, +5},
        {"greenery_irish: rich emerald", &velmora_luts::greenery_irish, +5, +3, 0},
        {"greenery_olive", &velmora_luts::greenery_olive, -5, -5, -3},
    };
    // The greenery counterpart: greens must move, while greys, skin tones and sky blues stay
    // within 0.01.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_selective_look(c, greens);
        for (const argb_float& colour : neutrals_and_skin)
            expect_left_alone(shipped().*c.lut, colour, 0.01f);
        for (const argb_float& colour : sky_blues)
            expect_left_alone(shipped().*c.lut, colour, 0.01f);
    }
}

// --- zone saturation ---------------------------------------------------------

TEST(resource_luts, saturation_lattices_change_chroma_mostly_in_their_own_zone_and_keep_greys_grey)
{
    // A chroma each zone centre (zone_base_lightness) can carry.
    constexpr std::array<double, 3> zone_chroma = {20, 30, 20};
    // zone indexes zone_base_lightness and zone_chroma; more tells whether the lattice must raise
    // or lower chroma in that zone.
    struct saturation_case {
        const char* name;
        lattice velmora_luts::*lut;
        std::size_t zone;
        bool more;
    };
    const saturation_case cases[] = {
        {"saturation100_schatten", &velmora_luts::saturation100_schatten, 0, true},
        {"saturation_minus100_schatten", &velmora_luts::saturation_minus100_schatten, 0, false},
        {"saturation100_mitten", &velmora_luts::saturation100_mitten, 1, true},
        {"saturation_minus100_mitten", &velmora_luts::saturation_minus100_mitten, 1, false},
        {"saturation100_lichter", &velmora_luts::saturation100_lichter, 2, true},
        {"saturation_minus100_lichter", &velmora_luts::saturation_minus100_lichter, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lattice& lut = shipped().*c.lut;
        for (double hue : {0.0, 30.0, 120.0, 210.0, 300.0}) {
            SCOPED_TRACE(::testing::Message() << "hue " << hue);
            std::array<double, 3> change{};
            for (std::size_t z = 0; z < 3; ++z) {
                // A colour at each zone's base lightness, with a chroma that zone can carry, at
                // five hues around the circle.
                const argb_float colour = hsl_colour(hue, zone_chroma[z], zone_base_lightness[z]);
                const reading before = read(colour);
                const reading after = read(sample_lattice(lut, colour));
                change[z] = after.chroma - before.chroma;
                if (after.chroma >= 5.0) { // below that the hue is noise
                    EXPECT_NEAR(hue_turn(before.hue, after.hue), 0.0, 3.0) << "zone " << z;
                }
                // Lightness has to stay within 1.5 percent in every zone, whatever the chroma
                // does.
                EXPECT_NEAR(after.lightness, before.lightness, 1.5) << "zone " << z;
                // A lattice that lowers saturation has to bring its own zone's centre down to 2
                // percent chroma or less.
                if (z == c.zone && !c.more) {
                    EXPECT_LE(after.chroma, 2.0) << "the zone's centre turns grey";
                }
            }
            const double own = change[c.zone];
            // Raising must add at least 6 percent chroma in the lattice's own zone; lowering must
            // remove at least 15.
            if (c.more)
                EXPECT_GE(own, 6.0);
            else
                EXPECT_LE(own, -15.0);
            // Other zones may change by at most a quarter of the own zone's change: with own =
            // -20, each other zone stays within ±5.
            for (std::size_t z = 0; z < 3; ++z) {
                if (z != c.zone) {
                    EXPECT_LE(std::abs(change[z]), std::abs(own) * 0.25) << "zone " << z;
                }
            }
        }
        // Greys across the range, on and off grid points, must come out neutral at the same
        // lightness: grey 0.53 must read 53 percent within 0.5.
        for (float grey : {0.0f, 0.1f, 0.23f, 0.37f, 0.5f, 0.53f, 0.64f, 0.78f, 0.9f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << "grey " << grey);
            const reading after = read(sample_lattice(lut, pixel(grey, grey, grey)));
            EXPECT_LE(after.chroma, 0.5);
            EXPECT_NEAR(after.lightness, grey * 100.0, 0.5);
        }
    }
}

// --- film contrast -----------------------------------------------------------

TEST(resource_luts, film_contrast_lattices_are_monotonic_curves_that_do_what_their_name_says)
{
    // Figures for one film lattice; a quiet range with quiet_from above quiet_to, such as 1 and 0,
    // matches no grey and so checks nothing.
    struct film_case {
        const char* name;
        lattice velmora_luts::*lut;
        float black_min, black_max; // where black goes
        float white_min, white_max; // where white goes
        float slope_at;             // the slope over one grid step either side of this grey
        float slope_min, slope_max;
        float quiet_from, quiet_to; // greys that stay within 0.015
    };
    const film_case cases[] = {
        {"filmkontrast_100: S-curve", &velmora_luts::filmkontrast_100, 0, 0, 1, 1, 0.5f, 1.4f, 3, 1, 0},
        {"filmkontrast_minus100: flatter, lifted black, lowered white", &velmora_luts::filmkontrast_minus100,
         0.03f, 0.1f, 0.9f, 0.97f, 0.5f, 0, 0.8f, 1, 0},
        {"film_contrast_highlights_north", &velmora_luts::film_contrast_highlights_north, 0, 0, 1, 1, 0.75f, 1.4f, 3,
         0, 0.3f},
        {"film_contrast_shadows_south", &velmora_luts::film_contrast_shadows_south, 0, 0, 1, 1, 0.25f, 1.4f, 3, 0.7f,
         1},
    };
    // Passes a grey through the lattice, requires it to stay exactly grey and returns its level.
    const auto grey_through = [](const lattice& lut, float x) {
        const argb_float out = sample_lattice(lut, pixel(x, x, x));
        EXPECT_EQ(out.r, out.g) << "grey " << x;
        EXPECT_EQ(out.g, out.b) << "grey " << x;
        return out.g;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lattice& lut = shipped().*c.lut;
        float previous = -1;
        // 129 greys from 0 to 1 in steps of 1/128; the output must rise strictly, and starting
        // previous at -1 lets the first grey pass.
        for (int k = 0; k <= 128; ++k) {
            const float x = static_cast<float>(k) / 128;
            const float y = grey_through(lut, x);
            EXPECT_GT(y, previous) << "grey " << x;
            previous = y;
            if (x >= c.quiet_from && x <= c.quiet_to) {
                EXPECT_NEAR(y, x, 0.015f) << "grey " << x;
            }
        }
        const float black = grey_through(lut, 0);
        const float white = grey_through(lut, 1);
        EXPECT_TRUE(black >= c.black_min && black <= c.black_max) << black;
        EXPECT_TRUE(white >= c.white_min && white <= c.white_max) << white;
        // A central difference over one grid step each side: at 0.5 it reads the greys 0.4375 and
        // 0.5625 and divides by 0.125, where the identity would give 1.
        const float step = 1.0f / 16;
        const float slope = (grey_through(lut, c.slope_at + step) - grey_through(lut, c.slope_at - step)) / (2 * step);
        EXPECT_TRUE(slope >= c.slope_min && slope <= c.slope_max) << "slope " << slope;
    }
}

// --- the loader ----------------------------------------------------------------

// A ".bin" file of the given points (4913 of them for a valid file).
std::vector<std::uint8_t> bin_file(const std::vector<std::array<float, 3>>& points, std::uint16_t edge = 17)
{
    // Two header bytes hold the edge, low byte first, then each float's bits low byte first; 4913
    // points give 2 + 4913 × 12 = 58,958 bytes.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(edge & 0xff), static_cast<std::uint8_t>(edge >> 8)};
    for (const auto& point : points)
        for (float v : point) {
            const auto bits = std::bit_cast<std::uint32_t>(v);
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    return bytes;
}

// Every point k holds (k, k + 0.25, k + 0.5) / 8192: distinct and in 0..1.
std::vector<std::array<float, 3>> numbered_points()
{
    // The largest point, k = 4912, gives 4912.5 / 8192 ≈ 0.6, so every value stays in 0..1 and
    // each point can be told apart after loading.
    std::vector<std::array<float, 3>> points(lattice_size);
    for (std::size_t k = 0; k < lattice_size; ++k) {
        const float base = static_cast<float>(k);
        points[k] = {base / 8192, (base + 0.25f) / 8192, (base + 0.5f) / 8192};
    }
    return points;
}

bool is_identity(const lattice& lut)
{
    // Compared bit by bit, so a lattice counts as the identity only if it equals identity_lattice
    // exactly.
    const lattice identity = identity_lattice();
    return lut.size() == identity.size() &&
           std::equal(lut.begin(), lut.end(), identity.begin(), [](const argb_float& x, const argb_float& y) {
               return test::same_bits(x, y);
           });
}

TEST(resource_luts, parse_bin_lut_refuses_anything_but_a_complete_17_edge_file)
{
    // A complete file of distinct points, which must not load as the identity.
    const std::vector<std::uint8_t> valid = bin_file(numbered_points());
    ASSERT_EQ(valid.size(), bin_lut_file_size);
    std::vector<std::uint8_t> short_by_one(valid.begin(), valid.end() - 1);
    std::vector<std::uint8_t> long_by_one = valid;
    long_by_one.push_back(0);
    struct refusal {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // 17 + 256 keeps 17 in the low byte but sets the high byte to 1, and 17 << 8 puts 17 in the
    // high byte only; every one of these must give the identity lattice.
    const refusal cases[] = {
        {"58,957 bytes", short_by_one},
        {"58,959 bytes", long_by_one},
        {"edge 16", bin_file(numbered_points(), 16)},
        {"edge 18", bin_file(numbered_points(), 18)},
        {"edge 17 + 256 (second byte not 0)", bin_file(numbered_points(), 17 + 256)},
        {"edge 17 big-endian", bin_file(numbered_points(), 17 << 8)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(is_identity(parse_bin_lut(c.bytes)));
    }
    // The valid file, by contrast, loads as something other than the identity.
    EXPECT_FALSE(is_identity(parse_bin_lut(valid)));
}

TEST(resource_luts, parse_bin_lut_places_points_blue_fastest_with_alpha_1)
{
    std::vector<std::array<float, 3>> points = numbered_points();
    // Point 0 gets values of its own, checked bit for bit at lut[0] below.
    points[0] = {0.1f, 0.2f, 0.3f};
    const lattice lut = parse_bin_lut(bin_file(points));
    ASSERT_EQ(lut.size(), lattice_size);
    EXPECT_TRUE(test::same_bits(lut[0], pixel(0.1f, 0.2f, 0.3f)));
    struct placement {
        std::size_t file_point;
        int r, g, b;
    };
    // File point n lands at r = n / 289, g = n / 17 % 17, b = n % 17: point 17 is (0, 1, 0), and 2
    // × 289 + 3 × 17 + 4 = 633 is (2, 3, 4).
    const placement cases[] = {
        {1, 0, 0, 1}, {16, 0, 0, 16}, {17, 0, 1, 0}, {289, 1, 0, 0}, {4912, 16, 16, 16}, {2 * 289 + 3 * 17 + 4, 2, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file_point);
        const auto& p = points[c.file_point];
        EXPECT_TRUE(test::same_bits(lut[lattice_index(c.r, c.g, c.b)], pixel(p[0], p[1], p[2])));
    }
    for (const argb_float& e : lut)
        ASSERT_EQ(e.a, 1.0f);
}

TEST(resource_luts, parse_bin_lut_keeps_values_outside_0_to_1_and_replaces_only_non_finite_channels)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<std::array<float, 3>> points = numbered_points();
    struct value_case {
        int r, g, b;
        std::array<float, 3> stored;
        std::array<float, 3> loaded; // -1 stands for the identity's value of that channel
    };
    // Finite values outside 0..1, -0, the largest float and the smallest denormal must load
    // unchanged, while NaN of either sign and infinities are replaced channel by channel, so (3,
    // 5, 7) keeps 0.25 and 0.75 and gets 3/16 in red.
    const value_case cases[] = {
        {0, 0, 1, {-0.5f, 1.5f, 7.0f}, {-0.5f, 1.5f, 7.0f}},
        {3, 5, 7, {nan, 0.25f, 0.75f}, {-1, 0.25f, 0.75f}},
        {8, 8, 8, {0.25f, inf, -inf}, {0.25f, -1, -1}},
        {16, 16, 16, {-nan, -nan, -nan}, {-1, -1, -1}},
        {16, 0, 9, {-0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()},
         {-0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}},
    };
    for (const auto& c : cases)
        points[lattice_index(c.r, c.g, c.b)] = c.stored;
    const lattice lut = parse_bin_lut(bin_file(points));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "point " << c.r << ", " << c.g << ", " << c.b);
        const argb_float& e = lut[lattice_index(c.r, c.g, c.b)];
        const std::array<float, 3> identity = {static_cast<float>(c.r) / 16, static_cast<float>(c.g) / 16,
                                               static_cast<float>(c.b) / 16};
        const std::array<float, 3> got = {e.r, e.g, e.b};
        for (std::size_t k = 0; k < 3; ++k) {
            // A loaded value of -1 means the identity's value for that channel, which is the grid
            // coordinate over 16.
            const float want = c.loaded[k] == -1 ? identity[k] : c.loaded[k];
            // Comparing bit patterns tells -0.0 from 0.0 and checks the denormal exactly.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got[k]), std::bit_cast<std::uint32_t>(want)) << "channel " << k;
        }
        EXPECT_EQ(e.a, 1.0f);
    }
}

TEST(resource_luts, a_bundle_without_the_files_holds_18_identity_lattices)
{
    // An empty temporary folder for cutils_linux, so no lattice file can be found.
    test::temp_dir folder;
    cutils_linux utils(folder.path());
    const velmora_luts luts(utils);
    for (std::size_t i = 0; i < resource_lut_names.size(); ++i) {
        SCOPED_TRACE(resource_lut_names[i]);
        EXPECT_TRUE(is_identity(luts.by_index(i)));
    }
    // by_index refuses the index one past the last name with std::out_of_range.
    EXPECT_THROW(static_cast<void>(luts.by_index(resource_lut_names.size())), std::out_of_range);
}

TEST(resource_luts, each_file_loads_on_its_own_and_an_unusable_one_gives_the_identity)
{
    test::temp_dir folder;
    const std::vector<std::uint8_t> valid = bin_file(numbered_points());
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        test::write_file(folder / name, std::string(bytes.begin(), bytes.end()));
    };
    // Two valid files, one a byte short, one with edge 16 and one oversized; every other name has
    // no file at all.
    write("sky_100.bin", valid);
    write("saturation_minus100_lichter.bin", valid);
    write("greenery_olive.bin", std::vector<std::uint8_t>(valid.begin(), valid.end() - 1));
    write("filmkontrast_100.bin", bin_file(numbered_points(), 16));
    // A valid lattice followed by 2 TiB (sparse): far too large to be read,
    // so it is never read.
    write("sky_minus100.bin", valid);
    // truncate returns 0 on success; if it fails, the test stops, because the oversized case would
    // not be in place.
    ASSERT_EQ(::truncate((folder / "sky_minus100.bin").c_str(), off_t{1} << 41), 0);
    cutils_linux utils(folder.path());
    const velmora_luts luts(utils);
    const lattice expected = parse_bin_lut(valid);
    for (std::size_t i = 0; i < resource_lut_names.size(); ++i) {
        const std::string name = resource_lut_names[i];
        SCOPED_TRACE(name);
        // Only the two valid files load; the short file, the edge-16 file, the oversized file and
        // every absent file give the identity.
        const bool loaded = name == "sky_100.bin" || name == "saturation_minus100_lichter.bin";
        if (loaded) {
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), luts.by_index(i).begin(), luts.by_index(i).end(),
                                   [](const argb_float& x, const argb_float& y) { return test::same_bits(x, y); }));
        } else {
            EXPECT_TRUE(is_identity(luts.by_index(i)));
        }
    }
}

} // namespace
} // namespace hv1
