// Instances through their whole life: creation with and without a stored
// state, the "Open GUI" request and the state stored after it, destruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/velmora_parameters.h"
#include "ofx_fixtures.h"

namespace hv1::test::ofx {
namespace {

// The 33 effect parameters by name: a host that lacks them all leaves the
// instance with whatever its stored state restored.
std::vector<std::string> effect_parameter_names()
{
    // Names come in the order of velmora_parameters; handed to create_instance, they make a host
    // without any of the effect parameters, so only a restored state can set them.
    std::vector<std::string> names;
    for (const auto& p : velmora_parameters)
        names.emplace_back(p.name);
    return names;
}

class OfxInstance : public StartedHost {
protected:
    // Presses "Open GUI" and renders one pixel; returns the stored text.
    std::string store_through_open_gui(test_instance& instance, double time = 0)
    {
        // One float pixel is enough, because only the render has to run for the pending Open GUI
        // request to be served and the state to be written.
        frame source(bit_depth::f32, {0, 0, 1, 1});
        frame output(bit_depth::f32, {0, 0, 1, 1});
        // Pressing alone stores nothing: the request waits for the next render, so the stored
        // state is read only after both calls.
        EXPECT_EQ(instance.press_open_gui(time), kOfxStatOK);
        EXPECT_EQ(instance.render(source, output, time), kOfxStatOK);
        return instance.stored_state();
    }

    // The stored text of an instance whose host holds every_parameter_look().
    std::string stored_text_of_every_parameter_look()
    {
        auto instance = host.create_instance();
        apply_look(*instance, every_parameter_look());
        return store_through_open_gui(*instance);
    }

    // With nothing applied, the host holds every default, so this is the text that any fresh
    // instance stores.
    std::string default_stored_text()
    {
        auto instance = host.create_instance();
        return store_through_open_gui(*instance);
    }
};

TEST_F(OfxInstance, NewInstanceIsRegisteredUnderItsToken)
{
    auto instance = host.create_instance();
    ASSERT_EQ(instance->create_status(), kOfxStatOK);
    ASSERT_NE(instance->instance_data(), nullptr);
    // Each creation logs exactly one token line; the second instance below must add a different
    // one.
    const auto tokens = syslog_capture::starting_with("New component token is ");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_TRUE(syslog_capture::contains("OFX action received: OfxActionCreateInstance"));
    // A new instance stores nothing and writes no parameter.
    EXPECT_EQ(instance->stored_state(), "");
    for (param_object* p : instance->effect().params().all())
        EXPECT_TRUE(p->writes().empty()) << p->name();

    // Instances created in the same second still get tokens of their own.
    auto second = host.create_instance();
    const auto both = syslog_capture::starting_with("New component token is ");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0], both[1]);
    // The instance data is the token, so distinct tokens also give distinct instance data.
    EXPECT_NE(second->instance_data(), instance->instance_data());
}

TEST_F(OfxInstance, OpenGuiStoresTheStateOfTheCurrentValues)
{
    auto instance = host.create_instance();
    apply_look(*instance, every_parameter_look());
    // A changed-parameter notice by itself neither serves the GUI request nor logs it.
    EXPECT_EQ(instance->changed("Sky Strength"), kOfxStatOK);
    EXPECT_FALSE(syslog_capture::contains("Open GUI requested!"));

    const std::string text = store_through_open_gui(*instance);
    EXPECT_TRUE(syslog_capture::contains("Open GUI requested!"));
    // No desktop here (DISPLAY is cleared for these tests): no window opens.
    EXPECT_TRUE(syslog_capture::contains("No window created."));
    // 1592 bytes are 531 Base64 groups (the last group holds two bytes and one '='), which gives
    // 531 × 4 = 2124 characters.
    ASSERT_EQ(text.size(), 2124u);

    const std::vector<std::uint8_t> blob = decode_base64(text);
    // An 8-byte header (the magic, then the record count at offset 4) and 33 records of 48 bytes:
    // 8 + 33 × 48 = 1592.
    ASSERT_EQ(blob.size(), 1592u);
    std::int32_t count = 0;
    ASSERT_TRUE(read_state_count(blob, count));
    ASSERT_EQ(count, 33);
    const look values = every_parameter_look();
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].first);
        const state_record record = read_state_record(blob, i);
        EXPECT_EQ(record.id, hv1::uid(values[i].first));
        // Records follow the look's order; the first parameter is stored as a flag, and each of
        // the others as the host value narrowed to float.
        if (i == 0) {
            EXPECT_TRUE(record.value.value.b);
        } else {
            EXPECT_EQ(record.value.value.f, static_cast<float>(values[i].second));
        }
    }
    // The state is the only thing written back: nothing changed inside the plug-in.
    for (param_object* p : instance->effect().params().all())
        EXPECT_EQ(p->writes().size(), p->name() == state_param ? 1u : 0u) << p->name();
    // Writing the state must not set a key on any parameter.
    EXPECT_FALSE(syslog_capture::contains("Setting keypoint, because parameter has keypoints activated!"));
}

TEST_F(OfxInstance, OpenGuiRequestIsServedByOneRenderOnly)
{
    auto instance = host.create_instance();
    const std::string first = store_through_open_gui(*instance);
    // A later value change and render must not store again: the text stays the same, and the
    // no-window line appears only once.
    instance->set_value("Sky Strength", 80);
    frame source(bit_depth::f32, {0, 0, 1, 1});
    frame output(bit_depth::f32, {0, 0, 1, 1});
    ASSERT_EQ(instance->render(source, output), kOfxStatOK);
    EXPECT_EQ(instance->stored_state(), first);
    EXPECT_EQ(syslog_capture::count("No window created."), 1u);
}

TEST_F(OfxInstance, StoredStateRestoresAllRecords)
{
    const std::string stored = stored_text_of_every_parameter_look();
    ASSERT_EQ(stored.size(), 2124u);

    // A host without the effect parameters: only the restore can set them.
    auto restored = host.create_instance(instance_options{stored, effect_parameter_names()});
    ASSERT_EQ(restored->create_status(), kOfxStatOK);
    // Storing again from the restored instance reproduces the same 2124 characters, so every
    // record survived the round trip.
    EXPECT_EQ(store_through_open_gui(*restored), stored);
}

TEST_F(OfxInstance, HostValuesOverrideTheStoredState)
{
    const std::string stored = stored_text_of_every_parameter_look();
    // This host does hold the effect parameters at their defaults, and those win over the stored
    // records, so the instance stores what a fresh one stores.
    auto instance = host.create_instance(stored);
    ASSERT_EQ(instance->create_status(), kOfxStatOK);
    EXPECT_EQ(store_through_open_gui(*instance), default_stored_text());
}

TEST_F(OfxInstance, UnusableStoredStatesKeepTheDefaults)
{
    const std::string good = stored_text_of_every_parameter_look();
    const std::vector<std::uint8_t> blob = decode_base64(good);
    std::vector<std::uint8_t> wrong_magic = blob;
    // Flipping the first byte breaks the magic.
    wrong_magic[0] ^= 0xff;
    std::vector<std::uint8_t> too_many = blob;
    const std::int32_t count = 1000;
    // The count at offset 4 claims 1000 records, but only 33 follow.
    std::memcpy(too_many.data() + 4, &count, 4);
    const std::vector<std::uint8_t> header_only(blob.begin(), blob.begin() + 8);

    struct case_t {
        const char* name;
        std::string text;
        std::size_t restored_records; // complete records that are still applied
    };
    // Without its padding: dropping the single '=' leaves 2123 characters, which is not a whole
    // number of four-character groups; the garbage case has the right length but holds one
    // repeated byte.
    const case_t cases[] = {
        {"empty", "", 0},
        {"shorter than a Base64 group", "czF", 0},
        {"not Base64", std::string(2124, '#'), 0},
        {"Base64 without its padding", good.substr(0, good.size() - 1), 0},
        {"wrong magic", encode_base64(wrong_magic), 0},
        {"header without records", encode_base64(header_only), 0},
        {"garbage blob", encode_base64(std::vector<std::uint8_t>(1592, 0xa5)), 0},
        // 400 characters are 300 bytes: the header and six whole records.
        {"truncated inside a record", good.substr(0, 400), 6},
        {"count beyond the records", encode_base64(too_many), 33},
    };
    const std::vector<std::uint8_t> defaults = decode_base64(default_stored_text());
    ASSERT_EQ(defaults.size(), blob.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto instance = host.create_instance(instance_options{c.text, effect_parameter_names()});
        ASSERT_EQ(instance->create_status(), kOfxStatOK);
        std::vector<std::uint8_t> expected = defaults;
        // Each case expects the default blob with its first restored_records records taken from
        // the good one; for six records that is bytes 8 to 295 (8 + 6 × 48), while the header and
        // the later records stay at their defaults.
        std::copy_n(blob.begin() + 8, 48 * c.restored_records, expected.begin() + 8);
        EXPECT_EQ(decode_base64(store_through_open_gui(*instance)), expected);
    }
}

TEST_F(OfxInstance, InstanceChangedWithoutInstanceDataChangesNothing)
{
    auto instance = host.create_instance();
    void* data = instance->instance_data();
    // Without instance data, the Open GUI notice finds no component: the call still returns OK but
    // logs nothing.
    instance->effect().properties().set_pointer(kOfxPropInstanceData, 0, nullptr);
    EXPECT_EQ(instance->press_open_gui(), kOfxStatOK);
    EXPECT_FALSE(syslog_capture::contains("Open GUI requested!"));
    // Restored so that the instance is left as it was created.
    instance->effect().properties().set_pointer(kOfxPropInstanceData, 0, data);
}

TEST_F(OfxInstance, RenderFindsNoComponentUnderAnUnknownToken)
{
    auto instance = host.create_instance();
    // The destroyed instance is not used again; a second, live instance does the renders below.
    ASSERT_EQ(instance->destroy(), kOfxStatOK);
    EXPECT_TRUE(syslog_capture::contains("OFX action received: OfxActionDestroyInstance"));

    // The instance data is the instance's token; one that no instance has
    // stands in for it.
    auto live = host.create_instance();
    void* data = live->instance_data();
    frame source(bit_depth::u8, {0, 0, 1, 1});
    frame output(bit_depth::u8, {0, 0, 1, 1});

    // With a token no instance was given, the render fails, and the log carries that value printed
    // in decimal.
    live->effect().properties().set_pointer(kOfxPropInstanceData, 0,
                                            reinterpret_cast<void*>(std::uintptr_t{0xfedcba9876543210u}));
    EXPECT_EQ(live->render(source, output), kOfxStatFailed);
    EXPECT_TRUE(syslog_capture::contains("Component not found! Token was 18364758544493064720"));

    live->effect().properties().set_pointer(kOfxPropInstanceData, 0, nullptr);
    // A null token fails the same way.
    EXPECT_EQ(live->render(source, output), kOfxStatFailed);

    live->effect().properties().set_pointer(kOfxPropInstanceData, 0, data);
    // With its own token back, the same instance renders, and every image fetched over the three
    // attempts has been released.
    EXPECT_EQ(live->render(source, output), kOfxStatOK);
    EXPECT_EQ(test_host::outstanding_images(), 0u);
}

} // namespace
} // namespace hv1::test::ofx
