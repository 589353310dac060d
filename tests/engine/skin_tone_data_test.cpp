#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/skin_tone_data.h"

namespace hv1 {
namespace {

// A value as the data sheet prints it.
std::string text(float v, int decimals)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

struct hsv {
    double h, s, v;
};

hsv reading(int r, int g, int b)
{
    const double R = r / 16.0, G = g / 16.0, B = b / 16.0;
    const double mx = std::max({R, G, B}), mn = std::min({R, G, B});
    const double d = mx - mn;
    double h = 0.0;
    if (d > 0.0) {
        h = mx == R ? 60.0 * (G - B) / d : mx == G ? 60.0 * (B - R) / d + 120.0 : 60.0 * (R - G) / d + 240.0;
        h = h < 0.0 ? h + 360.0 : h;
    }
    return {h, mx > 0.0 ? d / mx : 0.0, mx};
}

struct skin_lattice_case {
    const char* name;
    const skin_lattice_data* data;
    const char* point_12_9_6;
    const char* point_16_8_4;
    const char* point_8_8_8;
    const char* black;
    const char* white;
    const char* highest;
};

const skin_lattice_case lattices[] = {
    {"sonnenbrand", &skintone_lut_sonnenbrand_data, "0.7500 0.4766 0.3750", "0.9990 0.4180 0.2500",
     "0.5000 0.4219 0.5000", "0.0000 0.0000 0.0000", "0.9990 0.9258 0.9990", "0.999023"},
    {"gelbsucht", &skintone_lut_gelbsucht_data, "0.7500 0.7070 0.3750", "0.9990 0.6406 0.2500",
     "0.5000 0.6289 0.5000", "0.0000 0.0664 0.0000", "0.9990 0.9990 0.9990", "0.999023"},
    {"haut_dunkler", &skintone_lut_haut_dunkler_data, "0.5742 0.3906 0.2266", "0.8398 0.3438 0.1484",
     "0.4883 0.4883 0.4883", "0.0000 0.0000 0.0000", "0.9805 0.9805 0.9805", "0.992188"},
    {"haut_heller", &skintone_lut_haut_heller_data, "0.8633 0.6797 0.5000", "0.9922 0.6055 0.3633",
     "0.5039 0.5039 0.5039", "0.0039 0.0039 0.0039", "0.9883 0.9883 0.9883", "0.992188"},
};

std::string colour_text(const skin_lattice_data& data, int r, int g, int b)
{
    const argb_float& e = data[lattice_index(r, g, b)];
    return text(e.r, 4) + " " + text(e.g, 4) + " " + text(e.b, 4);
}

TEST(SkinToneLattices, StatedPointsBlackWhiteAndHighestValue)
{
    for (const auto& c : lattices) {
        EXPECT_EQ(colour_text(*c.data, 12, 9, 6), c.point_12_9_6) << c.name;
        EXPECT_EQ(colour_text(*c.data, 16, 8, 4), c.point_16_8_4) << c.name;
        EXPECT_EQ(colour_text(*c.data, 8, 8, 8), c.point_8_8_8) << c.name;
        EXPECT_EQ(colour_text(*c.data, 0, 0, 0), c.black) << c.name;
        EXPECT_EQ(colour_text(*c.data, 16, 16, 16), c.white) << c.name;
        float highest = 0.0f;
        for (const argb_float& e : *c.data)
            highest = std::max({highest, e.r, e.g, e.b});
        EXPECT_EQ(text(highest, 6), c.highest) << c.name;
        EXPECT_LT(highest, 1.0f) << c.name;
    }
}

TEST(SkinToneLattices, ValuesAreSixDecimalMultiplesOf1024th)
{
    for (const auto& c : lattices)
        for (const argb_float& e : *c.data) {
            ASSERT_EQ(e.a, 1.0f) << c.name;
            for (float v : {e.r, e.g, e.b}) {
                ASSERT_GE(v, 0.0f) << c.name;
                const long k = std::lround(static_cast<double>(v) * 1024.0);
                // The literal is k / 1024 to six decimals, halves rounded up.
                const long millionths = (k * 15625 + 8) / 16;
                char literal[32];
                std::snprintf(literal, sizeof literal, "%ld.%06ld", millionths / 1000000, millionths % 1000000);
                ASSERT_EQ(v, std::stof(literal)) << c.name << " " << v;
            }
        }
}

TEST(SkinToneLattices, EachChangesTheChannelsItsNameSays)
{
    struct extent {
        double lowest;  // most negative change of any channel
        double highest; // most positive change
        double other_channels;
    };
    const auto measure = [](const skin_lattice_data& data, float cap, bool green_only) {
        extent x{0.0, 0.0, 0.0};
        for (int r = 0; r < 17; ++r)
            for (int g = 0; g < 17; ++g)
                for (int b = 0; b < 17; ++b) {
                    const argb_float& e = data[lattice_index(r, g, b)];
                    const float id[3] = {std::min(r / 16.0f, cap), std::min(g / 16.0f, cap), std::min(b / 16.0f, cap)};
                    const float v[3] = {e.r, e.g, e.b};
                    for (int k = 0; k < 3; ++k) {
                        const double d = static_cast<double>(v[k]) - id[k];
                        if (green_only && k != 1) {
                            x.other_channels = std::max(x.other_channels, std::fabs(d));
                            continue;
                        }
                        x.lowest = std::min(x.lowest, d);
                        x.highest = std::max(x.highest, d);
                    }
                }
        return x;
    };
    const extent sonnenbrand = measure(skintone_lut_sonnenbrand_data, 0.999023f, true);
    EXPECT_EQ(text(static_cast<float>(-sonnenbrand.lowest), 3), "0.098");
    EXPECT_EQ(sonnenbrand.highest, 0.0);
    EXPECT_EQ(sonnenbrand.other_channels, 0.0);

    const extent gelbsucht = measure(skintone_lut_gelbsucht_data, 0.999023f, true);
    EXPECT_EQ(text(static_cast<float>(gelbsucht.highest), 3), "0.164");
    EXPECT_EQ(gelbsucht.lowest, 0.0);
    EXPECT_EQ(gelbsucht.other_channels, 0.0);

    const extent darker = measure(skintone_lut_haut_dunkler_data, 0.992188f, false);
    EXPECT_NEAR(-darker.lowest, 0.18, 0.01);
    EXPECT_EQ(darker.highest, 0.0);

    const extent lighter = measure(skintone_lut_haut_heller_data, 0.992188f, false);
    EXPECT_NEAR(lighter.highest, 0.13, 0.01);
}

TEST(SkinToneLattices, StrongestOnSkin)
{
    // The green change of each hue lattice is larger on a skin colour than
    // on a grey of the same level, and on a saturated blue.
    for (const skin_lattice_data* data : {&skintone_lut_sonnenbrand_data, &skintone_lut_gelbsucht_data}) {
        const auto change = [data](int r, int g, int b) {
            return std::fabs((*data)[lattice_index(r, g, b)].g - g / 16.0f);
        };
        EXPECT_GT(change(14, 10, 8), change(10, 10, 10));
        EXPECT_GT(change(14, 10, 8), change(2, 10, 16));
    }
}

struct mask_case {
    const char* name;
    const lut_masks::weight_lattice* weights;
    int ones;
    const char* white;
    const char* black;
    const char* red;
};

const mask_case masks[] = {
    {"select_skintones", &lut_masks::select_skintones, 2087, "0.976", "0.890", "0.518"},
    {"select_skintones_extreme", &lut_masks::select_skintones_extreme, 2038, "0.984", "0.941", "0.541"},
};

float weight(const lut_masks::weight_lattice& w, int r, int g, int b)
{
    return w[lattice_index(r, g, b)];
}

TEST(SkinMasks, StatedPointsAndCounts)
{
    for (const auto& m : masks) {
        const auto& w = *m.weights;
        for (const auto& p : {std::array{14, 10, 8}, std::array{12, 8, 6}, std::array{16, 12, 10}, std::array{10, 7, 5}})
            EXPECT_EQ(weight(w, p[0], p[1], p[2]), 0.0f) << m.name;
        EXPECT_EQ(text(weight(w, 16, 16, 16), 3), m.white) << m.name;
        EXPECT_EQ(text(weight(w, 0, 0, 0), 3), m.black) << m.name;
        EXPECT_EQ(text(weight(w, 16, 0, 0), 3), m.red) << m.name;
        EXPECT_EQ(weight(w, 0, 16, 0), 1.0f) << m.name;
        EXPECT_EQ(weight(w, 0, 0, 16), 1.0f) << m.name;
        EXPECT_EQ(std::count(w.begin(), w.end(), 1.0f), m.ones) << m.name;
        EXPECT_EQ(std::count(w.begin(), w.end(), 0.0f), 643) << m.name;
        for (float v : w) {
            const float k = std::round(v * 255.0f);
            ASSERT_EQ(v, k / 255.0f) << m.name;
        }
    }
}

TEST(SkinMasks, GreyRamps)
{
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(text(weight(lut_masks::select_skintones, i, i, i), 3), "0.875") << i;
    const auto& extreme = lut_masks::select_skintones_extreme;
    EXPECT_EQ(text(weight(extreme, 1, 1, 1), 3), "0.906");
    EXPECT_EQ(text(weight(extreme, 3, 3, 3), 3), "0.733");
    EXPECT_EQ(text(weight(extreme, 15, 15, 15), 3), "0.937");
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(weight(extreme, i, i, i), weight(extreme, i + 1, i + 1, i + 1)) << i;
    for (int i = 3; i < 15; ++i)
        EXPECT_LT(weight(extreme, i, i, i), weight(extreme, i + 1, i + 1, i + 1)) << i;
}

TEST(SkinMasks, ZeroPointsAreSharedSkinColoursAndWeightsChangeGradually)
{
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                const std::size_t i = lattice_index(r, g, b);
                const float m = lut_masks::select_skintones[i];
                const float e = lut_masks::select_skintones_extreme[i];
                ASSERT_EQ(m == 0.0f, e == 0.0f) << r << "," << g << "," << b;
                if (m == 0.0f) {
                    const hsv c = reading(r, g, b);
                    ASSERT_TRUE(c.h >= 330.0 || c.h < 50.0) << r << "," << g << "," << b;
                    ASSERT_GE(c.s, 3.0 / 16.0);
                    ASSERT_GE(c.v, 3.0 / 16.0);
                }
                // Neighbours along each axis: the skin set lies two grid
                // steps from the grey axis, whose weight is 0.875, so the
                // steepest step is a little above half of the range.
                for (const std::size_t step : {std::size_t{1}, std::size_t{17}, std::size_t{289}}) {
                    const bool inside = (step == 1 ? b : step == 17 ? g : r) < 16;
                    if (!inside)
                        continue;
                    ASSERT_LE(std::fabs(m - lut_masks::select_skintones[i + step]), 150.0f / 255.0f) << i;
                    ASSERT_LE(std::fabs(e - lut_masks::select_skintones_extreme[i + step]), 150.0f / 255.0f) << i;
                }
            }
}

} // namespace
} // namespace hv1
