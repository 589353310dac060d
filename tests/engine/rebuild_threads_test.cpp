/*
 * Rebuilds each look in a table of settings twice, once with rebuild_threads::calling and once
 * with rebuild_threads::pool, and requires identical bits. It then runs many pooled rebuilds at
 * once from inside dispatch_apply tasks and compares them with the calling-thread results.
 * settings_of turns a case into look_settings, starting from the defaults. rebuild starts every
 * run from the identity lattice, and first_difference reports where two lattices part. All
 * rebuilds in a test share one look_fixture, whose resources go to each rebuild_look call.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/engine_fixtures.h"
#include "engine/look_model.h"
#include "shared/dispatch.h"

// The rebuild on the worker pool against the rebuild on the calling thread:
// the same lattice to the bit for every kind of look, also when the rebuilds
// themselves run as tasks of the pool, as a preview render starts them.

namespace hv1 {
namespace {

using test::same_bits;

// One look: a label for failure messages and the settings applied over the defaults; an empty
// list, as in the defaults case, keeps the defaults.
struct threads_case {
    const char* look;
    std::vector<std::pair<const char*, float>> settings;
};

const std::vector<threads_case>& threads_cases()
{
    // Built once on first call and shared by both tests, so the concurrent test covers the same
    // looks as the comparison test.
    static const std::vector<threads_case> cases = {
        {"defaults", {}},
        {"every stage",
         {{"Master Hue", 200},          {"Master Chroma", 40},          {"Global Chroma", 20},
          {"Global Luminance", -10},    {"Shadows Hue", 220},           {"Shadows Chroma", 60},
          {"Shadows Range", -3},        {"Shadows Lightness", 2},       {"Shadows Smoothness", 30},
          {"Shadows Saturation", 30},   {"Mids Hue", 35},               {"Mids Chroma", 25},
          {"Mids Range", 2},            {"Mids Lightness", -2},         {"Mids Smoothness", -20},
          {"Mids Saturation", -40},     {"Highlights Hue", 50},         {"Highlights Chroma", 45},
          {"Highlights Range", 1},      {"Highlights Lightness", 3},    {"Highlights Smoothness", 10},
          {"Highlights Saturation", 50}, {"Sky Angle", 45},             {"Sky Strength", 70},
          {"Greenery Angle", 135},      {"Greenery Strength", 60},      {"Film Contrast Angle", 300},
          {"Film Contrast Strength", 50}, {"Skin Angle", 45},           {"Skin Tone Strength", 80},
          {"Skin Tone Brightness", 30}, {"Protect Skin Tones", 60}}},
        {"bypass", {{"Global Bypass", 1}, {"Master Chroma", 80}, {"Sky Strength", 100}}},
        {"wheels pushed hard",
         {{"Master Chroma", 100}, {"Shadows Chroma", 100}, {"Shadows Lightness", -100},
          {"Highlights Chroma", 100}, {"Highlights Lightness", 100}, {"Mids Smoothness", 100}}},
        {"skin chroma down, protection on the lower half",
         {{"Skin Angle", 180}, {"Skin Tone Strength", 100}, {"Protect Skin Tones", 25}, {"Sky Strength", 90}}},
        {"skin towards red, darker, full protection",
         {{"Skin Angle", 270}, {"Skin Tone Strength", 100}, {"Skin Tone Brightness", -100},
          {"Protect Skin Tones", 100}, {"Master Chroma", 60}}},
        {"full saturations", {{"Shadows Saturation", -100}, {"Mids Saturation", 100}, {"Highlights Saturation", 100}}},
        {"global chroma and luminance at their ends", {{"Global Chroma", -100}, {"Global Luminance", 100}}},
        {"film contrast and greenery on every quarter",
         {{"Film Contrast Angle", 135}, {"Film Contrast Strength", 100}, {"Greenery Angle", 330},
          {"Greenery Strength", 100}}},
    };
    return cases;
}

look_settings settings_of(const threads_case& c)
{
    look_settings settings = default_look_settings();
    // set_look_setting reports false on a name it does not take, which fails the test with that
    // name instead of silently keeping the default.
    for (const auto& [name, value] : c.settings)
        EXPECT_TRUE(set_look_setting(settings, name, value)) << name;
    return settings;
}

class RebuildThreads : public ::testing::Test {
protected:
    RebuildThreads() : fixture(true) {}

    lattice rebuild(const look_settings& settings, rebuild_threads threads) const
    {
        // Both modes start from the same identity lattice, so any difference in output comes from
        // the rebuild alone.
        lattice lut = identity_lattice();
        rebuild_look(settings, fixture.resources(), lut, threads);
        return lut;
    }

    // Gives the index of the first point whose bits differ, or lattice_size when all match, so a
    // failure message shows where the two lattices part.
    static std::size_t first_difference(const lattice& x, const lattice& y)
    {
        for (std::size_t i = 0; i < lattice_size; ++i)
            if (!same_bits(x[i], y[i]))
                return i;
        return lattice_size;
    }

    test::look_fixture fixture;
};

TEST_F(RebuildThreads, PoolGivesTheCallingThreadsBits)
{
    for (const threads_case& c : threads_cases()) {
        const look_settings settings = settings_of(c);
        const lattice alone = rebuild(settings, rebuild_threads::calling);
        const lattice pooled = rebuild(settings, rebuild_threads::pool);
        EXPECT_EQ(first_difference(alone, pooled), lattice_size) << c.look;
    }
}

// Many rebuilds at once, each a task of the pool that starts its own loop
// on it: none may wait for another, and each gets its own look's bits.
TEST_F(RebuildThreads, RebuildsInsidePoolTasksFinishWithTheSameBits)
{
    const std::vector<threads_case>& cases = threads_cases();
    std::vector<lattice> expected;
    std::vector<look_settings> settings;
    for (const threads_case& c : cases) {
        settings.push_back(settings_of(c));
        // The reference bits are made on the calling thread before any pool work starts.
        expected.push_back(rebuild(settings.back(), rebuild_threads::calling));
    }

    constexpr std::size_t rounds = 4;
    // Four rounds of every case; with the nine cases that is 36 tasks, and task k uses case k % 9,
    // so task 10 uses the second case.
    const std::size_t count = cases.size() * rounds;
    // Sized before dispatch so each task writes only its own slot and nothing is reallocated while
    // tasks run.
    std::vector<lattice> results(count, identity_lattice());
    dispatch_apply(count, [&](std::size_t k) {
        rebuild_look(settings[k % cases.size()], fixture.resources(), results[k], rebuild_threads::pool);
    });
    for (std::size_t k = 0; k < count; ++k)
        EXPECT_EQ(first_difference(results[k], expected[k % cases.size()]), lattice_size) << cases[k % cases.size()].look;
}

TEST_F(RebuildThreads, LatticeOfTheWrongSizeIsRefusedEitherWay)
{
    for (const rebuild_threads threads : {rebuild_threads::calling, rebuild_threads::pool}) {
        // One point short of lattice_size; each mode has to throw std::out_of_range on it.
        lattice short_lut(lattice_size - 1);
        EXPECT_THROW(rebuild_look(default_look_settings(), fixture.resources(), short_lut, threads),
                     std::out_of_range);
    }
}

} // namespace
} // namespace hv1
