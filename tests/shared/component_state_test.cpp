/*
 * Tests a component's binary state and its basic lifecycle. A blob is the 4-byte magic "s1vc", a
 * 32-bit record count, then one 48-byte record per parameter, each pairing a param_value with a
 * uid. set_state refuses blobs no longer than the 8-byte header or with the wrong magic. Otherwise
 * it applies each complete record it can match by uid, clamping or skipping bad values.
 * wide_component sizes the blob, blob_of forges counts that disagree with the records present, and
 * the fixture's host records the events each call sends.
 */
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "shared/component_state.h"
#include "shared/param_rules.h"

namespace hv1 {
namespace {

// A component with n continuous parameters "P0".."Pn-1".
class wide_component : public ccomponent_v1 {
public:
    explicit wide_component(int n) : n_(n) {}
    void init_component() override
    {
        // Parameter i starts at value i within 0..100, so each record can be told apart by value
        // as well as by uid.
        for (int i = 0; i < n_; ++i)
            add_parameter(std::make_shared<cparameter_continuous_v1>(weak_from_this(), "P" + std::to_string(i),
                                                                     0.0f, 100.0f, static_cast<float>(i)));
    }

private:
    int n_;
};

component_state blob_of(std::initializer_list<state_record> records, std::int32_t count)
{
    // make_state sizes the blob for the records actually given. The count at offset 4 is then
    // overwritten, so a test can claim more, fewer or negative records than the bytes hold.
    component_state state = make_state(static_cast<std::int32_t>(records.size()));
    std::memcpy(state.data() + 4, &count, 4);
    std::size_t i = 0;
    for (const auto& r : records)
        write_state_record(state, i++, r);
    return state;
}

state_record gain_record(float value)
{
    param_value v = make_param_value(param_type_continuous);
    v.value.f = value;
    // Keys the record by the uid of the fixture's Gain parameter, so set_state matches it by uid,
    // not by position.
    return {v, uid("Gain")};
}

TEST(ComponentState, BlobHoldsHeaderAndOneRecordPerParameter)
{
    const auto component = std::make_shared<wide_component>(33);
    component->initialize(std::make_shared<chost_v1>(component));
    const component_state state = component->get_state();
    // 8 header bytes plus 33 records of 48 bytes: 8 + 1584 = 1592.
    ASSERT_EQ(state.size(), 1592u);
    EXPECT_EQ(component->get_state_size(), 1592u);
    EXPECT_EQ(std::string(state.begin(), state.begin() + 4), "s1vc");
    std::int32_t count = 0;
    ASSERT_TRUE(read_state_count(state, count));
    EXPECT_EQ(count, 33);
    // Index 32 is the last record. P32 started at 32, so both its uid and its value show the
    // records follow parameter order.
    const state_record last = read_state_record(state, 32);
    EXPECT_EQ(last.id, uid("P32"));
    EXPECT_EQ(last.value.value.f, 32.0f);
}

TEST(ComponentState, ComponentWithoutParametersWritesNothingAndRefusesEverything)
{
    const auto component = std::make_shared<ccomponent_v1>();
    component->initialize(std::make_shared<chost_v1>(component));
    EXPECT_TRUE(component->get_state().empty());
    // With no parameters get_state returns nothing, yet get_state_size still reports the 8-byte
    // header. A header-only blob with count 0 is then refused.
    EXPECT_EQ(component->get_state_size(), 8u);
    EXPECT_FALSE(component->set_state(make_state(0), false));
}

TEST(ComponentState, OwnStateRoundTripsWithOneEventPerParameter)
{
    test::component_fixture f;
    f.component->set_gain(0.5f);
    const component_state state = f.component->get_state();
    f.component->set_gain(-0.5f);
    f.host->events.clear();

    EXPECT_TRUE(f.component->set_state(state, true));
    EXPECT_EQ(f.component->gain(), 0.5f);
    // The fixture has four parameters. Passing true sends one host-change event for each of them,
    // though only gain differed.
    EXPECT_EQ(f.host->of_type(event_param_changed_by_host).size(), 4u);
    EXPECT_EQ(f.component->get_state(), state);
}

TEST(ComponentState, RefusedBlobsLeaveTheComponentUntouched)
{
    test::component_fixture f;
    f.component->set_gain(0.5f);
    f.host->events.clear();
    component_state wrong_magic = f.component->get_state();
    // Only the first magic byte is altered, so the rest of the blob stays a valid state.
    wrong_magic[0] = 'x';

    const struct {
        const char* what;
        component_state blob;
    } cases[] = {
        {"empty", {}},
        {"header only", make_state(0)},
        {"short", {'s', '1', 'v', 'c', 1, 0, 0}},
        {"wrong magic", wrong_magic},
    };
    // Each refused blob must leave gain at 0.5. The check after the loop also requires that none
    // of them sent an event.
    for (const auto& c : cases) {
        EXPECT_FALSE(f.component->set_state(c.blob, false)) << c.what;
        EXPECT_EQ(f.component->gain(), 0.5f) << c.what;
    }
    EXPECT_TRUE(f.host->events.empty());
}

TEST(ComponentState, AcceptedBlobsSetExactlyWhatTheyName)
{
    const float nan_value = std::numeric_limits<float>::quiet_NaN();
    param_value integral = make_param_value(param_type_integral);
    integral.value.i = 1;

    // A 9-byte blob with count 0 is accepted, though the 8-byte header alone is refused, and a
    // negative count applies nothing. Gain's live range ends at 1.0, so 9.0 becomes 1.0. NaN and a
    // record of another type are skipped without failing the call. Of two Gain records the second
    // wins, and a count of 1000 over one record applies just that record.
    const struct {
        const char* what;
        component_state blob;
        float gain;
    } cases[] = {
        {"count 0 with one spare byte", [] { auto s = make_state(0); s.push_back(0); return s; }(), 0.5f},
        {"negative count", blob_of({gain_record(-0.25f)}, -1), 0.5f},
        {"one record", blob_of({gain_record(-0.25f)}, 1), -0.25f},
        {"out of range is clamped to the live range", blob_of({gain_record(9.0f)}, 1), 1.0f},
        {"NaN is refused", blob_of({gain_record(nan_value)}, 1), 0.5f},
        {"another kind is refused", blob_of({{integral, uid("Gain")}}, 1), 0.5f},
        {"later records win", blob_of({gain_record(0.1f), gain_record(0.2f)}, 2), 0.2f},
        {"count beyond the bytes applies complete records", blob_of({gain_record(-0.75f)}, 1000), -0.75f},
    };
    for (const auto& c : cases) {
        test::component_fixture f;
        f.component->set_gain(0.5f);
        EXPECT_TRUE(f.component->set_state(c.blob, false)) << c.what;
        EXPECT_EQ(f.component->gain(), c.gain) << c.what;
        // Steps must still read 1 after every case, because every record names Gain.
        EXPECT_EQ(f.component->typed<cparameter_integral_v1>("Steps").get_value(), 1) << c.what;
    }
}

TEST(ComponentState, TruncatedTrailingRecordIsNotRead)
{
    test::component_fixture f;
    component_state blob = blob_of({gain_record(-0.5f), gain_record(0.75f)}, 2);
    blob.resize(blob.size() - 1); // second record cut short
    // The second record has 47 of its 48 bytes, so only the first is applied and the call still
    // succeeds.
    EXPECT_TRUE(f.component->set_state(blob, false));
    EXPECT_EQ(f.component->gain(), -0.5f);
}

TEST(ComponentState, StoredBoundsAndDefaultAreIgnored)
{
    test::component_fixture f;
    state_record record = gain_record(5.0f);
    record.value.min.f = -10.0f;
    record.value.max.f = 10.0f;
    record.value.default_value.f = 3.0f;
    // Only the stored value is used: 5.0 is clamped to the live maximum of 1.0, and the stored
    // bounds -10..10 and default 3.0 are dropped.
    EXPECT_TRUE(f.component->set_state(blob_of({record}, 1), false));
    const param_value live = f.component->get_parameter("Gain")->get_param_value();
    EXPECT_EQ(live.value.f, 1.0f);
    EXPECT_EQ(live.max.f, 1.0f);
    EXPECT_EQ(live.default_value.f, 0.0f);
}

TEST(ComponentState, UnknownUidsGoToTheHostAsLegacy)
{
    test::component_fixture f;
    EXPECT_FALSE(f.host->has_legacy_parameters());
    param_value old = make_param_value(param_type_continuous);
    // No parameter has this uid, so the record reaches the host as an unknown-parameter event, and
    // the host then reports legacy parameters.
    EXPECT_TRUE(f.component->set_state(blob_of({{old, uid("Retired")}}, 1), true));
    const auto unknown = f.host->of_type(event_unknown_parameter);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].uid, uid("Retired"));
    EXPECT_TRUE(f.host->has_legacy_parameters());
}

TEST(ComponentState, OddBooleanBytesAreReadAsTrueWithoutUndefinedLoads)
{
    test::component_fixture f;
    param_value odd = make_param_value(param_type_boolean);
    // 0x7f is neither 0 nor 1 as a bool byte. It must read as true through both get_bypass and the
    // parameter's own value.
    odd.value.bytes[0] = 0x7f;
    EXPECT_TRUE(f.component->set_state(blob_of({{odd, uid("Bypass")}}, 1), false));
    EXPECT_TRUE(f.component->get_bypass());
    EXPECT_TRUE(f.component->typed<cparameter_boolean_v1>("Bypass").get_value());
}

TEST(Component, ParametersAreFoundByIndexUidAndName)
{
    test::component_fixture f;
    EXPECT_EQ(f.component->get_parameter_count(), 4);
    EXPECT_EQ(f.component->get_parameter(1)->get_name(), "Steps");
    EXPECT_EQ(f.component->get_parameter(uid("Tint"))->get_name(), "Tint");
    EXPECT_EQ(f.component->get_parameter("Bypass")->get_name(), "Bypass");
    // An index outside 0..3 or an unknown name gives null.
    EXPECT_EQ(f.component->get_parameter(-1), nullptr);
    EXPECT_EQ(f.component->get_parameter(4), nullptr);
    EXPECT_EQ(f.component->get_parameter("Nothing"), nullptr);
}

TEST(Component, IdentifiesItself)
{
    const auto component = std::make_shared<ccomponent_v1>();
    EXPECT_EQ(component->get_name(), "Velmora");
    EXPECT_EQ(component->get_vendor(), "Halvorn");
    EXPECT_EQ(component->get_com_identifier().rfind("com.halvorn.", 0), 0u);
    const version_info v = component->get_version();
    EXPECT_EQ(v.major, 3u);
    EXPECT_EQ(v.minor, 7u);
    EXPECT_EQ(v.patch, 0u);
    EXPECT_EQ(v.build, 0u);
    std::string reason = "x";
    // An empty blob is not rejected here, and the reason preset to x is cleared to an empty
    // string.
    EXPECT_FALSE(component->is_state_rejected({}, false, reason));
    EXPECT_EQ(reason, "");
}

TEST(Component, LifecycleSendsInitialisedAndTerminated)
{
    test::component_fixture f;
    ASSERT_FALSE(f.host->events.empty());
    EXPECT_EQ(f.host->events.back().type, event_initialized);
    f.component->create_view();
    // Keeps the host so its events can still be read after terminate drops the component's link to
    // it.
    const auto host = f.host;

    f.component->terminate();
    EXPECT_EQ(host->events.back().type, event_terminated);
    EXPECT_EQ(f.component->get_parameter_count(), 0);
    EXPECT_EQ(f.component->get_view(), nullptr);
    EXPECT_EQ(f.component->get_host(), nullptr);

    const auto before = host->events.size();
    f.component->terminate(); // no host any more: nothing happens
    EXPECT_EQ(host->events.size(), before);

    // A null host leaves the component with no parameters. Initialising again with the real host
    // brings all four back.
    f.component->initialize(nullptr);
    EXPECT_EQ(f.component->get_parameter_count(), 0);
    f.component->initialize(host); // can be initialised again
    EXPECT_EQ(f.component->get_parameter_count(), 4);
}

TEST(Component, ResetBringsBackTheInitialValues)
{
    test::component_fixture f;
    f.component->set_gain(0.5f);
    f.component->set_bypass(true);
    // Reset returns gain to 0.0 and bypass to off, the values set up at initialisation.
    EXPECT_TRUE(f.component->reset_to_default());
    EXPECT_EQ(f.component->gain(), 0.0f);
    EXPECT_FALSE(f.component->get_bypass());
}

TEST(Component, BypassUsesTheFlaggedParameter)
{
    test::component_fixture f;
    EXPECT_TRUE(f.component->has_bypass());
    f.host->events.clear();
    // Setting bypass sends exactly one change event, carrying the Bypass uid.
    f.component->set_bypass(true);
    EXPECT_TRUE(f.component->get_bypass());
    ASSERT_EQ(f.host->events.size(), 1u);
    EXPECT_EQ(f.host->events[0].type, event_param_changed);
    EXPECT_EQ(f.host->events[0].uid, uid("Bypass"));

    const auto plain = std::make_shared<wide_component>(2);
    plain->initialize(std::make_shared<chost_v1>(plain));
    EXPECT_FALSE(plain->has_bypass());
    // wide_component flags no bypass parameter, so set_bypass changes nothing.
    plain->set_bypass(true);
    EXPECT_FALSE(plain->get_bypass());
}

TEST(Component, CancelRestoresTheStateOfOpening)
{
    test::component_fixture f;
    f.component->set_gain(0.25f);
    // The 0.25 gain saved here is what cancel_effect restores, and the first event it sends is the
    // cancel event.
    f.component->save_cancel_state();
    f.component->set_gain(0.75f);
    f.host->events.clear();

    EXPECT_TRUE(f.component->cancel_effect());
    EXPECT_EQ(f.component->gain(), 0.25f);
    ASSERT_FALSE(f.host->events.empty());
    EXPECT_EQ(f.host->events[0].type, event_cancel);
}

} // namespace
} // namespace hv1
