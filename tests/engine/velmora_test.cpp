/*
 * Tests the velmora effect component through its public interfaces. Covered here are its parameter
 * table, its behaviour before and after initialise, interface lookup, factory entries and the
 * render-setup rebuild. Also covered are the pixel and span transforms, lattice export and
 * chroma/luma readout. Legacy state records must map onto the current parameters and the lookup
 * tables must be shared between instances. Most tests build an effect_fixture, change continuous
 * parameters by name, send a render-setup event to rebuild the lattice, and then compare transform
 * outputs bit for bit. Host events are recorded by test::recording_host, so tests can check what
 * the effect reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "engine/effect_factory.h"
#include "engine/engine_fixtures.h"
#include "engine/velmora.h"
#include "shared/component_state.h"
#include "shared/fixtures.h"

namespace hv1 {
namespace {

using test::float_record;
using test::int_record;
using test::one_record_state;

using test::same_bits;

// An initialised effect with a host that records events.
struct effect_fixture {
    // The effect must live in a shared_ptr before initialize, since init_component throws
    // bad_weak_ptr on an unowned instance. The host is given the effect at construction.
    effect_fixture() : effect(std::make_shared<velmora>()), host(std::make_shared<test::recording_host>(effect))
    {
        effect->initialize(host);
    }

    // Returns null for a parameter that is not continuous, such as the bypass, so value and change
    // are only for continuous names.
    std::shared_ptr<cparameter_continuous_v1> continuous(const std::string& name)
    {
        return std::dynamic_pointer_cast<cparameter_continuous_v1>(effect->get_parameter(name));
    }
    float value(const std::string& name) { return continuous(name)->get_value(); }
    void change(const std::string& name, float v) { continuous(name)->set_value(v, false); }

    std::shared_ptr<velmora> effect;
    std::shared_ptr<test::recording_host> host;
};

TEST(Velmora, ParametersInOrderWithRangesAndClasses)
{
    effect_fixture f;
    // The parameter list must match velmora_parameters entry for entry, in the same order.
    ASSERT_EQ(f.effect->get_parameter_count(), 33);
    for (int i = 0; i < 33; ++i) {
        const auto parameter = f.effect->get_parameter(i);
        const velmora_parameter_spec& spec = velmora_parameters[static_cast<std::size_t>(i)];
        EXPECT_EQ(parameter->get_name(), spec.name);
        EXPECT_EQ(parameter->get_uid(), uid(spec.name));
        const param_value record = parameter->get_param_value();
        // The bypass is a hidden boolean with only the hidden and bypass flags. Every other
        // parameter is continuous, takes min, max and default from the table, and has no flags.
        if (spec.kind == parameter_kind::bypass) {
            EXPECT_EQ(record.type, param_type_boolean);
            EXPECT_EQ(parameter->get_flags(), param_flag_hidden | param_flag_bypass);
            EXPECT_NE(std::dynamic_pointer_cast<velmora_hidden_boolean_param>(parameter), nullptr);
        } else {
            EXPECT_EQ(record.type, param_type_continuous) << spec.name;
            EXPECT_EQ(record.min.f, spec.min) << spec.name;
            EXPECT_EQ(record.max.f, spec.max) << spec.name;
            EXPECT_EQ(record.value.f, spec.default_value) << spec.name;
            EXPECT_EQ(parameter->get_flags(), 0u) << spec.name;
        }
    }
    EXPECT_TRUE(f.effect->has_bypass());
}

TEST(Velmora, BeforeInitialiseItPassesColoursAndExportsTheIdentity)
{
    // Not initialised, so it has no parameters yet.
    const auto effect = std::make_shared<velmora>();
    EXPECT_EQ(effect->get_parameter_count(), 0);
    lut_argb_variable lut;
    lut.title = "old";
    // The title is preset to prove that get_lut clears it rather than leaving the old text.
    ASSERT_TRUE(effect->get_lut(&lut));
    EXPECT_EQ(lut.edge, 17u);
    EXPECT_TRUE(lut.title.empty());
    const lattice identity = identity_lattice();
    ASSERT_EQ(lut.points.size(), lattice_size);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(lut.points[i], identity[i]));
    // A null destination is refused with false.
    EXPECT_FALSE(effect->get_lut(nullptr));

    // Without parameters a render set-up keeps the identity instead of failing.
    effect->notify(test::make_event(event_render_setup));
    const argb_float in = test::pixel(0.3f, 0.2f, 0.9f, 0.5f);
    argb_float out{};
    // Alpha 0.5 is included to show that the pass-through keeps all four lanes.
    effect->transform_pixel(0, 0, &in, &out);
    EXPECT_TRUE(same_bits(out, in));
}

TEST(Velmora, AnswersItsInterfaces)
{
    const auto effect = std::make_shared<velmora>();
    iobject* out = nullptr;
    EXPECT_TRUE(effect->query_interface("lut_exporter", &out));
    // Pointers are compared after casting to the same base, since each interface may sit at a
    // different address within the object.
    EXPECT_EQ(static_cast<lut_exporter*>(out), static_cast<lut_exporter*>(effect.get()));
    EXPECT_TRUE(effect->query_interface("ccomponent_v1", &out));
    EXPECT_EQ(static_cast<ccomponent_v1*>(out), effect.get());
    EXPECT_TRUE(effect->query_interface("span_transform", &out));
    EXPECT_EQ(static_cast<span_transform*>(out), static_cast<span_transform*>(effect.get()));
    EXPECT_EQ(find_span_transform(*static_cast<icomponent_v1*>(effect.get())), effect.get());
    EXPECT_TRUE(effect->query_interface("lattice_view", &out));
    EXPECT_EQ(static_cast<lattice_view*>(out), static_cast<lattice_view*>(effect.get()));
    EXPECT_EQ(find_lattice_view(*static_cast<icomponent_v1*>(effect.get())), effect.get());
    // Out is preset to non-null so the test can see that a failed lookup sets it to null.
    out = static_cast<ccomponent_v1*>(effect.get());
    EXPECT_FALSE(effect->query_interface("chost_v1", &out));
    EXPECT_EQ(out, nullptr);
}

TEST(Velmora, InitialiseNeedsASharedOwner)
{
    velmora unowned;
    // The parameter count stays 0 after the throw, so a failed initialise leaves no half-built
    // state.
    EXPECT_THROW(unowned.init_component(), std::bad_weak_ptr);
    EXPECT_EQ(unowned.get_parameter_count(), 0);
}

TEST(Velmora, CreateComponentEntryMakesAnEffect)
{
    // Both the internal factory and the exported entry point must produce a velmora. The exported
    // one gets its full parameter list only after initialize.
    EXPECT_NE(std::dynamic_pointer_cast<velmora>(make_effect_component()), nullptr);
    const std::shared_ptr<ccomponent_v1> component(create_ccomponent());
    ASSERT_NE(std::dynamic_pointer_cast<velmora>(component), nullptr);
    component->initialize(std::make_shared<test::recording_host>(component));
    EXPECT_EQ(component->get_parameter_count(), 33);
}

TEST(Velmora, RenderSetupRebuildsAndEventZeroResets)
{
    effect_fixture f;
    f.change("Master Chroma", 100.0f);
    f.effect->notify(test::make_event(event_render_setup));
    const argb_float grey = test::pixel(0.5f, 0.5f, 0.5f);
    argb_float out{};
    f.effect->transform_pixel(0, 0, &grey, &out);
    EXPECT_GT(out.r, out.g); // master hue 0 pulls grey towards red

    // The initialized event drops the built lattice, so grey passes through unchanged even though
    // Master Chroma is still 100.
    f.effect->notify(test::make_event(event_initialized));
    f.effect->transform_pixel(0, 0, &grey, &out);
    EXPECT_TRUE(same_bits(out, grey));

    // With bypass on, a rebuild must also give the identity.
    f.effect->set_bypass(true);
    f.effect->notify(test::make_event(event_render_setup));
    f.effect->transform_pixel(0, 0, &grey, &out);
    EXPECT_TRUE(same_bits(out, grey));
}

TEST(Velmora, TransformMayWriteOverItsInput)
{
    effect_fixture f;
    f.change("Sky Strength", 60.0f);
    f.change("Shadows Chroma", 40.0f);
    f.effect->notify(test::make_event(event_render_setup));
    argb_float p = test::pixel(0.2f, 0.4f, 0.8f, 0.25f);
    argb_float separate{};
    f.effect->transform_pixel(0, 0, &p, &separate);
    // Same pixel in place: the result must match the separate-output call, so the transform reads
    // all lanes before writing.
    f.effect->transform_pixel(0, 0, &p, &p);
    EXPECT_TRUE(same_bits(p, separate));
    EXPECT_EQ(p.a, 0.25f);
}

// The span form of the transform is for the shells' row loops: the same
// lattice, the same bits as one transform_pixel per pixel, in place too.
TEST(Velmora, SpanTransformGivesThePixelTransformsBits)
{
    effect_fixture f;
    f.change("Sky Strength", 60.0f);
    f.change("Mids Chroma", 40.0f);
    f.change("Film Contrast Strength", 50.0f);
    f.effect->notify(test::make_event(event_render_setup));

    std::mt19937 random(5);
    std::uniform_real_distribution<float> wide(-0.25f, 1.25f);
    // 301 pixels is an odd length, and values from -0.25 to 1.25 lie outside the lattice range.
    std::vector<argb_float> in(301);
    for (argb_float& p : in)
        p = {wide(random), wide(random), wide(random), wide(random)};
    // NaN and infinity in different lanes check that the span path handles them with the same bits
    // as the per-pixel path.
    in[7].g = std::numeric_limits<float>::quiet_NaN();
    in[8].b = std::numeric_limits<float>::infinity();
    in[9].a = std::numeric_limits<float>::quiet_NaN();

    std::vector<argb_float> span(in.size());
    f.effect->transform_span(in.data(), span.data(), in.size());
    std::vector<argb_float> over = in;
    // The second run writes over its own input to check in-place use of the span form.
    f.effect->transform_span(over.data(), over.data(), over.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
        argb_float single{};
        f.effect->transform_pixel(0, 0, &in[k], &single);
        ASSERT_TRUE(same_bits(span[k], single)) << k;
        ASSERT_TRUE(same_bits(over[k], single)) << k;
    }
}

TEST(Velmora, ExportsTheComposedLattice)
{
    effect_fixture f;
    f.change("Global Luminance", 20.0f);
    f.effect->notify(test::make_event(event_render_setup));
    lut_argb_variable lut;
    ASSERT_TRUE(f.effect->get_lut(&lut));
    const argb_float grey = test::pixel(0.5f, 0.5f, 0.5f);
    argb_float out{};
    f.effect->transform_pixel(0, 0, &grey, &out);
    // Grid point (8, 8, 8) is exactly 0.5 grey, so the lattice entry must equal the transform of
    // that grey with no interpolation.
    EXPECT_TRUE(same_bits(lut.points[lattice_index(8, 8, 8)], out));
}

TEST(Velmora, ChromaLuma)
{
    effect_fixture f;
    f.change("Highlights Chroma", 50.0f);
    // The state is written back to itself before the readout is taken.
    f.effect->set_state(f.effect->get_state(), true);
    double chroma = 0, luma = 0;
    f.effect->get_chroma_luma(2, chroma, luma);
    EXPECT_DOUBLE_EQ(chroma, 22.0);
    // The luma is 78 plus twice the Highlights Lightness value.
    EXPECT_DOUBLE_EQ(luma, 78.0 + f.value("Highlights Lightness") * 20.0 / 10.0);
}

TEST(LegacyParameters, MappedToTodaysParameters)
{
    struct row {
        const char* legacy;
        param_value value;
        const char* angle;
        float angle_value;
        const char* strength;
        float strength_value;
    };
    // Sky maps negative values to 270° and others to 90°, with the magnitude as strength. Film
    // Contrast maps positive values to 270° and others to 90°. Greenery Kind codes 1, 2 and 3 give
    // 90°, 270° and 0°, and any other code leaves the angle alone.
    const row rows[] = {
        {"Sky", float_record(-40.0f), "Sky Angle", 270.0f, "Sky Strength", 40.0f},
        {"Sky", float_record(40.0f), "Sky Angle", 90.0f, "Sky Strength", 40.0f},
        {"Sky", float_record(0.0f), "Sky Angle", 90.0f, "Sky Strength", 0.0f},
        {"Film Contrast", float_record(25.0f), "Film Contrast Angle", 270.0f, "Film Contrast Strength", 25.0f},
        {"Film Contrast", float_record(0.0f), "Film Contrast Angle", 90.0f, "Film Contrast Strength", 0.0f},
        {"Film Contrast", float_record(-30.0f), "Film Contrast Angle", 90.0f, "Film Contrast Strength", 30.0f},
        {"Greenery Kind", int_record(1), "Greenery Angle", 90.0f, nullptr, 0.0f},
        {"Greenery Kind", int_record(2), "Greenery Angle", 270.0f, nullptr, 0.0f},
        {"Greenery Kind", int_record(3), "Greenery Angle", 0.0f, nullptr, 0.0f},
        {"Greenery Kind", int_record(7), "Greenery Angle", 123.0f, nullptr, 0.0f},
    };
    for (const row& r : rows) {
        effect_fixture f;
        // A non-default angle of 123° shows whether an unknown Greenery Kind code leaves the angle
        // untouched.
        f.change("Greenery Angle", 123.0f);
        // Clearing the events ensures that the events checked below come only from set_state.
        f.host->events.clear();
        EXPECT_TRUE(f.effect->set_state(one_record_state(r.legacy, r.value), true)) << r.legacy;
        EXPECT_EQ(f.value(r.angle), r.angle_value) << r.legacy;
        if (r.strength != nullptr) {
            EXPECT_EQ(f.value(r.strength), r.strength_value) << r.legacy;
        }
        EXPECT_TRUE(f.host->has_legacy_parameters()) << r.legacy;
        // Values from a host's state arrive as host changes.
        EXPECT_FALSE(f.host->of_type(event_param_changed_by_host).empty()) << r.legacy;
    }
}

TEST(LegacyParameters, SkinToneAxesBecomeStrengthAndAngle)
{
    struct row {
        float boost;
        float hue;
        float strength;
        float angle;
    };
    // The angle is atan2(hue, boost) in degrees, wrapped into 0..360, and the strength is the
    // length of the pair capped at 100. For example, (30, 40) gives 50 and about 53.13°, (0, -50)
    // gives -90° wrapped to 270°, and (80, 90) has length about 120.4, capped to 100.
    const row rows[] = {
        {30.0f, 40.0f, 50.0f, static_cast<float>(std::atan2(40.0, 30.0) * 180.0 / std::numbers::pi)},
        {0.0f, -50.0f, 50.0f, 270.0f},
        {-30.0f, 0.0f, 30.0f, 180.0f},
        {80.0f, 90.0f, 100.0f, static_cast<float>(std::atan2(90.0, 80.0) * 180.0 / std::numbers::pi)},
    };
    for (const row& r : rows) {
        effect_fixture f;
        // The two halves may come in separate states.
        f.effect->set_state(one_record_state("Boost Skin Tones", float_record(r.boost)), false);
        // The boost alone leaves the strength at 0; the pair is only turned into strength and
        // angle once the hue arrives.
        EXPECT_EQ(f.value("Skin Tone Strength"), 0.0f);
        f.effect->set_state(one_record_state("Skin Tone Hue", float_record(r.hue)), false);
        EXPECT_EQ(f.value("Skin Tone Strength"), r.strength);
        EXPECT_EQ(f.value("Skin Angle"), r.angle);
    }
    EXPECT_NEAR(rows[0].angle, 53.13f, 0.01f);
}

TEST(LegacyParameters, UnknownNamesAreOnlyReported)
{
    effect_fixture f;
    const component_state before = f.effect->get_state();
    f.effect->set_state(one_record_state("Vignette", float_record(3.0f)), true);
    EXPECT_TRUE(f.host->has_legacy_parameters());
    EXPECT_EQ(f.host->of_type(event_unknown_parameter).size(), 1u);
    // The unknown record is reported once as an event and changes nothing in the saved state.
    EXPECT_EQ(f.effect->get_state(), before);
}

TEST(SharedResources, LoadedOnceAndKept)
{
    {
        effect_fixture first;
        // The first initialise loads the shared tables and sets the done flag.
        ASSERT_TRUE(velmora::lut_init_done.load());
    }
    // The shared tables outlive the component that loaded them; a second component must reuse the
    // same pointer rather than reload.
    const std::shared_ptr<velmora_luts> loaded = velmora::luts;
    ASSERT_NE(loaded, nullptr);
    effect_fixture second;
    EXPECT_EQ(velmora::luts, loaded);
    // Something is actually loaded from the bundle.
    EXPECT_FALSE(same_bits(loaded->sky_100[lattice_index(6, 10, 16)], identity_lattice()[lattice_index(6, 10, 16)]));
}

TEST(SharedResources, ComponentsInitialisedOnManyThreadsAllSeeThem)
{
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<velmora>> effects(8);
    for (std::size_t i = 0; i < effects.size(); ++i)
        threads.emplace_back([&effects, i] {
            auto effect = std::make_shared<velmora>();
            effect->initialize(std::make_shared<test::recording_host>(effect));
            effect->notify(test::make_event(event_render_setup));
            effects[i] = effect;
        });
    for (auto& thread : threads)
        thread.join();
    // Every component must have its full parameter list, and the shared tables must be set after
    // the concurrent initialisation.
    for (const auto& effect : effects)
        ASSERT_EQ(effect->get_parameter_count(), 33);
    EXPECT_NE(velmora::luts, nullptr);
}

} // namespace
} // namespace hv1
