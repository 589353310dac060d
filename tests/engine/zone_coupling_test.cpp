/*
 * Tests how each zone's Chroma and Lightness parameters in velmora are coupled when values are set
 * with the flag false. A chroma change rewrites the lightness, a lightness change limits the
 * chroma, and both move back towards the values that were asked for. The table tests build a
 * fresh, initialized effect for every row, while the other tests share the fixture's effect and
 * recording_host. Changes made with the flag true, and changes to other parameters, must leave the
 * pair untouched.
 */
#include <gtest/gtest.h>

#include "engine/velmora.h"
#include "shared/fixtures.h"

namespace hv1 {
namespace {

// Changes made inside the plug-in (flag false), as the editor makes them.
class ZoneCoupling : public ::testing::Test {
protected:
    // The host is built around the effect and then passed to initialize; OwnWritesDoNotEcho reads
    // the events it records.
    ZoneCoupling() : effect(std::make_shared<velmora>()), host(std::make_shared<test::recording_host>(effect))
    {
        // Every test looks parameters up through the effect, so initialize runs here, before any
        // test body.
        effect->initialize(host);
    }

    cparameter_continuous_v1& parameter(const std::string& name)
    {
        // The name must belong to a continuous parameter; a reference dynamic_cast throws
        // std::bad_cast for any other kind.
        return dynamic_cast<cparameter_continuous_v1&>(*effect->get_parameter(name));
    }
    float value(const std::string& name) { return parameter(name).get_value(); }
    // The flag false is the in-plug-in path that couples; OtherParametersAndHostChangesDoNotCouple
    // shows that true does not.
    void change(const std::string& name, float v) { parameter(name).set_value(v, false); }

    std::shared_ptr<velmora> effect;
    std::shared_ptr<test::recording_host> host;
};

TEST_F(ZoneCoupling, ChromaChangeRewritesLightnessThroughTheHslModel)
{
    struct row {
        const char* chroma;
        float value;
        const char* lightness;
        float expected;
    };
    // Each row sets one chroma and expects the lightness of the same zone; all three Mids rows
    // expect the same lightness whatever the chroma.
    const row rows[] = {
        {"Shadows Chroma", 0.0f, "Shadows Lightness", 0.04509804f},
        {"Shadows Chroma", 100.0f, "Shadows Lightness", 2.3039215f},
        {"Mids Chroma", 0.0f, "Mids Lightness", 0.09803922f},
        {"Mids Chroma", 50.0f, "Mids Lightness", 0.09803922f},
        {"Mids Chroma", 100.0f, "Mids Lightness", 0.09803922f},
        {"Highlights Chroma", 100.0f, "Highlights Lightness", 0.05490196f},
    };
    // A fresh effect per row starts every zone from its default values; an earlier row's coupled
    // lightness would otherwise change the result.
    for (const row& r : rows) {
        auto fresh = std::make_shared<velmora>();
        fresh->initialize(std::make_shared<test::recording_host>(fresh));
        auto& chroma = dynamic_cast<cparameter_continuous_v1&>(*fresh->get_parameter(r.chroma));
        auto& lightness = dynamic_cast<cparameter_continuous_v1&>(*fresh->get_parameter(r.lightness));
        chroma.set_value(r.value, false);
        EXPECT_FLOAT_EQ(lightness.get_value(), r.expected) << r.chroma << " " << r.value;
        // The chroma keeps exactly the requested value; only the lightness is rewritten.
        EXPECT_EQ(chroma.get_value(), r.value) << r.chroma;
    }
}

TEST_F(ZoneCoupling, RangeOrLightnessChangeLimitsChroma)
{
    struct row {
        const char* zone;
        const char* moved;
        float value;
        float expected_chroma;
    };
    const row rows[] = {
        {"Shadows", "Lightness", 0.0f, 83.63636f}, // L 23, allowed 46
        {"Mids", "Lightness", 0.0f, 100.0f},       // L 50 admits 200
        {"Highlights", "Lightness", 5.0f, 54.545456f}, // L 88, allowed 24
    };
    for (const row& r : rows) {
        auto fresh = std::make_shared<velmora>();
        fresh->initialize(std::make_shared<test::recording_host>(fresh));
        const std::string zone = r.zone;
        auto& chroma = dynamic_cast<cparameter_continuous_v1&>(*fresh->get_parameter(zone + " Chroma"));
        auto& moved = dynamic_cast<cparameter_continuous_v1&>(*fresh->get_parameter(zone + " " + r.moved));
        // Chroma is set first, so the lightness or range change that follows is what limits it.
        chroma.set_value(100.0f, false); // requested chroma 100
        moved.set_value(r.value, false);
        EXPECT_FLOAT_EQ(chroma.get_value(), r.expected_chroma) << r.zone << " " << r.moved;
    }
}

TEST_F(ZoneCoupling, ValuesComeBackTowardsWhatWasRequested)
{
    change("Highlights Chroma", 100.0f);
    change("Highlights Lightness", 5.0f);
    // Same limited value as the Highlights row of RangeOrLightnessChangeLimitsChroma: requested
    // 100, lightness 5.
    EXPECT_FLOAT_EQ(value("Highlights Chroma"), 54.545456f);
    // Back towards 50 %: the chroma returns to the requested 100.
    change("Highlights Lightness", -10.0f);
    EXPECT_FLOAT_EQ(value("Highlights Chroma"), 100.0f);

    // A chroma that moved the lightness away; lowering it brings the
    // lightness back to the requested -10.
    change("Highlights Chroma", 20.0f);
    const float lightness_low_chroma = value("Highlights Lightness");
    // Within the integer model's quantisation.
    EXPECT_NEAR(lightness_low_chroma, -10.0f, 0.2f);
}

TEST_F(ZoneCoupling, OtherParametersAndHostChangesDoNotCouple)
{
    change("Sky Strength", 50.0f);
    change("Shadows Hue", 120.0f);
    change("Shadows Saturation", 30.0f);
    EXPECT_EQ(value("Shadows Lightness"), 0.0f);
    EXPECT_EQ(value("Shadows Chroma"), 0.0f);

    // With the flag true, the change comes from the host, and neither direction couples.
    parameter("Shadows Chroma").set_value(100.0f, true);
    EXPECT_EQ(value("Shadows Lightness"), 0.0f);
    parameter("Shadows Lightness").set_value(-10.0f, true);
    EXPECT_EQ(value("Shadows Chroma"), 100.0f);
}

TEST_F(ZoneCoupling, OwnWritesDoNotEcho)
{
    change("Shadows Chroma", 100.0f);
    // The lightness written by the coupling did not limit the chroma again.
    EXPECT_EQ(value("Shadows Chroma"), 100.0f);
    // Exactly two changes, chroma then lightness; a third would mean the coupled lightness write
    // fed back into the chroma.
    const auto changes = host->of_type(event_param_changed);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].uid, uid("Shadows Chroma"));
    EXPECT_EQ(changes[1].uid, uid("Shadows Lightness"));
}

} // namespace
} // namespace hv1
