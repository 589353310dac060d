/*
 * Tests the look model: hue conversion to millidegrees, the HSL model, the colour-wheel control
 * points, quarter weights for angles and the rebuild of the whole lattice. The plain tests call
 * the model functions directly. The Rebuild tests go through a look_fixture that holds the
 * resource lattices and a falloff, and they check each stage bit for bit against the lattice
 * operations it is made of. One test builds the fixture with false and checks that every direction
 * needing resources then changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine_fixtures.h"
#include "engine/hsl_model.h"
#include "engine/look_model.h"

namespace hv1 {
namespace {

using test::same_bits;

// hue_md turns degrees into millidegrees wrapped into [0, 360000). Float rounding on the way may
// land one millidegree low, so the test accepts exactly one below and pins down how many whole
// degrees do that.
TEST(HueConversion, WholeDegreesThroughRadians)
{
    std::vector<int> low;
    for (int degrees = 0; degrees <= 360; ++degrees) {
        // The modulo folds 360 to 0, matching the wrap; for example, degree 200 expects 200000.
        const std::int64_t exact = (degrees * 1000) % 360000;
        const std::int64_t got = hue_md(static_cast<float>(degrees));
        if (got != exact) {
            EXPECT_EQ(got, exact - 1) << degrees;
            low.push_back(degrees);
        }
    }
    // Any change in the rounding path shifts this count, so the exact number guards against a new
    // conversion.
    EXPECT_EQ(low.size(), 76u);
    for (int degrees : {11, 15, 19, 22, 23, 30, 60, 120, 240})
        EXPECT_NE(std::find(low.begin(), low.end(), degrees), low.end()) << degrees;
    EXPECT_EQ(hue_md(180.0f), 180000);
    EXPECT_EQ(hue_md(300.0f), 300000);
    EXPECT_EQ(hue_md(360.0f), 0);
    // A negative angle wraps upward: -90 + 360 = 270 degrees.
    EXPECT_EQ(hue_md(-90.0f), 270000);
}

// With chroma 0, lightness 50000 gives grey at 128 of 255 levels. Full red reads chroma 100 (255 ×
// 0.392…). A negative hue wraps: for (255, 0, 10), (0 − 10) × 60000 / 255 + 360000 ≈ 357647.
TEST(HslModel, GreyAndColourConversions)
{
    const rgb_fraction grey = hsl_to_rgb(0, 50000, 0);
    EXPECT_EQ(grey.r, static_cast<float>(128.0 / 255.0));
    EXPECT_EQ(grey.g, grey.r);
    EXPECT_EQ(hsl_to_rgb(0, 100000, 0).r, 1.0f);
    EXPECT_EQ(hsl_to_rgb(0, 0, 0).r, 0.0f);

    const hsl_reading red = rgb_to_hsl(255, 0, 0);
    EXPECT_EQ(red.hue, 0.0);
    EXPECT_EQ(red.chroma, 255 * 0.39215686274509803);
    const hsl_reading magenta_red = rgb_to_hsl(255, 0, 10);
    EXPECT_DOUBLE_EQ(magenta_red.hue, (0.0 - 10.0) * 60000.0 / 255.0 + 360000.0);
    EXPECT_DOUBLE_EQ(rgb_to_hsl(0, 255, 0).hue, 120000.0);
    EXPECT_DOUBLE_EQ(rgb_to_hsl(0, 0, 255).hue, 240000.0);
}

// The master point is index 0. At chroma 100 it moves grey toward the hue, raising that channel to
// 49344 and lowering the others to 16448. At 60 degrees green falls a fraction short of 49344
// through float rounding, and 360 matches 0 exactly.
TEST(WheelPoints, MasterDestinations)
{
    struct row {
        float hue;
        argb_float destination;
    };
    const row rows[] = {
        {0.0f, {65535.0f, 49344.0f, 16448.0f, 16448.0f}},
        {120.0f, {65535.0f, 16448.0f, 49344.0f, 16448.0f}},
        {240.0f, {65535.0f, 16448.0f, 16448.0f, 49344.0f}},
        {60.0f, {65535.0f, 49344.0f, 49343.2265625f, 16448.0f}},
        {360.0f, {65535.0f, 49344.0f, 16448.0f, 16448.0f}},
    };
    for (const row& r : rows) {
        look_settings settings = default_look_settings();
        set_look_setting(settings, "Master Chroma", 100.0f);
        set_look_setting(settings, "Master Hue", r.hue);
        const control_point master = wheel_control_points(settings)[0];
        EXPECT_TRUE(same_bits(master.destination, r.destination))
            << r.hue << ": " << master.destination.r << " " << master.destination.g << " " << master.destination.b;
    }
}

// At default settings each point's destination equals its source bit for bit, so no wheel moves a
// colour. The four sizes are fixed per point.
TEST(WheelPoints, DefaultsMoveNothing)
{
    const auto points = wheel_control_points(default_look_settings());
    EXPECT_TRUE(same_bits(points[0].source, argb_float{65535.0f, 32896.0f, 32896.0f, 32896.0f}));
    for (const control_point& point : points)
        EXPECT_TRUE(same_bits(point.source, point.destination));
    EXPECT_EQ(points[0].size, 140.0f);
    EXPECT_EQ(points[1].size, 75.0f);
    EXPECT_EQ(points[2].size, 90.0f);
    EXPECT_EQ(points[3].size, 90.0f);
}

// With lightness and range at -10, the shadows destination clamps to black even at full chroma.
TEST(WheelPoints, ShadowsBelowBlackGoToBlack)
{
    look_settings settings = default_look_settings();
    set_look_setting(settings, "Shadows Chroma", 100.0f);
    set_look_setting(settings, "Shadows Lightness", -10.0f);
    set_look_setting(settings, "Shadows Range", -10.0f);
    const control_point shadows = wheel_control_points(settings)[1];
    EXPECT_TRUE(same_bits(shadows.destination, argb_float{65535.0f, 0.0f, 0.0f, 0.0f}));
    // The source is the grey of 13 % lightness.
    EXPECT_EQ(shadows.source.r, hsl_level_fraction(13000) * 65535.0f);
}

// Each angle splits linearly between the two neighbouring quarter directions. At 315 degrees the
// weight is half on the last and half on the first, and 360 wraps back to the first alone.
TEST(AngleWeights, QuartersAndWrap)
{
    struct row {
        float angle;
        std::array<float, 4> weights;
    };
    const row rows[] = {
        {0.0f, {1, 0, 0, 0}},       {45.0f, {0.5f, 0.5f, 0, 0}}, {90.0f, {0, 1, 0, 0}},
        {135.0f, {0, 0.5f, 0.5f, 0}}, {270.0f, {0, 0, 0, 1}},     {315.0f, {0.5f, 0, 0, 0.5f}},
        {360.0f, {1, 0, 0, 0}},
    };
    for (const row& r : rows)
        EXPECT_EQ(angle_weights(r.angle), r.weights) << r.angle;
}

// The fixture is built with true, unlike RebuildWithoutResources, which uses false and finds every
// resource direction a no-op.
class Rebuild : public ::testing::Test {
protected:
    Rebuild() : with_files(true) {}
    test::look_fixture with_files;
};

// Bypass must ignore every setting and return the identity bit for bit, even with strong settings
// applied.
TEST_F(Rebuild, BypassGivesExactlyTheIdentity)
{
    look_settings settings = default_look_settings();
    settings.bypass = true;
    set_look_setting(settings, "Master Chroma", 80.0f);
    set_look_setting(settings, "Sky Strength", 100.0f);
    set_look_setting(settings, "Mids Saturation", -50.0f);
    const lattice lut = with_files.rebuild(settings);
    const lattice identity = identity_lattice();
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(lut[i], identity[i]));
}

// The grid runs from index 0 to 16. Index 1 comes out as 16/255 and index 8 as 128/255, so even
// the default look passes through the HSL quantisation.
TEST_F(Rebuild, DefaultLookQuantisesThroughTheHslModel)
{
    const lattice lut = with_files.rebuild(default_look_settings());
    const float level16 = static_cast<float>(16.0 / 255.0);
    const float level128 = static_cast<float>(128.0 / 255.0);
    EXPECT_TRUE(same_bits(lut[lattice_index(1, 1, 1)], argb_float{1.0f, level16, level16, level16}));
    EXPECT_TRUE(same_bits(lut[lattice_index(8, 8, 8)], argb_float{1.0f, level128, level128, level128}));
    EXPECT_TRUE(same_bits(lut[lattice_index(0, 0, 0)], argb_float{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(same_bits(lut[lattice_index(16, 16, 16)], argb_float{1.0f, 1.0f, 1.0f, 1.0f}));
}

// For each of the five angle settings, 360 must rebuild the same lattice as 0, with all five
// strengths at 70 so that each angle actually has an effect.
TEST_F(Rebuild, HueOf360LooksLikeZero)
{
    for (const char* name : {"Master Hue", "Mids Hue", "Sky Angle", "Film Contrast Angle", "Skin Angle"}) {
        look_settings zero = default_look_settings();
        for (const char* strength : {"Master Chroma", "Mids Chroma", "Sky Strength", "Film Contrast Strength",
                                     "Skin Tone Strength"})
            set_look_setting(zero, strength, 70.0f);
        look_settings full = zero;
        set_look_setting(full, name, 360.0f);
        const lattice a = with_files.rebuild(zero);
        const lattice b = with_files.rebuild(full);
        for (std::size_t i = 0; i < lattice_size; ++i)
            ASSERT_TRUE(same_bits(a[i], b[i])) << name << " entry " << i;
    }
}

// Each stage on its own, against the lattice operations it is made of.
TEST_F(Rebuild, SkyAt45AddsHalfOfTwoDirections)
{
    // At 45 degrees angle_weights gives 0.5 to each of two sky directions, so each delta is scaled
    // by 100 × 0.5 × 0.01 = 0.5. The deltas are gathered in t on the falloff-warped identity
    // before being added once.
    look_settings settings = default_look_settings();
    set_look_setting(settings, "Sky Strength", 100.0f);
    set_look_setting(settings, "Sky Angle", 45.0f);

    lattice expected = identity_lattice();
    warp_lattice(expected, with_files.falloff.data(), nullptr, nullptr);
    lattice t = identity_lattice();
    add_lut_delta(t, with_files.luts->sky_dark_turquoise, 0, (100.0f * 0.5f) * 0.01f);
    add_lut_delta(t, with_files.luts->sky_100, 0, (100.0f * 0.5f) * 0.01f);
    add_lut_delta(expected, t, 1, 1.0f);
    // Wheels at their defaults leave the identity; the skin stage at its
    // defaults changes nothing; then the HSL pass.
    apply_global_chroma_luminance(settings, expected);

    const lattice lut = with_files.rebuild(settings);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(lut[i], expected[i])) << i;
}

// Full negative highlight saturation must equal the default rebuild composed with the saturation
// lattice at weight 1.
TEST_F(Rebuild, FullNegativeSaturationIsAPureComposition)
{
    look_settings settings = default_look_settings();
    set_look_setting(settings, "Highlights Saturation", -100.0f);
    lattice expected = with_files.rebuild(default_look_settings());
    lattice composed = expected;
    compose_lut(composed, with_files.luts->saturation_minus100_lichter, 1.0f);
    const lattice lut = with_files.rebuild(settings);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(lut[i], composed[i])) << i;
}

// 300 degrees lies a third of the way from 270 to 360, so w[3] = 2/3 and w[0] = 1/3. The strengths
// are 80 × 1/3 × 0.01 ≈ 0.267 and 80 × 2/3 × 0.01 ≈ 0.533, each added to the default rebuild.
TEST_F(Rebuild, FilmContrastLimitsEachDirection)
{
    look_settings settings = default_look_settings();
    set_look_setting(settings, "Film Contrast Strength", 80.0f);
    set_look_setting(settings, "Film Contrast Angle", 300.0f);
    lattice expected = with_files.rebuild(default_look_settings());
    const auto w = angle_weights(300.0f);
    add_lut_delta(expected, with_files.luts->film_contrast_highlights_north, 1, (80.0f * w[0]) * 0.01f);
    add_lut_delta(expected, with_files.luts->filmkontrast_100, 1, (80.0f * w[3]) * 0.01f);
    const lattice lut = with_files.rebuild(settings);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(lut[i], expected[i])) << i;
}

// Chroma -100 must leave every entry grey, with r, g and b equal. Luminance 100 alone must push
// every entry to opaque white.
TEST_F(Rebuild, GlobalChromaZeroesChromaAndLuminanceShiftsLightness)
{
    look_settings settings = default_look_settings();
    set_look_setting(settings, "Global Chroma", -100.0f);
    const lattice grey = with_files.rebuild(settings);
    for (const argb_float& entry : grey)
        ASSERT_TRUE(entry.r == entry.g && entry.g == entry.b);

    set_look_setting(settings, "Global Chroma", 0.0f);
    set_look_setting(settings, "Global Luminance", 100.0f);
    const lattice white = with_files.rebuild(settings);
    for (const argb_float& entry : white)
        ASSERT_TRUE(same_bits(entry, argb_float{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(RebuildWithoutResources, EveryResourceDirectionIsANoOp)
{
    const test::look_fixture without_files(false);
    const lattice plain = without_files.rebuild(default_look_settings());
    look_settings settings = default_look_settings();
    for (const char* name : {"Sky Strength", "Greenery Strength", "Film Contrast Strength"})
        set_look_setting(settings, name, 100.0f);
    for (const char* name : {"Shadows Saturation", "Mids Saturation", "Highlights Saturation"})
        set_look_setting(settings, name, -100.0f);
    const lattice lut = without_files.rebuild(settings);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(lut[i], plain[i])) << i;
}

// Names map to fields: "Highlights" selects zones[2] and "Global Bypass" sets the bypass flag. A
// bare group name such as "Shadows" or "Sky" names no setting, so set_look_setting returns false.
TEST(LookSettings, NamesAndMaxima)
{
    look_settings settings = default_look_settings();
    EXPECT_EQ(settings.master_hue.max, 360.0f);
    EXPECT_EQ(settings.zones[2].range.max, 10.0f);
    EXPECT_EQ(settings.protect_skin_tones.max, 100.0f);
    EXPECT_TRUE(set_look_setting(settings, "Highlights Smoothness", -40.0f));
    EXPECT_EQ(settings.zones[2].smoothness.value, -40.0f);
    EXPECT_TRUE(set_look_setting(settings, "Global Bypass", 1.0f));
    EXPECT_TRUE(settings.bypass);
    EXPECT_FALSE(set_look_setting(settings, "Shadows", 1.0f));
    EXPECT_FALSE(set_look_setting(settings, "Sky", 1.0f));
}

} // namespace
} // namespace hv1
