// The random look's draws: which generator outputs feed which row, and the
// seed when the system has no random device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "editor/random_look.h"

namespace hv1 {
namespace {

// A 32-bit generator that hands out a script of outputs (0 once it runs out)
// and keeps every output it gave.
class scripted_generator {
public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    explicit scripted_generator(std::vector<result_type> script) : script_(std::move(script)) {}

    result_type operator()()
    {
        const result_type r = given.size() < script_.size() ? script_[given.size()] : 0;
        given.push_back(r);
        return r;
    }

    std::vector<result_type> given;

private:
    std::vector<result_type> script_;
};

// A Mersenne Twister that keeps every output it gave.
class recording_generator {
public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    explicit recording_generator(std::uint32_t seed) : engine_(seed) {}

    result_type operator()()
    {
        given.push_back(static_cast<result_type>(engine_()));
        return given.back();
    }

    std::vector<result_type> given;

private:
    std::mt19937 engine_;
};

// U(a, b) over the outputs r1 then r2, in double.
double uniform(double a, double b, std::uint32_t r1, std::uint32_t r2)
{
    return (b - a) * (static_cast<double>(r1) + static_cast<double>(r2) * 0x1p32) / 0x1p64 + a;
}

// How each row of the look comes about; output is the index of the first
// generator output the row takes.
struct row_rule {
    const char* name;
    enum { fixed, draw, whole_hue, mids_hue, mids_chroma } kind;
    double a; // the fixed value, or the lower end of the draw
    double b;
    std::size_t output;
};

constexpr row_rule look_rules[] = {
    {"Master Hue", row_rule::fixed, 0, 0, 0},
    {"Master Chroma", row_rule::fixed, 0, 0, 0},
    {"Global Chroma", row_rule::draw, -100, 35, 0},
    {"Global Luminance", row_rule::fixed, 0, 0, 0},
    {"Shadows Hue", row_rule::whole_hue, 0, 360, 2},
    {"Shadows Chroma", row_rule::draw, 0, 55, 4},
    {"Shadows Range", row_rule::fixed, 7, 0, 0},
    {"Shadows Lightness", row_rule::fixed, 0, 0, 0},
    {"Shadows Smoothness", row_rule::fixed, 70, 0, 0},
    {"Shadows Saturation", row_rule::draw, -25, 25, 6},
    {"Mids Hue", row_rule::mids_hue, 0, 0, 8},
    {"Mids Chroma", row_rule::mids_chroma, 0, 100, 9},
    {"Mids Range", row_rule::fixed, 10, 0, 0},
    {"Mids Lightness", row_rule::fixed, 0, 0, 0},
    {"Mids Smoothness", row_rule::fixed, 100, 0, 0},
    {"Mids Saturation", row_rule::draw, -25, 25, 11},
    {"Highlights Hue", row_rule::fixed, 0, 0, 0},
    {"Highlights Chroma", row_rule::fixed, 0, 0, 0},
    {"Highlights Range", row_rule::fixed, 0, 0, 0},
    {"Highlights Lightness", row_rule::fixed, 0, 0, 0},
    {"Highlights Smoothness", row_rule::fixed, 0, 0, 0},
    {"Highlights Saturation", row_rule::draw, -25, 25, 13},
    {"Protect Skin Tones", row_rule::draw, 0, 100, 15},
    {"Skin Angle", row_rule::draw, 0, 360, 17},
    {"Skin Tone Strength", row_rule::draw, -20, 20, 19},
    {"Skin Tone Brightness", row_rule::draw, -25, 25, 21},
    {"Sky Angle", row_rule::draw, 0, 360, 23},
    {"Sky Strength", row_rule::draw, 0, 100, 25},
    {"Greenery Angle", row_rule::draw, 0, 360, 27},
    {"Greenery Strength", row_rule::draw, 0, 100, 29},
    {"Film Contrast Angle", row_rule::draw, 0, 360, 31},
    {"Film Contrast Strength", row_rule::draw, -70, 70, 33},
};
constexpr std::size_t look_outputs = 35;

// The row's value from the generator's outputs, by the rule alone.
float expected_value(const row_rule& rule, const std::vector<std::uint32_t>& r)
{
    const auto u = [&r](double a, double b, std::size_t i) { return uniform(a, b, r[i], r[i + 1]); };
    const int shadows_hue = static_cast<int>(u(0, 360, 2));
    switch (rule.kind) {
    case row_rule::fixed:
        return static_cast<float>(rule.a);
    case row_rule::draw:
        return static_cast<float>(u(rule.a, rule.b, rule.output));
    case row_rule::whole_hue:
        return static_cast<float>(shadows_hue);
    case row_rule::mids_hue:
        return static_cast<float>((r[rule.output] & 1u) == 0 ? (shadows_hue + 180) % 360 : shadows_hue);
    case row_rule::mids_chroma:
        return static_cast<float>(u(0, 55, 4) * u(rule.a, rule.b, rule.output) / 100.0);
    }
    return NAN;
}

TEST(RandomLook, RowsTakeTheGeneratorsOutputsInTableOrder)
{
    for (const std::uint32_t seed : {1u, 5489u, 20261212u, 0xffffffffu}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        recording_generator generator(seed);
        const random_look look = draw_random_look(generator);
        ASSERT_EQ(generator.given.size(), look_outputs);
        for (std::size_t i = 0; i < random_look_rows; ++i) {
            const row_rule& rule = look_rules[i];
            EXPECT_STREQ(look[i].name, rule.name);
            // Bit for bit: the standard distribution is the rule's formula.
            EXPECT_EQ(look[i].value, expected_value(rule, generator.given)) << rule.name;
        }
    }
}

TEST(RandomLook, MidsHueIsOppositeTheShadowsOnAnEvenOutput)
{
    const struct {
        int shadows_hue;
        std::uint32_t decider; // the output after Shadows Saturation
        float mids_hue;
    } cases[] = {
        {300, 2, 120.0f},
        {300, 3, 300.0f},
        {10, 0xfffffffeu, 190.0f},
        {179, 1, 179.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shadows_hue) + " / " + std::to_string(c.decider));
        // U(0, 360) = 360 * r2 / 2^32 with r1 = 0: halfway into the wanted degree.
        const auto r2 = static_cast<std::uint32_t>((c.shadows_hue + 0.5) / 360.0 * 0x1p32);
        scripted_generator generator({0, 0, 0, r2, 0, 0, 0, 0, c.decider});
        const random_look look = draw_random_look(generator);
        EXPECT_EQ(look[4].value, static_cast<float>(c.shadows_hue));
        EXPECT_EQ(look[10].value, c.mids_hue);
    }
}

TEST(RandomLook, SeedsWithoutTheRandomDevice)
{
    // A device the standard library cannot open throws inside; the seed
    // then comes from the clock and differs from one look to the next.
    std::uint32_t seeds[2] = {};
    for (auto& seed : seeds)
        EXPECT_NO_THROW(seed = random_look_seed("/dev/no-such-random-device"));
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_NO_THROW(random_look_seed());
}

} // namespace
} // namespace hv1
