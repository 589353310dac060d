// Sequence data handed back to the plug-in: the shape set-up gives it, old
// states with legacy parameters or another parameter count, damaged and
// foreign data, hosts that lack a suite, and short parameter arrays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ae_test_support.h"

namespace hv1::test {
namespace {

const std::string legacy_english =
    "Parameters from Velmora can't be converted. Your image could look wrong. Please use the version of Velmora "
    "you used to store the project or put a fresh instance to the clip. You can use the presets in the GUI to "
    "convert your settings.";
const std::string legacy_german =
    "Die Einstellungen der alten Velmora Version konnten nicht geladen werden. Bitte nutze die alte Version oder "
    "ziehe eine neue Instanz des Plugins auf den Clip. Du kannst die Presets in der GUI verwenden um die "
    "Einstellungen zu konvertieren.";

// A fixed nonzero id written into hand-made sequence bytes, so tests can check that the id
// survives a re-set-up and can probe the registry for it.
constexpr std::uint64_t stored_id = 0x5eed0000cafe0001ull;

// Whether an instance is registered under id: frame set-down finds it or not.
bool registered(ae_host& host, ae_effect& effect, std::uint64_t id)
{
    // Puts a header-only probe with state size 0 and the asked-for id in place of the effect's own
    // data and sends frame set-down. Frame commands fail as damaged for an unknown id, so success
    // means an instance exists. The original handle is put back before the probe is freed, so the
    // effect never points at a freed handle.
    const PF_Handle kept = effect.sequence_data();
    const PF_Handle probe = host.new_handle(sequence_bytes(sequence_magic_1xea, 0, id, {}));
    host.set_sequence_data(effect, probe);
    const PF_Err err = host.send(PF_Cmd_FRAME_SETDOWN, &effect).err;
    host.set_sequence_data(effect, kept);
    host.dispose_handle(probe);
    return err == PF_Err_NONE;
}

TEST(ae_sequence_data, set_up_gives_header_and_state_with_a_fresh_id)
{
    ae_host host(host_kind::after_effects);
    ae_effect& first = host.apply_effect();
    ae_effect& second = host.apply_effect();
    const std::vector<std::uint8_t> a = *host.handle_bytes(first.sequence_data());
    const std::vector<std::uint8_t> b = *host.handle_bytes(second.sequence_data());
    ASSERT_EQ(a.size(), full_sequence_size);
    EXPECT_EQ(std::string(a.begin(), a.begin() + 4), "1xea");
    // The state is 8 bytes plus one 48-byte record for each of the 33 parameters, 8 + 1584 = 1592
    // bytes; with the 16-byte header it makes the full sequence size.
    EXPECT_EQ(sequence_state_size(a), 8 + 48 * 33);
    EXPECT_NE(sequence_id(a), 0u);
    // Two set-ups in the same second still name two instances.
    EXPECT_NE(sequence_id(a), sequence_id(b));
    // Flatten keeps the handle and its size.
    const command_result r = host.flatten(first);
    EXPECT_EQ(r.err, PF_Err_NONE);
    // Flatten hands back the same handle in out.sequence_data instead of allocating a new one.
    EXPECT_EQ(r.out.sequence_data, first.sequence_data());
    EXPECT_EQ(host.handle_bytes(first.sequence_data())->size(), full_sequence_size);
    expect_host_clean(host);
}

TEST(ae_sequence_data, old_state_with_legacy_parameters_is_converted_and_the_user_told)
{
    struct language_case {
        const char* locale;
        const std::string* message;
    };
    for (const language_case& lc : {language_case{"en_US.UTF-8", &legacy_english},
                                    language_case{"de_DE.UTF-8", &legacy_german},
                                    language_case{"fr_FR.UTF-8", &legacy_english}}) {
        SCOPED_TRACE(lc.locale);
        // The locale is set for the whole case, and the host is built inside its scope.
        const scoped_env locale("LC_ALL", lc.locale);
        ae_host host(host_kind::after_effects);
        // A state written by an older version: 33 records and the retired "Sky" axis.
        std::vector<named_value> records = default_records(host);
        // The retired record brings the state to 34 records, so it is also of another size than
        // the current 33.
        records.push_back({"Sky", continuous_value(-40.0f)});
        const component_state state = make_state_blob(records);
        const std::vector<std::uint8_t> stored =
            sequence_bytes(sequence_magic_1xea, static_cast<std::int32_t>(state.size()), stored_id, state);

        ae_effect& effect = host.resetup_with(&stored);
        const command_result& r = host.last_result();
        ASSERT_EQ(r.err, PF_Err_NONE);
        EXPECT_EQ(r.shown_message(), *lc.message);
        // Whatever text is shown, the message must stay within 255 bytes.
        EXPECT_LE(r.message().size(), 255u);

        // Resized to the current parameter count and rewritten under the stored id.
        const std::vector<std::uint8_t> bytes = *host.handle_bytes(effect.sequence_data());
        ASSERT_EQ(bytes.size(), full_sequence_size);
        EXPECT_EQ(sequence_state_size(bytes), 8 + 48 * 33);
        EXPECT_EQ(sequence_id(bytes), stored_id);
        // The retired Sky value of -40 comes back as an angle of 270 and a strength of 40.
        EXPECT_EQ(state_value(sequence_state(bytes), "Sky Angle"), 270.0f);
        EXPECT_EQ(state_value(sequence_state(bytes), "Sky Strength"), 40.0f);

        // A copy re-set-up later finds the same instance, whose legacy flag
        // only a new initialisation clears: the message comes again.
        host.resetup_with(&bytes);
        EXPECT_EQ(host.last_result().err, PF_Err_NONE);
        EXPECT_EQ(host.last_result().shown_message(), *lc.message);
        expect_host_clean(host);
    }
}

TEST(ae_sequence_data, state_of_another_parameter_count_is_resized_without_message)
{
    ae_host host(host_kind::premiere_pro);
    std::vector<named_value> records = default_records(host, {{"Master Hue", continuous_value(123.0f)}});
    records.resize(10);
    const component_state state = make_state_blob(records);
    const std::vector<std::uint8_t> stored =
        sequence_bytes(sequence_magic_1xea, static_cast<std::int32_t>(state.size()), stored_id, state);
    // The stored data is a 16-byte header, 8 bytes of state header and 10 records of 48 bytes: 504
    // bytes.
    ASSERT_EQ(stored.size(), 16u + 8 + 48 * 10);

    ae_effect& effect = host.resetup_with(&stored);
    const command_result& r = host.last_result();
    ASSERT_EQ(r.err, PF_Err_NONE);
    // With no display-error flag in the out flags, the resize happens silently.
    EXPECT_EQ(r.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
    EXPECT_EQ(r.out.sequence_data, effect.sequence_data());
    const std::vector<std::uint8_t> bytes = *host.handle_bytes(effect.sequence_data());
    ASSERT_EQ(bytes.size(), full_sequence_size);
    EXPECT_EQ(sequence_state_size(bytes), 8 + 48 * 33);
    // The short state is widened to 33 records, and the value it did hold is kept.
    EXPECT_EQ(state_value(sequence_state(bytes), "Master Hue"), 123.0f);
    expect_host_clean(host);
}

TEST(ae_sequence_data, damaged_or_foreign_data_is_refused_and_registers_nothing)
{
    ae_host host(host_kind::after_effects);
    // Held by pointer because a restart discards every effect and the probe must be applied anew.
    ae_effect* probe = &host.apply_effect();
    const std::vector<std::uint8_t> good_state = make_state_blob(default_records(host));
    const auto n = static_cast<std::int32_t>(good_state.size());
    std::vector<std::uint8_t> other_version = good_state;
    // Overwriting the first two state bytes gives a state of another version that is otherwise
    // intact.
    other_version[0] = 's';
    other_version[1] = '2';

    struct bad_case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool registers; // re-set-up leaves an instance under stored_id behind
    };
    // The good, full bytes from which the cases below are cut or altered.
    const std::vector<std::uint8_t> full = sequence_bytes(sequence_magic_1xea, n, stored_id, good_state);
    // The first four cases are refused before an instance is registered; the last three carry a
    // valid magic and the stored id, so the component registers an instance even though it refuses
    // the state.
    const std::vector<bad_case> cases = {
        {"shorter than the 16-byte header", std::vector<std::uint8_t>(full.begin(), full.begin() + 11), false},
        {"empty handle", {}, false},
        {"state shorter than its header says", std::vector<std::uint8_t>(full.begin(), full.end() - 1), false},
        {"wrong magic and an unknown id", sequence_bytes(0x61657832u, n, stored_id, good_state), false},
        // These reach the component, which keeps its instance (with default
        // values) although the state is refused.
        {"state of another version", sequence_bytes(sequence_magic_1xea, n, stored_id, other_version), true},
        {"no state at all", sequence_bytes(sequence_magic_1xea, 0, stored_id, {}), true},
        {"negative state size", sequence_bytes(sequence_magic_1xea, -8, stored_id, good_state), true},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.what);
        ae_effect& effect = host.resetup_with(&c.bytes);
        EXPECT_EQ(host.last_result().err, PF_Err_INTERNAL_STRUCT_DAMAGED);
        EXPECT_EQ(host.last_result().shown_message(), "");
        // The sequence data is left as it was.
        EXPECT_EQ(*host.handle_bytes(effect.sequence_data()), c.bytes);
        EXPECT_EQ(registered(host, *probe, stored_id), c.registers);
        // The test frees the refused handle itself and clears the effect's pointer, so the handle
        // is neither left behind nor freed twice.
        host.dispose_handle(effect.sequence_data());
        host.set_sequence_data(effect, nullptr);
        if (c.registers) {
            // Start the next case without the instance: a restart empties the registry.
            ASSERT_TRUE(host.restart());
            probe = &host.apply_effect();
        }
    }

    // No sequence data at all.
    host.resetup_with(nullptr);
    EXPECT_EQ(host.last_result().err, PF_Err_INTERNAL_STRUCT_DAMAGED);
    expect_host_clean(host);
}

TEST(ae_sequence_data, commands_after_a_refused_re_set_up_stay_inside_the_handle)
{
    // A host may still flatten, render, set down or change parameters of an
    // effect whose sequence data was refused: a handle shorter than its
    // header, or one naming a live instance but too short for its state,
    // must be neither read nor written past.
    for (const host_kind kind : {host_kind::after_effects, host_kind::premiere_pro}) {
        ae_host host(kind);
        ae_effect& live = host.apply_effect();
        const std::vector<std::uint8_t> full = *host.handle_bytes(live.sequence_data());

        struct short_case {
            const char* what;
            std::vector<std::uint8_t> bytes;
            PF_Err found; // the result of commands that find the instance
        };
        // Seven bytes fall short of the 16-byte header, so commands that look up the instance fail
        // as damaged. The first 100 bytes of the live effect's own data name a registered id over
        // a cut state, so those commands succeed.
        const std::vector<short_case> cases = {
            {"shorter than the header", {'1', 'x', 'e', 'a', 0, 0, 0}, PF_Err_INTERNAL_STRUCT_DAMAGED},
            {"a live instance's header over a cut state", std::vector<std::uint8_t>(full.begin(), full.begin() + 100),
             PF_Err_NONE},
        };
        for (const short_case& c : cases) {
            SCOPED_TRACE(c.what);
            ae_effect& effect = host.resetup_with(&c.bytes);
            ASSERT_EQ(host.last_result().err, PF_Err_INTERNAL_STRUCT_DAMAGED);
            const PF_Handle handle = effect.sequence_data();

            // Flatten fails in both cases, since neither handle is large enough to hold a state.
            EXPECT_EQ(host.flatten(effect).err, PF_Err_INTERNAL_STRUCT_DAMAGED);
            // Parameter changes and UI updates succeed in both cases, with or without an instance
            // to find.
            EXPECT_EQ(host.set_param(effect, "Sky Strength", 10.0).err, PF_Err_NONE);
            EXPECT_EQ(host.update_params_ui(effect).err, PF_Err_NONE);
            EXPECT_EQ(host.do_dialog(effect).err, c.found);
            ae_frame input = random_frame(4, 2, false, 9);
            ae_frame output(4, 2, false);
            EXPECT_EQ(host.render(effect, input, output).setup, c.found);
            // After every command the handle still holds exactly its original bytes, so nothing
            // was written into it or past its end.
            EXPECT_EQ(*host.handle_bytes(handle), c.bytes);
            EXPECT_EQ(host.remove_effect(effect).err, c.found);
            // Only when no instance was found does the test free the handle itself; when one was
            // found, remove_effect succeeded and the handle is not freed here.
            if (c.found != PF_Err_NONE)
                host.dispose_handle(handle);
            host.set_sequence_data(effect, nullptr);
        }
        expect_host_clean(host);
    }
}

TEST(ae_sequence_data, stored_id_decides_the_instance_not_the_magic)
{
    ae_host host(host_kind::after_effects);
    // A project from another process: a new instance under the stored id.
    const std::vector<std::uint8_t> state = make_state_blob(default_records(host, {{"Mids Hue", continuous_value(77.0f)}}));
    // The bytes are built by hand with stored_id, so the id is unknown to this process until the
    // re-set-up registers it.
    const std::vector<std::uint8_t> foreign =
        sequence_bytes(sequence_magic_1xea, static_cast<std::int32_t>(state.size()), stored_id, state);
    ae_effect& opened = host.resetup_with(&foreign);
    ASSERT_EQ(host.last_result().err, PF_Err_NONE);
    EXPECT_EQ(sequence_id(*host.handle_bytes(opened.sequence_data())), stored_id);

    // A known id is attached as it is, whatever the magic says.
    std::vector<std::uint8_t> copy = foreign;
    // Changing the first magic byte leaves the id intact, and a known id is attached regardless of
    // the magic.
    copy[0] = 'X';
    ae_effect& attached = host.resetup_with(&copy);
    EXPECT_EQ(host.last_result().err, PF_Err_NONE);
    host.set_param(attached, "Mids Hue", 150.0);
    // A change made through the attached effect shows up in the opened effect's flattened state,
    // so both use one instance.
    host.flatten(opened);
    EXPECT_EQ(state_value(sequence_state(*host.handle_bytes(opened.sequence_data())), "Mids Hue"), 150.0f);
    expect_host_clean(host);
}

TEST(ae_sequence_data, a_missing_suite_ends_the_command_with_516)
{
    struct suite_case {
        const char* suite; // null: no basic suite at all
        int version;
        host_kind kind;
        PF_Cmd cmd;
    };
    // Each case withholds one suite, or the whole basic suite, in one host kind and sends a
    // command that needs it; every one must end with PF_Err_BAD_CALLBACK_PARAM.
    const std::vector<suite_case> cases = {
        {nullptr, 0, host_kind::after_effects, PF_Cmd_GLOBAL_SETUP},
        {nullptr, 0, host_kind::premiere_pro, PF_Cmd_ABOUT},
        {nullptr, 0, host_kind::after_effects, PF_Cmd_SEQUENCE_SETUP},
        {nullptr, 0, host_kind::premiere_pro, PF_Cmd_SEQUENCE_RESETUP},
        {nullptr, 0, host_kind::after_effects, PF_Cmd_RENDER},
        {kAEGPWorldSuite, kAEGPWorldSuiteVersion3, host_kind::after_effects, PF_Cmd_GLOBAL_SETUP},
        {kPFANSISuite, kPFANSISuiteVersion1, host_kind::premiere_pro, PF_Cmd_ABOUT},
        {kPFHandleSuite, kPFHandleSuiteVersion2, host_kind::after_effects, PF_Cmd_SEQUENCE_SETUP},
        {kPFHandleSuite, kPFHandleSuiteVersion2, host_kind::premiere_pro, PF_Cmd_SEQUENCE_RESETUP},
        {kPFHandleSuite, kPFHandleSuiteVersion2, host_kind::after_effects, PF_Cmd_FRAME_SETUP},
        {kPFHandleSuite, kPFHandleSuiteVersion2, host_kind::premiere_pro, PF_Cmd_DO_DIALOG},
        {kAEGPStreamSuite, kAEGPStreamSuiteVersion7, host_kind::after_effects, PF_Cmd_UPDATE_PARAMS_UI},
        {kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3, host_kind::premiere_pro, PF_Cmd_UPDATE_PARAMS_UI},
    };
    for (const suite_case& c : cases) {
        SCOPED_TRACE(std::string(c.suite != nullptr ? c.suite : "basic suite") + ", command " + std::to_string(c.cmd));
        ae_host host(c.kind);
        // Global set-up and About run without an effect; for every other command an effect is
        // applied before the suite is withheld, so its own set-up succeeds.
        ae_effect* effect = c.cmd == PF_Cmd_GLOBAL_SETUP || c.cmd == PF_Cmd_ABOUT ? nullptr : &host.apply_effect();
        if (c.suite != nullptr)
            host.withhold_suite(c.suite, c.version);
        else
            host.withhold_basic_suite(true);
        PF_Err err = PF_Err_NONE;
        // Sequence set-up is exercised by applying a second effect, and re-set-up by re-setting-up
        // a copy of the first effect's bytes.
        if (c.cmd == PF_Cmd_SEQUENCE_SETUP) {
            host.apply_effect();
            err = host.last_result().err;
        } else if (c.cmd == PF_Cmd_SEQUENCE_RESETUP) {
            const std::vector<std::uint8_t> copy = *host.handle_bytes(effect->sequence_data());
            host.resetup_with(&copy);
            err = host.last_result().err;
        } else {
            err = host.send(c.cmd, effect).err;
        }
        EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
        // Full suites are restored before the final check, so only the command under test runs
        // without them.
        host.withhold_basic_suite(false);
        if (c.suite != nullptr)
            host.restore_suite(c.suite, c.version);
        expect_host_clean(host);
    }
}

TEST(ae_sequence_data, parameter_arrays_shorter_than_the_parameter_count_are_not_read_past)
{
    for (const host_kind kind : {host_kind::after_effects, host_kind::premiere_pro}) {
        ae_host host(kind);
        ae_effect& effect = host.apply_effect();
        std::vector<PF_ParamDef> few = effect.params();
        // A five-entry array is far shorter than the parameter count, and slot 0 is given the
        // input layer.
        few.resize(5);
        ae_frame input = random_frame(8, 4, false, 7);
        ae_frame output(8, 4, false);
        few[0].u.ld = input.layer();

        for (const PF_Cmd cmd : {PF_Cmd_FRAME_SETUP, PF_Cmd_RENDER, PF_Cmd_FRAME_SETDOWN, PF_Cmd_UPDATE_PARAMS_UI,
                                 PF_Cmd_DO_DIALOG}) {
            SCOPED_TRACE(cmd);
            const PF_Err err = host.send_with_params(cmd, &effect, few, nullptr, &output.layer()).err;
            // Either result is accepted; the only requirement is that the plug-in reads nothing
            // beyond the five entries.
            EXPECT_TRUE(err == PF_Err_NONE || err == PF_Err_INTERNAL_STRUCT_DAMAGED) << err;
        }
        // A change reported for a parameter the array does not hold.
        PF_UserChangedParamExtra beyond{20};
        EXPECT_EQ(host.send_with_params(PF_Cmd_USER_CHANGED_PARAM, &effect, few, &beyond).err, PF_Err_NONE);
        expect_host_clean(host);
    }
}

} // namespace
} // namespace hv1::test
