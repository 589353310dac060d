#include "skin_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

// The skin-tone data, from these formulas (IEEE double, +, -, *, / and sqrt
// only, so the tables are the same on every platform).
//
// Colour of grid point (r, g, b): c = (r, g, b) / 16, with the HSV reading
// V = max(c), S = (max - min) / max (0 for black), H the HSV hue in degrees,
// and L = (max + min) / 2.
//
// Skin score: how far a colour lies from the centre of skin tones (hue 20°,
// saturation 0.45, value 0.8):
//     score = (dh / 35)^2 + ((S - 0.45) / 0.3)^2 + ((V - 0.8) / 0.5)^2
// with dh the distance of H from 20° around the hue circle. Greys have no
// hue and no score. Skin nearness k = 1 / (1 + score)^2: 1 at the centre,
// falling smoothly away from it.
//
// Masks (weights k/255, 0 on skin, 1 far from it):
// - The zero set, shared by both masks: the 643 skin-like colours (hue 330°
//   through red to below 50°, S and V at least 3/16) with the lowest score,
//   taken among those with S >= 0.3 and V >= 0.35 so that it keeps clear of
//   the grey axis and of the darkest colours.
// - Away from it the weight rises with the distance d from the zero set in
//   grid steps (plus 0.05 x score, which orders equal distances):
//   t = d / reach limited to 0..1, smoothstep(t) in select_skintones and
//   sqrt(smoothstep(t)) in select_skintones_extreme, which rises faster but
//   reaches 1 later. reach is chosen so that exactly 2,087 (2,038) colours
//   of saturation at least 0.3 reach 1.
// - Near the grey axis the weight blends into a grey profile by
//   u = smoothstep(S / 0.3): weight = grey(V) * (1 - u) + rise * u. The grey
//   profile is 0.875 for the greys between black and white in
//   select_skintones; in select_skintones_extreme it dips from 0.906 next to
//   black to 0.733 at 3/16 grey and rises again to 0.937 next to white.
//   Black and white have weights of their own (0.890 / 0.941 and
//   0.976 / 0.984), and pure red is anchored at 0.518 / 0.541.
// - Colours outside the zero set never round to 0 or, below the reach, to 1.
//
// Lattices (values k/1024, identity plus a change; the change has a part for
// every colour that follows the channel's level, and a part for skin scaled
// by the skin nearness; a few stated points are anchored by a smooth bump):
// - sonnenbrand: green lowered by tone(g) = 0.2383 g (1 - 0.6885 g) plus up
//   to 0.0135 more on skin; red and blue unchanged. Values stop at 1023/1024.
// - gelbsucht: green raised by 0.0664 + 0.25 g (1 - g) plus up to 0.037 on
//   skin; values stop at 1023/1024.
// - haut_dunkler: every channel lowered by (1 - S) c (0.0273 - 0.0078 c)
//   plus, on skin, a darker and richer tone k c (0.56 - 0.43 c); values stop
//   at 1016/1024.
// - haut_heller: every channel moved by (1 - S) (0.0039 - 0.0156 c^8) plus,
//   on skin, a lift k (0.14 - 0.05 c); values stop at 1016/1024.

namespace hv1::skin_tables {

namespace {

struct hsv {
    double h;
    double s;
    double v;
    double l;
    bool grey;
};

hsv reading(int r, int g, int b)
{
    const double R = r / 16.0, G = g / 16.0, B = b / 16.0;
    const double mx = std::max({R, G, B});
    const double mn = std::min({R, G, B});
    hsv out{0.0, mx > 0.0 ? (mx - mn) / mx : 0.0, mx, (mx + mn) / 2.0, mx == mn};
    if (!out.grey) {
        const double d = mx - mn;
        double h;
        if (mx == R)
            h = 60.0 * (G - B) / d;
        else if (mx == G)
            h = 60.0 * (B - R) / d + 120.0;
        else
            h = 60.0 * (R - G) / d + 240.0;
        if (h < 0.0)
            h += 360.0;
        out.h = h;
    }
    return out;
}

double score(const hsv& c)
{
    double dh = std::fabs(c.h - 20.0);
    if (dh > 180.0)
        dh = 360.0 - dh;
    const double a = dh / 35.0;
    const double b = (c.s - 0.45) / 0.3;
    const double v = (c.v - 0.8) / 0.5;
    return a * a + b * b + v * v;
}

double nearness(const hsv& c)
{
    if (c.grey)
        return 0.0;
    const double q = 1.0 + score(c);
    return 1.0 / (q * q);
}

bool skin_like(const hsv& c)
{
    return !c.grey && (c.h >= 330.0 || c.h < 50.0) && c.s >= 3.0 / 16.0 && c.v >= 3.0 / 16.0;
}

double smoothstep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

int index_of(int r, int g, int b)
{
    return static_cast<int>(lattice_index(r, g, b));
}

constexpr std::size_t zero_points = 643;

// Scores of every point (greys: -1), made distinct by a tiny tie-break on the index.
std::vector<double> all_scores()
{
    std::vector<double> s(lattice_size, -1.0);
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                const hsv c = reading(r, g, b);
                if (!c.grey)
                    s[lattice_index(r, g, b)] = score(c) + lattice_index(r, g, b) * 1e-12;
            }
    return s;
}

// The score of the n-th point when the chosen points are sorted, ascending or descending.
double nth_score(std::vector<double> chosen, std::size_t n, bool ascending)
{
    if (chosen.size() < n)
        throw std::logic_error("too few points for the skin mask");
    if (ascending)
        std::sort(chosen.begin(), chosen.end());
    else
        std::sort(chosen.begin(), chosen.end(), std::greater<>());
    return chosen[n - 1];
}

struct grey_profile {
    int black;
    int white;
    int level[16]; // i = 1..15
};

grey_profile profile(skin_mask kind)
{
    grey_profile p{};
    if (kind == skin_mask::normal) {
        p.black = 227; // 0.890
        p.white = 249; // 0.976
        for (int i = 1; i <= 15; ++i)
            p.level[i] = 223; // 0.875
    } else {
        p.black = 240; // 0.941
        p.white = 251; // 0.984
        p.level[1] = 231; // 0.906
        p.level[2] = 209;
        p.level[3] = 187; // 0.733
        for (int i = 4; i <= 15; ++i) {
            const double t = (i - 3) / 12.0;
            p.level[i] = static_cast<int>(187.0 + 52.0 * smoothstep(t) + 0.5); // up to 239 = 0.937
        }
    }
    return p;
}

double grey_weight(const grey_profile& p, double v)
{
    // Piecewise linear through the profile's grid levels.
    const double x = v * 16.0;
    const int i = std::min(15, static_cast<int>(x));
    const double f = x - i;
    const auto at = [&p](int k) { return (k == 0 ? p.black : k == 16 ? p.white : p.level[k]) / 255.0; };
    return at(i) * (1.0 - f) + at(i + 1) * f;
}

// How the weight rises with the distance from skin, t = distance / reach.
double rise_from_skin(skin_mask kind, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return kind == skin_mask::normal ? smoothstep(t) : std::sqrt(smoothstep(t));
}

// Below this saturation a colour's weight blends into the grey profile.
constexpr double grey_blend_width = 0.3;

// Skin-like colours (hue 330 through red to below 50 degrees, saturation and
// value at least 3/16) that may belong to the zero set: away from the grey
// axis and from the darkest colours.
bool zero_candidate(const hsv& c)
{
    return skin_like(c) && c.s >= 0.3 && c.v >= 0.35;
}

} // namespace

mask_codes make_skin_mask(skin_mask kind)
{
    const std::vector<double> s = all_scores();

    // The zero set: the skin-like colours nearest the centre of skin tones,
    // kept clear of the grey axis and of the darkest colours.
    std::vector<double> candidates;
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                const hsv c = reading(r, g, b);
                if (zero_candidate(c))
                    candidates.push_back(s[lattice_index(r, g, b)]);
            }
    const double s0 = nth_score(candidates, zero_points, true);
    std::vector<int> zero;
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b)
                if (zero_candidate(reading(r, g, b)) && s[lattice_index(r, g, b)] <= s0)
                    zero.push_back(index_of(r, g, b));

    // Distance of every point from the zero set, in grid steps, plus a
    // small share of the skin score so that equal distances are ordered.
    std::vector<double> distance(lattice_size);
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                double nearest = 1e9;
                for (int z : zero) {
                    const int dr = r - z / 289, dg = g - (z / 17) % 17, db = b - z % 17;
                    nearest = std::min(nearest, static_cast<double>(dr * dr + dg * dg + db * db));
                }
                const int i = index_of(r, g, b);
                distance[i] = std::sqrt(nearest) + 0.05 * std::max(0.0, s[i]);
            }

    std::vector<double> saturated;
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b)
                if (reading(r, g, b).s >= grey_blend_width)
                    saturated.push_back(distance[lattice_index(r, g, b)]);
    const std::size_t ones = kind == skin_mask::normal ? 2087 : 2038;
    const double reach = nth_score(saturated, ones, false);
    const grey_profile grey = profile(kind);

    mask_codes codes{};
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                const int i = index_of(r, g, b);
                const hsv c = reading(r, g, b);
                if (zero_candidate(c) && s[i] <= s0) {
                    codes[i] = 0;
                    continue;
                }
                if (c.s >= grey_blend_width && distance[i] >= reach) {
                    codes[i] = 255;
                    continue;
                }
                const double rise = rise_from_skin(kind, distance[i] / reach);
                const double u = smoothstep(c.s / grey_blend_width);
                const double w = grey_weight(grey, c.v) * (1.0 - u) + rise * u;
                codes[i] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(w * 255.0 + 0.5), 1, 254));
            }
    // Pure red, the far end of the skin hues.
    codes[index_of(16, 0, 0)] = kind == skin_mask::normal ? 132 : 138;
    return codes;
}

namespace {

struct anchor {
    int r, g, b;
    rgb_code target;
};

struct change {
    double r, g, b;
};

// Adds smooth bumps (a Gaussian-like rational falloff over about one grid
// step) so that the stated points land on their codes after rounding.
void anchor_points(std::vector<change>& value, const std::vector<anchor>& anchors)
{
    const auto bump = [](int dr, int dg, int db) {
        const double d2 = dr * dr + dg * dg + db * db;
        const double q = 1.0 + d2;
        return 1.0 / (q * q * q);
    };
    for (int pass = 0; pass < 4; ++pass)
        for (const anchor& a : anchors) {
            const change& now = value[lattice_index(a.r, a.g, a.b)];
            // A target below 0 leaves that channel to the formula.
            const change need{a.target.r < 0 ? 0.0 : a.target.r - now.r, a.target.g < 0 ? 0.0 : a.target.g - now.g,
                              a.target.b < 0 ? 0.0 : a.target.b - now.b};
            for (int r = std::max(0, a.r - 3); r <= std::min(16, a.r + 3); ++r)
                for (int g = std::max(0, a.g - 3); g <= std::min(16, a.g + 3); ++g)
                    for (int b = std::max(0, a.b - 3); b <= std::min(16, a.b + 3); ++b) {
                        const double w = bump(r - a.r, g - a.g, b - a.b);
                        change& v = value[lattice_index(r, g, b)];
                        v.r += need.r * w;
                        v.g += need.g * w;
                        v.b += need.b * w;
                    }
        }
}

int code(double v, int cap)
{
    return std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, cap);
}

} // namespace

lattice_codes make_skin_lattice(skin_look look)
{
    std::vector<change> value(lattice_size);
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                const hsv c = reading(r, g, b);
                const double k = nearness(c);
                const double ch[3] = {r / 16.0, g / 16.0, b / 16.0};
                double out[3] = {ch[0], ch[1], ch[2]};
                switch (look) {
                case skin_look::sonnenbrand:
                    out[1] -= 0.2383 * ch[1] * (1.0 - 0.6885 * ch[1]) + 0.0135 * k;
                    break;
                case skin_look::gelbsucht:
                    out[1] += 0.0664 + 0.25 * ch[1] * (1.0 - ch[1]) + 0.037 * k;
                    break;
                case skin_look::haut_dunkler:
                    for (double& x : out)
                        x -= (1.0 - c.s) * x * (0.0273 - 0.0078 * x) + k * x * (0.56 - 0.43 * x);
                    break;
                case skin_look::haut_heller:
                    for (double& x : out) {
                        const double x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
                        x += (1.0 - c.s) * (0.0039 - 0.0156 * x8) + k * (0.14 - 0.05 * x);
                    }
                    break;
                }
                value[lattice_index(r, g, b)] = {out[0] * 1024.0, out[1] * 1024.0, out[2] * 1024.0};
            }

    std::vector<anchor> anchors;
    int cap = 1023;
    switch (look) {
    case skin_look::sonnenbrand:
        anchors = {{12, 9, 6, {-1, 488, -1}}, {16, 8, 4, {-1, 428, -1}}, {8, 8, 8, {-1, 432, -1}},
                   {16, 16, 16, {-1, 948, -1}}, {0, 0, 0, {-1, 0, -1}}};
        break;
    case skin_look::gelbsucht:
        anchors = {{12, 9, 6, {-1, 724, -1}}, {16, 8, 4, {-1, 656, -1}}, {8, 8, 8, {-1, 644, -1}},
                   {0, 0, 0, {-1, 68, -1}}};
        break;
    case skin_look::haut_dunkler:
        cap = 1016;
        anchors = {{12, 9, 6, {588, 400, 232}}, {16, 8, 4, {860, 352, 152}}, {8, 8, 8, {500, 500, 500}},
                   {16, 16, 16, {1004, 1004, 1004}}, {0, 0, 0, {0, 0, 0}}};
        break;
    case skin_look::haut_heller:
        cap = 1016;
        anchors = {{12, 9, 6, {884, 696, 512}}, {16, 8, 4, {-1, 620, 372}}, {8, 8, 8, {516, 516, 516}},
                   {16, 16, 16, {1012, 1012, 1012}}, {0, 0, 0, {4, 4, 4}}};
        break;
    }
    anchor_points(value, anchors);

    lattice_codes codes{};
    for (std::size_t i = 0; i < lattice_size; ++i)
        codes[i] = {code(value[i].r, cap), code(value[i].g, cap), code(value[i].b, cap)};
    return codes;
}

} // namespace hv1::skin_tables
