/*
 * Tests the skin-tone stage of the look pipeline and the helper that turns a skin angle and
 * strength into two axis weights. Each test builds settings by name, runs apply_skin_tones on a
 * copy of a starting lattice, and compares the result bit for bit against a reference computed
 * here. The reference uses the same mask blend and add_lut_delta call, or HSL chroma readings for
 * the chroma axis. The hue axis (kx) picks gelbsucht for positive and sonnenbrand for negative
 * values. The chroma axis (ky) moves HSL chroma. Brightness blends whole lattices, and protection
 * pulls a graded lattice back towards the identity through the skin masks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/engine_fixtures.h"
#include "engine/hsl_model.h"
#include "engine/look_model.h"
#include "engine/skin_tone_data.h"

namespace hv1 {
namespace {

using test::same_bits;

// Each test gets its own look_fixture, which supplies the resources passed to the stage and the
// four skin lattices used as references.
class SkinStage : public ::testing::Test {
protected:
    SkinStage() : fixture(false) {}

    // A graded lattice with every lane in 0..1, as the earlier stages leave it.
    static lattice graded()
    {
        // A fixed seed keeps the graded lattice, and so every bitwise comparison built on it, the
        // same on every run.
        std::mt19937 random(21);
        std::uniform_real_distribution<float> shift(-0.2f, 0.2f);
        lattice lut = identity_lattice();
        for (auto& entry : lut) {
            const auto keep = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
            // Every lane is shifted by up to 0.2 either way and clamped into 0..1, and alpha is
            // set to exactly 1.
            entry = {1.0f, keep(entry.r + shift(random)), keep(entry.g + shift(random)), keep(entry.b + shift(random))};
        }
        return lut;
    }

    // The start lattice is taken by value, so the caller's lattice is untouched and the changed
    // copy is returned.
    lattice skin(float angle, float strength, float brightness, float protect, lattice start = identity_lattice())
    {
        look_settings settings = default_look_settings();
        set_look_setting(settings, "Skin Angle", angle);
        set_look_setting(settings, "Skin Tone Strength", strength);
        set_look_setting(settings, "Skin Tone Brightness", brightness);
        set_look_setting(settings, "Protect Skin Tones", protect);
        // All four skin settings are set on every call, so a test that passes 0 for a setting
        // really turns that part of the stage off.
        apply_skin_tones(settings, fixture.resources(), start);
        return start;
    }

    // The lattice blended towards k where the extreme skin mask selects skin.
    static lattice masked_towards(const lattice& k, float strength)
    {
        // Where the extreme mask is 0 the entry becomes k; where it is 1 it stays the identity;
        // weights in between mix the two linearly.
        lattice w = identity_lattice();
        for (std::size_t i = 0; i < lattice_size; ++i)
            w[i] = (k[i] - w[i]) * (1.0f - lut_masks::select_skintones_extreme[i]) + w[i];
        lattice u = identity_lattice();
        // The masked target is applied to a fresh identity with weight 1 and the given strength,
        // and the test expects the stage to produce exactly this result.
        add_lut_delta(u, w, 1, strength);
        return u;
    }

    // Built by the fixture's constructor before each test body runs, so skin() can read its
    // resources in any test.
    test::look_fixture fixture;
};

TEST(SkinAxes, DirectionsOnTheSquareAndStrengths)
{
    struct row {
        float angle;
        float strength;
        float kx;
        float ky;
    };
    // Angles run clockwise from +ky: 0° is pure chroma and 90° is pure positive hue. At 45° both
    // axes reach 1, so the directions lie on a square rather than a circle. Strength scales both
    // linearly, e.g. 50 gives ky 0.5.
    const row rows[] = {
        {0.0f, 100.0f, 0.0f, 1.0f},    {45.0f, 100.0f, 1.0f, 1.0f},   {90.0f, 100.0f, 1.0f, 0.0f},
        {135.0f, 100.0f, 1.0f, -1.0f}, {180.0f, 100.0f, 0.0f, -1.0f}, {225.0f, 100.0f, -1.0f, -1.0f},
        {270.0f, 100.0f, -1.0f, 0.0f}, {315.0f, 100.0f, -1.0f, 1.0f}, {360.0f, 100.0f, 0.0f, 1.0f},
        {0.0f, 50.0f, 0.0f, 0.5f},     {0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const row& r : rows) {
        // The angle is also streamed into each failure message, so a wrong row can be found from
        // the output.
        const skin_axes axes = skin_tone_axes(r.angle, r.strength);
        EXPECT_FLOAT_EQ(axes.kx, r.kx) << r.angle;
        EXPECT_FLOAT_EQ(axes.ky, r.ky) << r.angle;
    }
    // Below strength 0.1 a full axis stays under the 0.001 threshold.
    EXPECT_LT(std::fabs(skin_tone_axes(0.0f, 0.09f).ky), 0.001f);
    // |ky| 0.02 gives h = trunc(0.8) = 0.
    EXPECT_FLOAT_EQ(skin_tone_axes(0.0f, 2.0f).ky, 0.02f);
}

// With every setting at 0 the stage must skip all its work, so even float bits of a graded lattice
// may not change.
TEST_F(SkinStage, AllZeroLeavesTheLatticeUnchanged)
{
    const lattice start = graded();
    const lattice out = skin(0, 0, 0, 0, start);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(out[i], start[i]));
}

TEST_F(SkinStage, HueAxisUsesOnlyTheLatticeOfItsSide)
{
    struct row {
        float angle;
        const lattice* k;
    };
    // Angle 90 gives kx = +1 and should use only gelbsucht; angle 270 gives kx = -1 and should use
    // only sonnenbrand.
    const row rows[] = {{90.0f, &fixture.gelbsucht}, {270.0f, &fixture.sonnenbrand}};
    for (const row& r : rows) {
        // Strength 1.0 here matches the full axis value |kx| = 1 at strength 100.
        const lattice expected = masked_towards(*r.k, 1.0f);
        const lattice out = skin(r.angle, 100.0f, 0, 0);
        for (std::size_t i = 0; i < lattice_size; ++i)
            ASSERT_TRUE(same_bits(out[i], expected[i])) << r.angle << " entry " << i;
    }
}

TEST_F(SkinStage, ChromaAxisRaisesSkinChromaByForty)
{
    // Angle 0 at strength 100 gives ky = 1 and kx = 0, so only the chroma change acts.
    const lattice out = skin(0.0f, 100.0f, 0, 0);
    int checked = 0;
    for (std::size_t i = 0; i < lattice_size; ++i) {
        const argb_float id = identity_lattice()[i];
        const hsl_reading before = rgb_to_hsl(id.r * 255.0f, id.g * 255.0f, id.b * 255.0f);
        const hsl_reading after = rgb_to_hsl(out[i].r * 255.0f, out[i].g * 255.0f, out[i].b * 255.0f);
        // The three cases are greys, fully unmasked skin points and fully masked points; points
        // with partial mask weights are not checked. Skin points are checked only when their
        // chroma is above 7 and chroma + 40 still fits under the HSL limit 100 - 2·|L - 50|. For
        // example, L = 70 gives a limit of 60, so only chroma below 20 qualifies.
        if (before.chroma <= 1.0) {
            // Greys take only the model's rounding.
            ASSERT_NEAR(after.chroma, before.chroma, 0.5) << i;
        } else if (lut_masks::select_skintones_extreme[i] == 0.0f && before.chroma > 7.0 &&
                   before.chroma + 40.0 < 100.0 - std::abs(before.lightness - 50.0) * 2.0) {
            // Half a unit of tolerance covers the rounding of the 0..255 conversion.
            ASSERT_NEAR(after.chroma, before.chroma + 40.0, 0.5) << i;
            ++checked;
        } else if (lut_masks::select_skintones_extreme[i] == 1.0f) {
            ASSERT_NEAR(after.chroma, before.chroma, 0.5) << i;
        }
    }
    // Makes sure the exact-plus-forty branch ran at least once, so the test cannot pass by
    // checking nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(SkinStage, ChromaAxisDownwardsStopsAtZero)
{
    // Angle 180 gives ky = -1, a chroma change of -40.
    const lattice out = skin(180.0f, 100.0f, 0, 0);
    for (std::size_t i = 0; i < lattice_size; ++i) {
        if (lut_masks::select_skintones_extreme[i] != 0.0f)
            continue;
        const hsl_reading after = rgb_to_hsl(out[i].r * 255.0f, out[i].g * 255.0f, out[i].b * 255.0f);
        ASSERT_GE(after.chroma, 0.0);
        const argb_float id = identity_lattice()[i];
        const hsl_reading before = rgb_to_hsl(id.r * 255.0f, id.g * 255.0f, id.b * 255.0f);
        // Any unmasked skin colour with chroma of 40 or less would go negative, so it must be
        // clamped to (near) zero instead.
        if (before.chroma > 7.0 && before.chroma <= 40.0) {
            ASSERT_LT(after.chroma, 1.0) << i;
        }
    }
}

TEST_F(SkinStage, WeakStrengthsAreSkippedOrOnlyRound)
{
    // Strength 0.09 on a full axis: |k| below 0.001, nothing happens.
    const lattice start = graded();
    // Brightness 0.05 and protection 0.05 are too small to act as well, so the whole call must
    // leave the graded lattice bit for bit as it was.
    const lattice skipped = skin(0.0f, 0.09f, 0.05f, 0.05f, start);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(skipped[i], start[i]));

    // |ky| 0.02 gives h = 0, but the pass through the integer model still rounds.
    const lattice rounded = skin(0.0f, 2.0f, 0, 0);
    const lattice identity = identity_lattice();
    int moved = 0;
    for (std::size_t i = 0; i < lattice_size; ++i) {
        // Counts entries whose bits differ, which shows the rounding did happen, while the
        // tolerance below shows it stayed tiny.
        moved += same_bits(rounded[i], identity[i]) ? 0 : 1;
        ASSERT_NEAR(rounded[i].r, identity[i].r, 0.01f);
    }
    EXPECT_GT(moved, 0);
}

TEST_F(SkinStage, DiagonalUsesBothAxes)
{
    // At 45° both axes are 1, so the result should be the chroma-only lattice with the full masked
    // gelbsucht delta added on top.
    const lattice diagonal = skin(45.0f, 100.0f, 0, 0);
    const lattice chroma_only = skin(0.0f, 100.0f, 0, 0);
    // The expected order is chroma first, then the hue delta; adding them the other way round
    // could change the float bits.
    lattice expected = chroma_only;
    lattice w = identity_lattice();
    for (std::size_t i = 0; i < lattice_size; ++i)
        w[i] = (fixture.gelbsucht[i] - w[i]) * (1.0f - lut_masks::select_skintones_extreme[i]) + w[i];
    add_lut_delta(expected, w, 1, 1.0f);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(diagonal[i], expected[i])) << i;
}

TEST_F(SkinStage, BrightnessBlendsTheWholeLatticeUnmasked)
{
    struct row {
        float brightness;
        const lattice* k;
    };
    // -100 must give exactly haut_dunkler and +100 exactly haut_heller, starting from the
    // identity, with no mask applied.
    for (const row& r : {row{-100.0f, &fixture.haut_dunkler}, row{100.0f, &fixture.haut_heller}}) {
        const lattice out = skin(0, 0, r.brightness, 0);
        for (std::size_t i = 0; i < lattice_size; ++i)
            ASSERT_TRUE(same_bits(out[i], (*r.k)[i])) << r.brightness << " entry " << i;
    }
}

TEST_F(SkinStage, ProtectionMasks)
{
    const lattice start = graded();
    const auto& m_skin = lut_masks::select_skintones;
    const auto& m_ext = lut_masks::select_skintones_extreme;
    struct row {
        float protect;
        std::function<float(std::size_t)> mask;
    };
    // Each mask is written as a blend a·(1 - t) + b·t: protection 25 blends halfway from all-ones
    // to m_skin, 50 gives m_skin, and 100 blends fully into m_ext.
    const row rows[] = {
        {50.0f, [&](std::size_t i) { return 1.0f * (1.0f - 1.0f) + m_skin[i] * 1.0f; }},
        {100.0f, [&](std::size_t i) { return m_skin[i] * (1.0f - 1.0f) + m_ext[i] * 1.0f; }},
        {25.0f, [&](std::size_t i) { return 1.0f * (1.0f - 0.5f) + m_skin[i] * 0.5f; }},
    };
    const lattice identity = identity_lattice();
    for (const row& r : rows) {
        // Only protection is non-zero, so any change comes from pulling the graded start back
        // towards the identity.
        const lattice out = skin(0, 0, 0, r.protect, start);
        for (std::size_t i = 0; i < lattice_size; ++i) {
            // A weight of 1 keeps the graded value and a weight of 0 restores the identity; e.g. a
            // weight of 0.5 lands midway between the two.
            const argb_float expected = (identity[i] - start[i]) * (1.0f - r.mask(i)) + start[i];
            ASSERT_TRUE(same_bits(out[i], expected)) << r.protect << " entry " << i;
            // Fully protected skin colours return to their own colour.
            if (r.protect == 100.0f && m_ext[i] == 0.0f) {
                ASSERT_TRUE(same_bits(out[i], identity[i])) << i;
            }
        }
    }
}

} // namespace
} // namespace hv1
