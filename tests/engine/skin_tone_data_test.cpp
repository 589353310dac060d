/*
 * Checks the four skin-tone lattices and the two skin masks as stored data, independent of the
 * stage that uses them. Lattice entries are checked against their six-decimal text form of k/1024.
 * The tests also check a few telling points, which lanes each look moves and in which direction,
 * and that the largest moves fall on skin-like colours. Mask weights are checked as multiples of
 * 1/255, including shared zero points, counts of ones, grey ramps and smoothness between
 * neighbours. Grid points are integer coordinates 0..16 per channel, and their identity value is
 * coordinate / 16.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/lattice.h"
#include "engine/skin_tone_data.h"

namespace {

using hv1::lattice_index;
using hv1::lattice_size;
using hv1::skin_lattice_data;
using hv1::lut_masks::weight_lattice;

// Integer lattice coordinates, each 0..16, used both for lookups and for failure messages.
struct grid_point {
    int r;
    int g;
    int b;
};

std::string to_string(const grid_point& p)
{
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// ---- lattice values: multiples of 1/1024 written with six decimals -------

// Millionths of k / 1024, halves rounded up, as the six-decimal text gives it.
long six_decimal_millionths(int k)
{
    // 10^6 / 1024 equals 15625 / 16, and adding 8 before dividing by 16 rounds halves up. Example:
    // k = 488 gives 7625000 + 8 = 7625008, then 476563 after division, i.e. 0.476563.
    return (static_cast<long>(k) * 15625 + 8) / 16;
}

// The float that the six-decimal text of k / 1024 stands for.
float six_decimal_float(int k)
{
    char text[32];
    const long m = six_decimal_millionths(k);
    // The float is parsed from the decimal text, so the stored value must equal what a parser
    // makes of the six-decimal string, not the exact k/1024.
    std::snprintf(text, sizeof text, "%ld.%06ld", m / 1000000, m % 1000000);
    return std::strtof(text, nullptr);
}

int code_of(float v)
{
    // Recovers k by rounding v·1024 to the nearest integer, computed in double to avoid extra
    // float error.
    return static_cast<int>(std::lround(static_cast<double>(v) * 1024.0));
}

// The six-decimal value of a lattice entry, rounded half up to `decimals`
// places, as text ("0.4766").
std::string lattice_text(float v, int decimals)
{
    long m = six_decimal_millionths(code_of(v));
    long unit = 1;
    for (int i = decimals; i < 6; ++i)
        unit *= 10;
    // Example for four decimals: unit is 100, so 476563 becomes (476563 + 50) / 100 = 4766 and
    // prints as "0.4766".
    m = (m + unit / 2) / unit;
    long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    char text[32];
    // The * width pads the fraction with leading zeros to exactly `decimals` digits, so 0.0664 is
    // not printed as 0.664.
    std::snprintf(text, sizeof text, "%ld.%0*ld", m / scale, decimals, m % scale);
    return text;
}

int decimals_of(const std::string& text)
{
    // Counts the characters after the point; every expected string used here contains one.
    return static_cast<int>(text.size() - text.find('.') - 1);
}

float identity_of(int i)
{
    // Grid coordinate 16 maps to 1.0, so each step is 1/16 = 64/1024.
    return static_cast<float>(i) / 16.0f;
}

struct named_lattice {
    const char* name;
    const skin_lattice_data* data;
    // 1023 prints as 0.999023 and 1016 as 0.992188, and these are the two highest values checked
    // below.
    int cap; // highest multiple of 1/1024: 1023 or 1016
};

const std::array<named_lattice, 4> skin_lattices{{
    {"sonnenbrand", &hv1::skintone_lut_sonnenbrand_data, 1023},
    {"gelbsucht", &hv1::skintone_lut_gelbsucht_data, 1023},
    {"haut_dunkler", &hv1::skintone_lut_haut_dunkler_data, 1016},
    {"haut_heller", &hv1::skintone_lut_haut_heller_data, 1016},
}};

const hv1::argb_float& at(const skin_lattice_data& lut, const grid_point& p)
{
    return lut[lattice_index(p.r, p.g, p.b)];
}

// ---- skin-likeness in the HSV sense ---------------------------------------

bool skin_like(int r, int g, int b)
{
    // Computes the HSV hue from the largest and smallest channel; greys have no hue and never
    // count as skin.
    const int hi = std::max(r, std::max(g, b));
    const int lo = std::min(r, std::min(g, b));
    if (hi == lo)
        return false;
    const double c = hi - lo;
    double hue = 0.0;
    // Standard HSV hue sectors in degrees. Example: (12, 9, 6) has c = 6 and red highest, so the
    // hue is 60·(3/6) = 30°, which is skin-like.
    if (hi == r)
        hue = 60.0 * ((g - b) / c);
    else if (hi == g)
        hue = 60.0 * ((b - r) / c) + 120.0;
    else
        hue = 60.0 * ((r - g) / c) + 240.0;
    if (hue < 0.0)
        hue += 360.0;
    // The skin hue band wraps through 0°: from 330° up to, but not including, 50°.
    const bool skin_hue = hue >= 330.0 || hue < 50.0;
    return skin_hue && c * 16.0 >= 3.0 * hi && hi >= 3; // saturation and value at least 3/16
}

template <typename F>
void for_each_point(F f)
{
    // Visits all 17 × 17 × 17 points with b varying fastest.
    for (int r = 0; r < hv1::lattice_edge; ++r)
        for (int g = 0; g < hv1::lattice_edge; ++g)
            for (int b = 0; b < hv1::lattice_edge; ++b)
                f(grid_point{r, g, b});
}

// ---- the four skin-tone lattices -----------------------------------------

TEST(SkinToneLattices, EveryEntryIsASixDecimalMultipleOf1024WithAlphaOne)
{
    // The size is asserted first so the loop below cannot read past a short table.
    for (const auto& l : skin_lattices) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(l.data->size(), lattice_size);
        int bad = 0;
        for (const hv1::argb_float& e : *l.data) {
            if (e.a != 1.0f)
                ++bad;
            for (float v : {e.r, e.g, e.b}) {
                const int k = code_of(v);
                // An entry is bad if it lies outside 0..cap or is not bit-equal to the float
                // parsed from its six-decimal text.
                if (k < 0 || k > l.cap || v != six_decimal_float(k))
                    ++bad;
            }
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST(SkinToneLattices, HighestValueAndNoneReachesOne)
{
    for (const auto& l : skin_lattices) {
        SCOPED_TRACE(l.name);
        float highest = 0.0f;
        for (const hv1::argb_float& e : *l.data)
            highest = std::max({highest, e.r, e.g, e.b});
        EXPECT_LT(highest, 1.0f);
        // The highest value must be exactly the cap: 0.999023 for the hue looks and 0.992188 for
        // the brightness looks.
        EXPECT_EQ(lattice_text(highest, 6), l.cap == 1023 ? "0.999023" : "0.992188");
    }
}

struct telling_case {
    const char* name;
    const skin_lattice_data* data;
    grid_point point;
    std::array<const char*, 3> rgb; // rounded to as many decimals as written
};

TEST(SkinToneLattices, TellingPointsBlackAndWhite)
{
    const auto& son = hv1::skintone_lut_sonnenbrand_data;
    const auto& gel = hv1::skintone_lut_gelbsucht_data;
    const auto& dun = hv1::skintone_lut_haut_dunkler_data;
    const auto& hel = hv1::skintone_lut_haut_heller_data;
    // Each expected string is compared after rounding half up to its own number of decimals, so
    // "0.75" checks less precisely than "0.4766". (12, 9, 6) is a skin colour, (16, 8, 4) a
    // saturated orange, (8, 8, 8) mid grey, and the last two are black and white.
    const std::vector<telling_case> cases{
        {"sonnenbrand", &son, {12, 9, 6}, {"0.75", "0.4766", "0.375"}},
        {"sonnenbrand", &son, {16, 8, 4}, {"0.999", "0.418", "0.25"}},
        {"sonnenbrand", &son, {8, 8, 8}, {"0.5", "0.4219", "0.5"}},
        {"sonnenbrand", &son, {0, 0, 0}, {"0.000000", "0.000000", "0.000000"}},
        {"sonnenbrand", &son, {16, 16, 16}, {"0.999", "0.9258", "0.999"}},
        {"gelbsucht", &gel, {12, 9, 6}, {"0.75", "0.707", "0.375"}},
        {"gelbsucht", &gel, {16, 8, 4}, {"0.999", "0.6406", "0.25"}},
        {"gelbsucht", &gel, {8, 8, 8}, {"0.5", "0.6289", "0.5"}},
        {"gelbsucht", &gel, {0, 0, 0}, {"0.000000", "0.0664", "0.000000"}},
        {"gelbsucht", &gel, {16, 16, 16}, {"0.999", "0.999", "0.999"}},
        {"haut_dunkler", &dun, {12, 9, 6}, {"0.5742", "0.3906", "0.2266"}},
        {"haut_dunkler", &dun, {16, 8, 4}, {"0.8398", "0.3438", "0.1484"}},
        {"haut_dunkler", &dun, {8, 8, 8}, {"0.4883", "0.4883", "0.4883"}},
        {"haut_dunkler", &dun, {0, 0, 0}, {"0.000000", "0.000000", "0.000000"}},
        {"haut_dunkler", &dun, {16, 16, 16}, {"0.9805", "0.9805", "0.9805"}},
        {"haut_heller", &hel, {12, 9, 6}, {"0.8633", "0.6797", "0.5"}},
        {"haut_heller", &hel, {16, 8, 4}, {"0.9922", "0.6055", "0.3633"}},
        {"haut_heller", &hel, {8, 8, 8}, {"0.5039", "0.5039", "0.5039"}},
        {"haut_heller", &hel, {0, 0, 0}, {"0.0039", "0.0039", "0.0039"}},
        {"haut_heller", &hel, {16, 16, 16}, {"0.9883", "0.9883", "0.9883"}},
    };
    for (const telling_case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + to_string(c.point));
        const hv1::argb_float& e = at(*c.data, c.point);
        EXPECT_EQ(e.a, 1.0f);
        const std::array<float, 3> got{e.r, e.g, e.b};
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const std::string want = c.rgb[ch];
            // "rgb"[ch] picks the letter of the lane for the failure message.
            EXPECT_EQ(lattice_text(got[ch], decimals_of(want)), want) << "lane " << "rgb"[ch];
        }
    }
}

// Which lanes a look moves, in which direction, and by how much at most.
struct change_case {
    const char* name;
    const skin_lattice_data* data;
    int cap;
    std::array<bool, 3> moves; // lanes r, g, b; the others keep their value (up to the cap)
    int direction;             // -1 lowered, +1 raised
    int against;               // bound on moves against the direction, in 1/1024
    const char* largest;       // the largest move, rounded as written
    bool about;                // only roughly that size
};

TEST(SkinToneLattices, EachLookMovesItsLanesOneWayStrongestOnSkin)
{
    // sonnenbrand lowers only green and gelbsucht raises only green; the brightness looks move all
    // three lanes. haut_heller alone may move up to 12/1024 against its direction.
    const std::vector<change_case> cases{
        {"sonnenbrand", &hv1::skintone_lut_sonnenbrand_data, 1023, {false, true, false}, -1, 0, "0.098", false},
        {"gelbsucht", &hv1::skintone_lut_gelbsucht_data, 1023, {false, true, false}, +1, 0, "0.164", false},
        {"haut_dunkler", &hv1::skintone_lut_haut_dunkler_data, 1016, {true, true, true}, -1, 0, "0.18", true},
        // The lighter skin gives highlights up a little: white ends at 0.9883.
        {"haut_heller", &hv1::skintone_lut_haut_heller_data, 1016, {true, true, true}, +1, 12, "0.13", true},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.name);
        int kept_wrong = 0;
        int against = 0;
        int largest = 0;
        grid_point largest_at{};
        for_each_point([&](const grid_point& p) {
            const hv1::argb_float& e = at(*c.data, p);
            // Multiplying by 64 turns a grid coordinate into its identity value in 1/1024 units,
            // e.g. 16 becomes 1024.
            const std::array<int, 3> in{p.r * 64, p.g * 64, p.b * 64};
            const std::array<int, 3> out{code_of(e.r), code_of(e.g), code_of(e.b)};
            for (std::size_t ch = 0; ch < 3; ++ch) {
                // Measured against the identity as far as the cap lets it go.
                const int move = (out[ch] - std::min(in[ch], c.cap)) * c.direction;
                if (!c.moves[ch]) {
                    // A lane the look must leave alone may differ by no code at all from its
                    // capped identity value.
                    kept_wrong += move != 0;
                    continue;
                }
                // A negative move means the lane went against the look's direction; its largest
                // such step is kept for the bound check.
                against = std::max(against, -move);
                if (move > largest) {
                    largest = move;
                    largest_at = p;
                }
            }
        });
        EXPECT_EQ(kept_wrong, 0);
        EXPECT_LE(against, c.against);
        const double size = largest / 1024.0;
        // Looks marked `about` are compared within 0.006; the others must print to the same three
        // decimals exactly.
        if (c.about) {
            EXPECT_NEAR(size, std::strtod(c.largest, nullptr), 0.006) << largest << "/1024";
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", size);
            EXPECT_STREQ(text, c.largest) << largest << "/1024";
        }
        // The point of the largest move must lie in the skin hue band with enough saturation and
        // value.
        EXPECT_TRUE(skin_like(largest_at.r, largest_at.g, largest_at.b)) << to_string(largest_at);
    }
}

TEST(SkinToneLattices, GreysStayGreyInTheBrightnessLooks)
{
    // On the grey diagonal all three lanes must stay bit-equal, so the brightness looks do not
    // tint greys.
    for (const auto* lut : {&hv1::skintone_lut_haut_dunkler_data, &hv1::skintone_lut_haut_heller_data})
        for (int i = 0; i <= 16; ++i) {
            const hv1::argb_float& e = (*lut)[lattice_index(i, i, i)];
            EXPECT_EQ(e.r, e.g) << i;
            EXPECT_EQ(e.g, e.b) << i;
        }
}

// Away from skin the looks fade: the move of a colour far from skin hues
// (pure green, pure blue, cyan) is a fraction of the move on skin.
TEST(SkinToneLattices, ChangesFadeAwayFromSkin)
{
    for (const auto& l : skin_lattices) {
        SCOPED_TRACE(l.name);
        // The move is the sum of absolute lane differences from the identity, in 0..1 units.
        auto move = [&](const grid_point& p) {
            const hv1::argb_float& e = at(*l.data, p);
            return std::abs(e.r - identity_of(p.r)) + std::abs(e.g - identity_of(p.g)) + std::abs(e.b - identity_of(p.b));
        };
        const float on_skin = move({12, 9, 6});
        EXPECT_GT(on_skin, 0.05f);
        // Pure green, pure blue and cyan at the same level must each move less than the skin
        // colour (12, 9, 6).
        for (const grid_point far : {grid_point{4, 12, 4}, grid_point{4, 4, 12}, grid_point{4, 12, 12}})
            EXPECT_LT(move(far), on_skin) << to_string(far);
    }
}

// ---- the two skin masks ----------------------------------------------------

struct named_mask {
    const char* name;
    const weight_lattice* data;
    int ones; // points at 1.0
};

// The counts of weights exactly 1.0 are fixed per mask and checked by PointsAtOne.
const std::array<named_mask, 2> skin_masks{{
    {"select_skintones", &hv1::lut_masks::select_skintones, 2087},
    {"select_skintones_extreme", &hv1::lut_masks::select_skintones_extreme, 2038},
}};

int weight_code(float w)
{
    // Recovers the 1/255 code by rounding w·255 to the nearest integer, in double.
    return static_cast<int>(std::lround(static_cast<double>(w) * 255.0));
}

std::string weight_text(float w)
{
    char text[32];
    // Three decimals, rounded by printf, as the expected strings are written.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(w));
    return text;
}

TEST(SkinMasks, EveryWeightIsAMultipleOf255InZeroToOne)
{
    for (const auto& m : skin_masks) {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(m.data->size(), lattice_size);
        int bad = 0;
        for (float w : *m.data) {
            const int k = weight_code(w);
            // A weight is bad if its code lies outside 0..255 or the float is not bit-equal to
            // code / 255.
            if (k < 0 || k > 255 || w != static_cast<float>(k) / 255.0f)
                ++bad;
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST(SkinMasks, ShareTheirZeroPointsAllSkinLike)
{
    int zeros = 0;
    int differing = 0;
    int not_skin = 0;
    // A point is zero when the normal mask is exactly 0; both masks must agree on that point for
    // point.
    for_each_point([&](const grid_point& p) {
        const std::size_t i = lattice_index(p.r, p.g, p.b);
        const bool zero = hv1::lut_masks::select_skintones[i] == 0.0f;
        if (zero != (hv1::lut_masks::select_skintones_extreme[i] == 0.0f))
            ++differing;
        if (zero) {
            ++zeros;
            if (!skin_like(p.r, p.g, p.b))
                ++not_skin;
        }
    });
    // All zero points must be skin-like, and their count is pinned, so growing or shrinking the
    // fully selected region fails the test.
    EXPECT_EQ(zeros, 643);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(not_skin, 0);
}

TEST(SkinMasks, PointsAtOne)
{
    for (const auto& m : skin_masks)
        EXPECT_EQ(std::count(m.data->begin(), m.data->end(), 1.0f), m.ones) << m.name;
}

TEST(SkinMasks, TellingPoints)
{
    struct weight_case {
        grid_point point;
        const char* normal;
        const char* extreme;
    };
    // The first four points are skin colours with weight 0 in both masks; white, black and pure
    // red are partly protected, and pure green and pure blue are fully 1.
    const std::vector<weight_case> cases{
        {{14, 10, 8}, "0.000", "0.000"},
        {{12, 8, 6}, "0.000", "0.000"},
        {{16, 12, 10}, "0.000", "0.000"},
        {{10, 7, 5}, "0.000", "0.000"},
        {{16, 16, 16}, "0.976", "0.984"},
        {{0, 0, 0}, "0.890", "0.941"},
        {{16, 0, 0}, "0.518", "0.541"},
        {{0, 16, 0}, "1.000", "1.000"},
        {{0, 0, 16}, "1.000", "1.000"},
    };
    for (const weight_case& c : cases) {
        const std::size_t i = lattice_index(c.point.r, c.point.g, c.point.b);
        EXPECT_EQ(weight_text(hv1::lut_masks::select_skintones[i]), c.normal) << to_string(c.point);
        EXPECT_EQ(weight_text(hv1::lut_masks::select_skintones_extreme[i]), c.extreme) << to_string(c.point);
    }
}

TEST(SkinMasks, GreyRamps)
{
    std::array<int, 16> extreme{};
    // The endpoints 0 and 16 are skipped; every inner grey has normal weight 223/255, printed as
    // 0.875.
    for (int i = 1; i <= 15; ++i) {
        const std::size_t at = lattice_index(i, i, i);
        EXPECT_EQ(weight_code(hv1::lut_masks::select_skintones[at]), 223) << i;
        EXPECT_EQ(weight_text(hv1::lut_masks::select_skintones[at]), "0.875") << i;
        extreme[static_cast<std::size_t>(i)] = weight_code(hv1::lut_masks::select_skintones_extreme[at]);
    }
    // extreme[i] holds codes, and dividing by 255 turns them back into weights for printing.
    EXPECT_EQ(weight_text(extreme[1] / 255.0f), "0.906");
    EXPECT_EQ(weight_text(extreme[3] / 255.0f), "0.733");
    EXPECT_EQ(weight_text(extreme[15] / 255.0f), "0.937");
    // The extreme mask falls from grey level 1 to 3 and then rises strictly up to 15.
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(extreme[static_cast<std::size_t>(i)], extreme[static_cast<std::size_t>(i + 1)]) << i;
    for (int i = 3; i < 15; ++i)
        EXPECT_LT(extreme[static_cast<std::size_t>(i)], extreme[static_cast<std::size_t>(i + 1)]) << i;
}

// Weights rise smoothly: two grid points one step apart (in one channel)
// never differ by more than half the range, even where the skin region
// borders saturated reds and dark colours, where the grid is coarsest. And
// far from skin hues, whatever the brightness, every colour is fully
// unprotected.
TEST(SkinMasks, RiseSmoothlyToOneAwayFromSkin)
{
    for (const auto& m : skin_masks) {
        SCOPED_TRACE(m.name);
        const weight_lattice& w = *m.data;
        float steepest = 0.0f;
        // The test takes 289 (17·17) as one step in r, 17 as one in g and 1 as one in b, and
        // compares each point only with its higher neighbour inside the grid.
        for_each_point([&](const grid_point& p) {
            const std::size_t i = lattice_index(p.r, p.g, p.b);
            if (p.r < 16)
                steepest = std::max(steepest, std::abs(w[i + 289] - w[i]));
            if (p.g < 16)
                steepest = std::max(steepest, std::abs(w[i + 17] - w[i]));
            if (p.b < 16)
                steepest = std::max(steepest, std::abs(w[i + 1] - w[i]));
        });
        EXPECT_LE(steepest, 0.5f);
        // From level 8 upwards, green, blue, cyan and a green with half as much red must all have
        // weight exactly 1.
        for (int v = 8; v <= 16; ++v)
            for (const grid_point p : {grid_point{0, v, 0}, grid_point{0, 0, v}, grid_point{0, v, v}, grid_point{v / 2, v, 0}})
                EXPECT_EQ(w[lattice_index(p.r, p.g, p.b)], 1.0f) << to_string(p);
    }
}

} // namespace
