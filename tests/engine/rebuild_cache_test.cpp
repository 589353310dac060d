// A render set-up keeps the composed lattice when the settings are bit for
// bit those it was composed from, and composes it again after anything that
// changes them. Every lattice is checked against a new component given the
// same values, which composes its lattice from nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_fixtures.h"
#include "engine/velmora.h"
#include "shared/component_state.h"
#include "shared/fixtures.h"

namespace hv1 {
namespace {

using test::float_record;
using test::int_record;
using test::one_record_state;

// The effect with an editor view, so that the undo ring records gestures.
class effect_with_view : public velmora {
public:
    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = std::make_shared<test::fake_view>();
        view->opened = true;
        keep_view(view);
        return view;
    }
};

std::vector<argb_float> exported(velmora& effect)
{
    lut_argb_variable lut;
    EXPECT_TRUE(effect.get_lut(&lut));
    return std::move(lut.points);
}

bool same_lattice(const std::vector<argb_float>& a, const std::vector<argb_float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(argb_float)) == 0;
}

// The lattice a new component composes for the effect's current values, the
// values given to it as from the host so that nothing adjusts them.
std::vector<argb_float> fresh_lattice(velmora& effect)
{
    const auto fresh = std::make_shared<velmora>();
    fresh->initialize(std::make_shared<test::recording_host>(fresh));
    for (int i = 0; i < effect.get_parameter_count(); ++i) {
        const param_value value = effect.get_parameter(i)->get_param_value();
        fresh->get_parameter(i)->set_param_value(value, true);
        const param_value taken = fresh->get_parameter(i)->get_param_value();
        EXPECT_EQ(std::memcmp(&taken.value, &value.value, sizeof value.value), 0) << effect.get_parameter(i)->get_name();
    }
    fresh->notify(test::make_event(event_render_setup));
    EXPECT_EQ(fresh->rebuild_count(), 1u);
    return exported(*fresh);
}

// An effect with a look in several stages, composed once, with its view open.
struct cache_fixture {
    cache_fixture() : effect(std::make_shared<effect_with_view>()), host(std::make_shared<test::recording_host>(effect))
    {
        effect->initialize(host);
        effect->create_view();
        for (const auto& [name, value] : look)
            set(name, value);
        saved = effect->get_state();
        render_setup();
    }

    void set(const std::string& name, float value, bool from_host = true)
    {
        const auto parameter = effect->get_parameter(name);
        param_value record = parameter->get_param_value();
        record.value.f = value;
        parameter->set_param_value(record, from_host);
    }

    // One editor gesture on a parameter, as the undo ring records it.
    void gesture(const std::string& name, float value)
    {
        effect->save_state(true);
        set(name, value, false);
        effect->save_state(false);
    }

    void render_setup() { effect->notify(test::make_event(event_render_setup)); }

    static constexpr std::pair<const char*, float> look[] = {
        {"Master Chroma", 40.0f},   {"Mids Chroma", 30.0f},          {"Sky Strength", 60.0f},
        {"Sky Angle", 45.0f},       {"Film Contrast Strength", 50.0f}, {"Skin Tone Strength", 70.0f},
        {"Global Luminance", -8.0f}, {"Highlights Saturation", 25.0f},
    };

    std::shared_ptr<effect_with_view> effect;
    std::shared_ptr<test::recording_host> host;
    component_state saved;
};

TEST(RebuildCache, FirstRenderSetupComposesAndAnUnchangedOneKeepsTheLattice)
{
    const auto effect = std::make_shared<velmora>();
    effect->initialize(std::make_shared<test::recording_host>(effect));
    EXPECT_EQ(effect->rebuild_count(), 0u);
    // At the defaults too: the lattice of event 0 is the identity, not the
    // composed lattice of the default settings.
    const std::vector<argb_float> identity = exported(*effect);
    effect->notify(test::make_event(event_render_setup));
    EXPECT_EQ(effect->rebuild_count(), 1u);
    EXPECT_FALSE(same_lattice(exported(*effect), identity));
    EXPECT_TRUE(same_lattice(exported(*effect), fresh_lattice(*effect)));

    cache_fixture f;
    ASSERT_EQ(f.effect->rebuild_count(), 1u);
    const std::vector<argb_float> first = exported(*f.effect);
    for (int i = 0; i < 3; ++i)
        f.render_setup();
    EXPECT_EQ(f.effect->rebuild_count(), 1u);
    EXPECT_TRUE(same_lattice(exported(*f.effect), first));
    EXPECT_TRUE(same_lattice(first, fresh_lattice(*f.effect)));
}

TEST(RebuildCache, ComposesAgainExactlyWhenTheSettingsChange)
{
    struct change_case {
        const char* name;
        std::function<void(cache_fixture&)> apply;
        bool rebuilds;
    };
    const change_case cases[] = {
        // Nothing the lattice depends on changes.
        {"the same value again from the host", [](cache_fixture& f) { f.set("Sky Strength", 60.0f); }, false},
        {"a value changed and changed back", [](cache_fixture& f) {
             f.set("Mids Hue", 120.0f);
             f.set("Mids Hue", 0.0f);
         }, false},
        {"a stored state of the same values", [](cache_fixture& f) { f.effect->set_state(f.saved, true); }, false},
        {"a legacy record that maps to the current values",
         [](cache_fixture& f) { f.effect->set_state(one_record_state("Greenery Kind", int_record(0)), true); },
         false},
        {"parameter events without a change", [](cache_fixture& f) {
             f.effect->notify(test::make_event(event_param_changed, uid("Master Hue")));
             f.effect->notify(test::make_event(event_param_changed_by_host, uid("Sky Angle")));
         }, false},

        // Each of these changes the settings.
        {"a value from the host", [](cache_fixture& f) { f.set("Master Hue", 200.0f); }, true},
        {"a value from the editor, with the zone coupling",
         [](cache_fixture& f) { f.set("Shadows Chroma", 100.0f, false); }, true},
        {"the smallest step of a value",
         [](cache_fixture& f) { f.set("Sky Angle", std::nextafter(45.0f, 90.0f)); }, true},
        {"zero of the other sign", [](cache_fixture& f) { f.set("Mids Range", -0.0f); }, true},
        {"a record with another maximum", [](cache_fixture& f) {
             const auto parameter = f.effect->get_parameter("Master Chroma");
             param_value record = parameter->get_param_value();
             record.max.f = 50.0f;
             parameter->set_param_value(record, true);
         }, true},
        {"bypass on", [](cache_fixture& f) { f.effect->set_bypass(true); }, true},
        {"a preset: many values in one gesture", [](cache_fixture& f) {
             f.effect->save_state(true);
             f.set("Greenery Strength", 55.0f, false);
             f.set("Greenery Angle", 200.0f, false);
             f.set("Sky Strength", 10.0f, false);
             f.effect->save_state(false);
         }, true},
        {"reset to the defaults", [](cache_fixture& f) { f.effect->reset_to_default(); }, true},
        {"a stored state of other values", [](cache_fixture& f) {
             f.set("Film Contrast Angle", 300.0f);
             const component_state other = f.effect->get_state();
             f.effect->set_state(f.saved, true);
             f.render_setup();
             f.effect->set_state(other, true);
         }, true},
        {"a legacy record that maps to new values",
         [](cache_fixture& f) { f.effect->set_state(one_record_state("Sky", float_record(-40.0f)), true); }, true},
        {"undo", [](cache_fixture& f) {
             f.gesture("Mids Saturation", -60.0f);
             f.render_setup();
             f.effect->undo();
         }, true},
        {"redo", [](cache_fixture& f) {
             f.gesture("Mids Saturation", -60.0f);
             f.effect->undo();
             f.render_setup();
             f.effect->redo();
         }, true},
        {"cancel of the editor", [](cache_fixture& f) {
             f.effect->save_cancel_state();
             f.gesture("Skin Angle", 250.0f);
             f.render_setup();
             f.effect->cancel_effect();
         }, true},
        // Event 0 puts back the identity: the same settings are composed again.
        {"event 0", [](cache_fixture& f) { f.effect->notify(test::make_event(event_initialized)); }, true},
    };

    for (const change_case& c : cases) {
        SCOPED_TRACE(c.name);
        cache_fixture f;
        c.apply(f);
        const std::uint64_t before = f.effect->rebuild_count();
        f.render_setup();
        EXPECT_EQ(f.effect->rebuild_count(), before + (c.rebuilds ? 1u : 0u));
        const std::vector<argb_float> lattice = exported(*f.effect);
        EXPECT_TRUE(same_lattice(lattice, fresh_lattice(*f.effect)));

        // And kept from then on while nothing changes.
        f.render_setup();
        EXPECT_EQ(f.effect->rebuild_count(), before + (c.rebuilds ? 1u : 0u));
        EXPECT_TRUE(same_lattice(exported(*f.effect), lattice));
    }
}

// The bypass leaves the identity; turning it off again composes the look
// again rather than keeping the identity.
TEST(RebuildCache, BypassOffComposesTheLookAgain)
{
    cache_fixture f;
    const std::vector<argb_float> look = exported(*f.effect);
    f.effect->set_bypass(true);
    f.render_setup();
    EXPECT_TRUE(same_lattice(exported(*f.effect), exported(*std::make_shared<velmora>())));
    f.effect->set_bypass(false);
    f.render_setup();
    EXPECT_EQ(f.effect->rebuild_count(), 3u);
    EXPECT_TRUE(same_lattice(exported(*f.effect), look));
}

} // namespace
} // namespace hv1
