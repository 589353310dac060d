// What the bundle tells each host before any frame: global set-up, the
// parameters, the options button and custom UI, About, and the commands it
// does not answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ae_test_support.h"
#include "testing/hosts/common/syslog_capture.h"

namespace hv1::test {
namespace {

// Each TEST_P runs once for After Effects and once for Premiere Pro; premiere() selects the
// expectations that differ between them.
class ae_describe : public ::testing::TestWithParam<host_kind> {
protected:
    ae_host host{GetParam()};
    bool premiere() const { return GetParam() == host_kind::premiere_pro; }
};

TEST_P(ae_describe, global_setup_gives_version_word_and_behaviour_flags)
{
    const command_result& r = host.global_setup();
    EXPECT_EQ(r.err, PF_Err_NONE);
    // 3.7.0.0: major in bits 19.., minor in bits 15.., development stage 0.
    EXPECT_EQ(r.out.my_version, (3u << 19) | (7u << 15));
    // Flag words are compared whole, so any bit added or dropped fails the test.
    EXPECT_EQ(r.out.out_flags, 0x06008430);
    EXPECT_EQ(r.out.out_flags2, (1 << 6) | (1 << 15) | (1 << 27) | (1 << 28));
    // After Effects gets the working and view lattice worlds, Premiere Pro none.
    EXPECT_EQ(host.object_counts().worlds, premiere() ? 0u : 2u);
    expect_host_clean(host);
}

TEST(ae_describe_after_effects, global_setup_fills_the_working_colour_lattice)
{
    ae_host host(host_kind::after_effects);
    ASSERT_EQ(host.global_setup().err, PF_Err_NONE);
    const std::vector<world_snapshot> worlds = host.worlds();
    // One working and one view world, each a single row of 18³ = 5832 float pixels.
    ASSERT_EQ(worlds.size(), 2u);
    // 18 points per axis, red outermost, blue innermost; values 0, 15, …, 255 over 255.
    constexpr int axis = 18;
    for (const world_snapshot& w : worlds) {
        EXPECT_EQ(w.type, AEGP_WorldType_32);
        EXPECT_EQ(w.width, axis * axis * axis);
        EXPECT_EQ(w.height, 1);
    }
    const auto* working = reinterpret_cast<const PF_PixelFloat*>(worlds[0].bytes.data());
    int wrong = 0;
    for (int i = 0; i < axis; ++i)
        for (int j = 0; j < axis; ++j)
            for (int k = 0; k < axis; ++k) {
                // Red varies slowest: i = 1, j = 0, k = 2 is index (1·18 + 0)·18 + 2 = 326 with
                // red 15/255, green 0, blue 30/255; comparisons are exact, so each value must be
                // i·15 times this same float constant.
                const PF_PixelFloat p = working[(i * axis + j) * axis + k];
                wrong += p.alpha == 1.0f && p.red == static_cast<float>(i * 15) * 0.003921569f &&
                                 p.green == static_cast<float>(j * 15) * 0.003921569f &&
                                 p.blue == static_cast<float>(k * 15) * 0.003921569f
                             ? 0
                             : 1;
            }
    EXPECT_EQ(wrong, 0);
    // The last point has i = 17, so red is 255 times the constant, which must round to exactly
    // 1.0f.
    EXPECT_EQ(working[axis * axis * axis - 1].red, 1.0f);
    // The view world waits, cleared, for an editor session to fill it.
    for (const std::uint8_t b : worlds[1].bytes)
        ASSERT_EQ(b, 0);
}

TEST_P(ae_describe, every_component_parameter_becomes_a_host_parameter)
{
    const command_result& r = host.params_setup();
    ASSERT_EQ(r.err, PF_Err_NONE);
    const std::vector<PF_ParamDef> params = host.described_params();
    // params[0] is the input layer, so component parameter i sits at i + 1; Premiere Pro gets one
    // extra, hidden hash slider at the end.
    const std::size_t expected = premiere() ? 35 : 34;
    EXPECT_EQ(r.out.num_params, static_cast<A_long>(expected));
    ASSERT_EQ(params.size(), expected);

    reference_effect reference(host);
    for (int i = 0; i < component_parameter_count; ++i) {
        const PF_ParamDef& def = params[static_cast<std::size_t>(i + 1)];
        const auto parameter = reference.component().get_parameter(i);
        SCOPED_TRACE(parameter->get_name());
        EXPECT_EQ(std::string(def.name), parameter->get_name());
        EXPECT_EQ(def.uu.id, i);
        EXPECT_EQ(def.flags, PF_ParamFlag_SUPERVISE);
        const param_value v = parameter->get_param_value();
        if (i == 0) {
            // "Global Bypass": a checkbox kept out of the effect controls.
            EXPECT_EQ(def.param_type, PF_Param_CHECKBOX);
            EXPECT_EQ(def.ui_flags, PF_PUI_NO_ECW_UI);
            EXPECT_EQ(def.u.bd.value, 0);
            ASSERT_NE(def.u.bd.u.nameptr, nullptr);
            EXPECT_STREQ(def.u.bd.u.nameptr, "On");
            continue;
        }
        EXPECT_EQ(def.param_type, PF_Param_FLOAT_SLIDER);
        EXPECT_EQ(def.ui_flags, 0);
        EXPECT_EQ(def.u.fs_d.valid_min, v.min.f);
        EXPECT_EQ(def.u.fs_d.valid_max, v.max.f);
        EXPECT_EQ(def.u.fs_d.slider_min, v.min.f);
        EXPECT_EQ(def.u.fs_d.slider_max, v.max.f);
        EXPECT_EQ(def.u.fs_d.dephault, v.default_value.f);
        EXPECT_EQ(def.u.fs_d.value, static_cast<double>(v.default_value.f));
        // Precision follows the range: a span under 100 shows two decimals, a wider one such as 0
        // to 360 shows one.
        EXPECT_EQ(def.u.fs_d.precision, v.max.f - v.min.f < 100.0f ? 2 : 1);
        EXPECT_FLOAT_EQ(def.u.fs_d.curve_tolerance, 0.05f);
    }

    if (premiere()) {
        const PF_ParamDef& hash = params.back();
        // The hash is an integer slider from 0 to 32767 whose id follows the component ids, kept
        // out of the effect controls.
        EXPECT_STREQ(hash.name, "ComponentStateHash");
        EXPECT_EQ(hash.param_type, PF_Param_SLIDER);
        EXPECT_EQ(hash.uu.id, component_parameter_count);
        EXPECT_EQ(hash.ui_flags, PF_PUI_NO_ECW_UI);
        EXPECT_EQ(hash.flags, PF_ParamFlag_SUPERVISE);
        EXPECT_EQ(hash.u.sd.valid_min, 0);
        EXPECT_EQ(hash.u.sd.valid_max, 32767);
        EXPECT_EQ(hash.u.sd.slider_max, 32767);
        EXPECT_EQ(hash.u.sd.dephault, 0);
        EXPECT_EQ(hash.u.sd.value, 0);
        EXPECT_FALSE(host.options_button_name());
        EXPECT_FALSE(host.custom_ui());
    } else {
        EXPECT_EQ(host.options_button_name(), "Open GUI");
        ASSERT_TRUE(host.custom_ui());
        const PF_CustomUIInfo ui = *host.custom_ui();
        // Of the custom-UI record only the events field, index 1, is non-zero, and it must be 7.
        const A_long fields[10] = {ui.reserved,         ui.events,          ui.comp_ui_width,     ui.comp_ui_height,
                                   ui.comp_ui_alignment, ui.layer_ui_width,  ui.layer_ui_height,   ui.layer_ui_alignment,
                                   ui.preview_ui_width,  ui.preview_ui_height};
        for (int f = 0; f < 10; ++f)
            EXPECT_EQ(fields[f], f == 1 ? 7 : 0) << "custom-UI field " << f;
    }
    // A successful set-up shows no message.
    EXPECT_EQ(r.shown_message(), "");
    expect_host_clean(host);
}

TEST_P(ae_describe, about_gives_four_lines_the_last_without_newline)
{
    const command_result r = host.about();
    EXPECT_EQ(r.err, PF_Err_NONE);
    // The host name is the running test program's own file name, read from /proc/self/exe.
    const std::string host_program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(r.message(), "Velmora v3.7.0.0\n\nHost name: " + host_program + "\nHost version: v1.0.0.0");
    expect_host_clean(host);
}

TEST_P(ae_describe, commands_not_in_the_table_answer_zero_and_touch_nothing)
{
    ae_effect& effect = host.apply_effect();
    const std::vector<std::uint8_t> before = *host.handle_bytes(effect.sequence_data());
    // Records are cleared after applying the effect so that only the commands below can add suite
    // uses.
    host.clear_records();
    // Command numbers outside the table, including a negative one, must return no error, set no
    // flags or sequence data and show nothing.
    for (const PF_Cmd cmd : {2, 15, 16, 99, -1}) {
        SCOPED_TRACE(cmd);
        const command_result r = host.send(cmd, &effect);
        EXPECT_EQ(r.err, PF_Err_NONE);
        EXPECT_EQ(r.out.out_flags, 0);
        EXPECT_EQ(r.out.sequence_data, nullptr);
        EXPECT_EQ(r.message(), "");
    }
    EXPECT_TRUE(host.suite_uses().empty());
    // The sequence data's bytes must equal the copy taken before the commands.
    EXPECT_EQ(*host.handle_bytes(effect.sequence_data()), before);
    expect_host_clean(host);
}

TEST_P(ae_describe, effect_ui_suite_missing_is_told_and_set_up_goes_on)
{
    // Set-up goes on without the Effect UI suite: every parameter is still described.
    host.withhold_suite(kPFEffectUISuite, kPFEffectUISuiteVersion1);
    const command_result& r = host.params_setup();
    EXPECT_EQ(r.err, PF_Err_NONE);
    EXPECT_EQ(host.described_params().size(), premiere() ? 35u : 34u);
    // Premiere Pro names no options button, so it never asks for the suite.
    EXPECT_EQ(r.shown_message(), premiere() ? "" : "Couldn't load Effect UI suite.");
    // In both hosts no options button is named without the suite.
    EXPECT_FALSE(host.options_button_name());
    expect_host_clean(host);
}

TEST_P(ae_describe, an_add_param_error_ends_set_up_with_that_error)
{
    // The add-param error is returned from set-up unchanged and no further parameter is added.
    host.fail_add_param_from(5, PF_Err_OUT_OF_MEMORY);
    const command_result& r = host.params_setup();
    EXPECT_EQ(r.err, PF_Err_OUT_OF_MEMORY);
    // The input layer and the five parameters added before the failure stay.
    EXPECT_EQ(host.described_params().size(), 6u);
    expect_host_clean(host);
}

TEST_P(ae_describe, update_params_ui_shows_every_enabled_parameter)
{
    ae_effect& effect = host.apply_effect();
    host.clear_records();
    const command_result r = host.update_params_ui(effect);
    EXPECT_EQ(r.err, PF_Err_NONE);
    EXPECT_NE(r.out.out_flags & PF_OutFlag_REFRESH_UI, 0);

    // The two hosts take separate paths: Premiere Pro gets 33 parameter UI updates and no stream
    // flag writes, After Effects the reverse.
    if (premiere()) {
        // Every record handed to the host, none made invisible.
        const std::vector<param_ui_update> updates = host.param_ui_updates();
        ASSERT_EQ(updates.size(), 33u);
        for (int k = 1; k <= 33; ++k) {
            EXPECT_EQ(updates[static_cast<std::size_t>(k - 1)].param_index, k);
            EXPECT_EQ(updates[static_cast<std::size_t>(k - 1)].ui_flags & PF_PUI_INVISIBLE, 0);
        }
        // The first record is Global Bypass, which keeps only its flag hiding it from the effect
        // controls.
        EXPECT_EQ(updates.front().ui_flags, PF_PUI_NO_ECW_UI);
        EXPECT_TRUE(host.dynamic_flag_writes().empty());
    } else {
        // Each stream's hidden flag cleared, without undo.
        const std::vector<dynamic_flag_write> flags = host.dynamic_flag_writes();
        ASSERT_EQ(flags.size(), 33u);
        for (int k = 1; k <= 33; ++k) {
            const dynamic_flag_write& f = flags[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(f.param_index, k);
            EXPECT_EQ(f.effect, effect.serial());
            EXPECT_EQ(f.flag, AEGP_DynStreamFlag_HIDDEN);
            EXPECT_FALSE(f.undoable);
            EXPECT_FALSE(f.set);
        }
        EXPECT_TRUE(host.param_ui_updates().empty());
    }
    expect_host_clean(host);
}

TEST_P(ae_describe, update_params_ui_without_sequence_data_sets_only_the_refresh_bit)
{
    ae_effect& effect = host.apply_effect();
    const PF_Handle kept = effect.sequence_data();
    // The handle is taken away so the command finds no sequence data, and it is put back before
    // the clean check.
    host.set_sequence_data(effect, nullptr);
    host.clear_records();
    const command_result r = host.update_params_ui(effect);
    EXPECT_EQ(r.err, PF_Err_NONE);
    EXPECT_EQ(r.out.out_flags, PF_OutFlag_REFRESH_UI);
    EXPECT_TRUE(host.param_ui_updates().empty());
    EXPECT_TRUE(host.dynamic_flag_writes().empty());
    host.set_sequence_data(effect, kept);
    expect_host_clean(host);
}

TEST_P(ae_describe, dialog_without_a_display_closes_at_once_and_stores_the_state)
{
    // These tests run without an X server: the editor's window cannot open.
    ae_effect& effect = host.apply_effect();
    // The value is set in the host before the dialog so the stored state can be checked to carry
    // it.
    host.set_param(effect, "Mids Hue", 123.0);
    // The log is cleared so the check below sees only this dialog's message.
    syslog_capture::clear();
    const command_result r = host.do_dialog(effect);
    EXPECT_EQ(r.err, PF_Err_NONE);
    EXPECT_TRUE(syslog_capture::contains("Cannot open GUI window."));
    // Nothing changed inside the plug-in: no value went back to the host.
    EXPECT_TRUE(host.stream_writes().empty());
    // The flatten at the end stored the current values.
    const std::vector<std::uint8_t> bytes = *host.handle_bytes(effect.sequence_data());
    EXPECT_EQ(state_value(sequence_state(bytes), "Mids Hue"), 123.0f);
    expect_host_clean(host);
}

// host_test_name gives each instantiation a readable name from its host kind.
INSTANTIATE_TEST_SUITE_P(hosts, ae_describe, ::testing::Values(host_kind::after_effects, host_kind::premiere_pro),
                         host_test_name);

} // namespace
} // namespace hv1::test
