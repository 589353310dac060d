#pragma once

// A simulated After Effects / Premiere Pro host for velmorapremiereae: loads
// the bundle with dlopen, calls EntryPointFunc with the records each command
// gets, and serves every suite and callback the shell uses from its own
// memory, writing down what the plug-in did with them.
//
// The host plays one application at a time ('FXTC' or 'PrMr'). Only one
// ae_host may exist in a process at once: the API's suites and callbacks
// carry no host pointer, so they reach the live host through one
// process-wide slot.
//
// Threads: render() may be called for the same or different effects from
// several threads at once, also while set_param() runs; each command gets its
// own copy of the effect's parameter records (as real hosts hand render
// threads a snapshot), and changes the plug-in flags in them are merged back.
// Session operations (apply, save, reopen, paste, restart) belong to one
// thread, with no render in flight.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/ae/ae_api/ae_suites.h"
#include "testing/hosts/ae/ae_frame.h"
#include "testing/hosts/ae/ae_records.h"

namespace hv1::test {

enum class host_kind { after_effects, premiere_pro };

// The bundle of this build (velmorapremiereae.so inside its .plugin folder).
std::filesystem::path default_ae_bundle_path();

// What one command returned.
struct command_result {
    PF_Err err = PF_Err_NONE;
    PF_OutData out{};

    // The return message when the plug-in asked for it to be shown
    // (PF_OutFlag_DISPLAY_ERROR_MESSAGE), else empty.
    std::string shown_message() const;
    // The return message as written (up to its terminating zero).
    std::string message() const;
};

// The three commands of one frame.
struct render_result {
    PF_Err setup = PF_Err_NONE;
    PF_Err render = PF_Err_NONE;
    PF_Err setdown = PF_Err_NONE;

    bool ok() const noexcept { return setup == PF_Err_NONE && render == PF_Err_NONE && setdown == PF_Err_NONE; }
};

// A value as the user sets it in the effect controls: a float slider takes a
// double, a checkbox a bool, a slider or popup an int (the popup's 1-based
// entry), a colour a PF_Pixel.
using param_setting = std::variant<double, bool, int, PF_Pixel>;

// One use of the effect in the project: its sequence data and parameter
// records as the host keeps them. Owned by the host.
class ae_effect {
public:
    int serial() const noexcept { return serial_; }
    // The sequence data the host holds for this effect (null once set down).
    PF_Handle sequence_data() const noexcept { return sequence_data_; }
    // A copy of the host's parameter records, index 0 the input layer.
    std::vector<PF_ParamDef> params() const;
    PF_ParamDef param(int index) const;
    bool set_down() const noexcept { return set_down_; }

private:
    friend class ae_host;
    friend struct host_core;

    int serial_ = 0;
    PF_Handle sequence_data_ = nullptr;
    std::vector<PF_ParamDef> params_;
    std::unique_ptr<ae_frame> current_frame_;
    bool set_down_ = false;
};

// A saved project: per effect the flattened sequence data and the values of
// its parameters, in the order the effects were applied.
struct saved_effect {
    std::vector<std::uint8_t> sequence_bytes;
    std::vector<PF_ParamDef> params;
};

struct saved_project {
    std::vector<saved_effect> effects;
};

struct host_core;

class ae_host {
public:
    explicit ae_host(host_kind kind, std::filesystem::path bundle = default_ae_bundle_path());
    // Sets down every effect still set up, then global set-down and unload.
    ~ae_host();

    ae_host(const ae_host&) = delete;
    ae_host& operator=(const ae_host&) = delete;

    host_kind kind() const noexcept;
    A_long appl_id() const noexcept;
    const std::filesystem::path& bundle() const noexcept;
    // An exported symbol of the loaded bundle (null when it has none).
    void* symbol(const char* name) const;

    // ---- configuration -------------------------------------------------------

    // The basic suite answers "not found" for this suite and version.
    void withhold_suite(std::string name, int version);
    void restore_suite(const std::string& name, int version);
    // in_data's pica_basicP is null.
    void withhold_basic_suite(bool withheld);
    // "AEGP PF Interface Suite": whether AEGP_GetNewEffectForEffect is in the
    // table at all, and whether it succeeds. Defaults: present in both hosts;
    // succeeds in After Effects, fails in Premiere Pro (which keeps no
    // AEGP effects), so stream writes happen only in After Effects.
    void set_effect_handles(bool entry_present, bool succeeds);
    // The answer of PF_IsViewColorTransformed (default true).
    void set_colour_managed(bool managed);
    // Whether the project has an active item (default true).
    void set_active_item(bool present);
    // Threads the pixel iterators split rows over (default: hardware threads,
    // at least 2).
    void set_iterate_threads(unsigned threads);
    unsigned iterate_threads() const noexcept;
    // add_param answers this error from the call with the given zero-based
    // number on (none by default).
    void fail_add_param_from(int call, PF_Err err);
    // The host's own work runs out of memory inside a callback and lets
    // std::bad_alloc out into the plug-in, as a host written in C++ may:
    // acquiring the named suite (any version), and add_param from the given
    // zero-based call on.
    void throw_in_acquire(std::string suite);
    void throw_in_add_param_from(int call);

    // ---- plug-in life ----------------------------------------------------------

    // Global set-up, the first time only (later calls return the first result).
    const command_result& global_setup();
    // Parameter set-up, once per load of the bundle.
    const command_result& params_setup();
    // The records the shell described at parameter set-up, index 0 the input layer.
    std::vector<PF_ParamDef> described_params() const;
    // The host index of a described parameter; -1 when none has the name.
    int param_index(std::string_view name) const;
    // The options button name the shell gave, if any.
    std::optional<std::string> options_button_name() const;
    // The custom UI the shell registered, if any.
    std::optional<PF_CustomUIInfo> custom_ui() const;

    command_result about();
    // Sets down every effect still set up, global set-down, unloads the
    // bundle, loads it again, global set-up and parameter set-up. False when
    // the loader kept the bundle in memory after dlclose.
    bool restart();

    // ---- effects ---------------------------------------------------------------

    // Applies the effect to a layer: global set-up and parameter set-up when
    // not done yet, then sequence set-up. The result is in last_result().
    ae_effect& apply_effect();
    // Flattens every effect still set up and keeps its bytes and values.
    saved_project save_project();
    // Opens a saved project: per effect a new handle with the saved bytes,
    // handed to sequence re-set-up with the saved values.
    std::vector<ae_effect*> reopen(const saved_project& project);
    // Copy and paste within this session: flatten, a copy of the handle and
    // of the values, re-set-up of the copy.
    ae_effect& paste(ae_effect& original);
    // An effect whose sequence data and values the test gives (bytes null:
    // no sequence data at all), handed to re-set-up.
    ae_effect& resetup_with(const std::vector<std::uint8_t>* bytes, std::vector<PF_ParamDef> params = {});
    // Sequence set-down.
    command_result remove_effect(ae_effect& effect);

    // The user sets a value in the effect controls: the record changes, then
    // the user-changed-parameter command with PF_UserChangedParamExtra.
    command_result set_param(ae_effect& effect, int index, const param_setting& value);
    command_result set_param(ae_effect& effect, std::string_view name, const param_setting& value);

    // Frame set-up, render and frame set-down of one frame, with input as
    // params[0]'s layer and output as the output world.
    render_result render(ae_effect& effect, ae_frame& input, ae_frame& output);
    // The frame under the effect at the current time, which the host renders
    // for AEGP layer-render requests and hands out for a checked-out input
    // layer (a copy is kept). Default: a 64 × 36 8-bit gradient.
    void set_current_frame(ae_effect& effect, const ae_frame& frame);

    command_result update_params_ui(ae_effect& effect);
    command_result do_dialog(ae_effect& effect);
    // The user presses the effect's options button in the effect controls:
    // the dialog command, sent on the calling thread, which a modal editor
    // holds until its window closes. Both applications show the button only
    // for an effect whose global set-up announced a dialog
    // (PF_OutFlag_I_DO_DIALOG); without one nothing is sent (nullopt).
    std::optional<command_result> press_options_button(ae_effect& effect);
    command_result flatten(ae_effect& effect);

    // Any command with this effect's records; extra as the command takes it.
    command_result send(PF_Cmd cmd, ae_effect* effect, void* extra = nullptr, PF_LayerDef* output = nullptr);
    // The same with a parameter array of the test's choice; in_data's
    // num_params is params.size().
    command_result send_with_params(PF_Cmd cmd, ae_effect* effect, std::vector<PF_ParamDef> params,
                                    void* extra = nullptr, PF_LayerDef* output = nullptr);

    // The result of the last command sent on this thread.
    const command_result& last_result() const;

    // ---- host memory -----------------------------------------------------------

    PF_Handle new_handle(const std::vector<std::uint8_t>& bytes);
    // The bytes of a live handle; nullopt when the handle is unknown.
    std::optional<std::vector<std::uint8_t>> handle_bytes(PF_Handle handle) const;
    // Replaces the sequence data the host holds for the effect (the old
    // handle is the test's to dispose of).
    void set_sequence_data(ae_effect& effect, PF_Handle handle);
    void dispose_handle(PF_Handle handle);

    // ---- records -------------------------------------------------------------

    std::vector<suite_use> suite_uses() const;
    // Acquisitions not yet released, over all suites.
    long outstanding_suites() const;
    // Commands that returned with suites of theirs still acquired.
    std::vector<PF_Cmd> unbalanced_commands() const;
    std::vector<stream_write> stream_writes() const;
    std::vector<dynamic_flag_write> dynamic_flag_writes() const;
    std::vector<param_ui_update> param_ui_updates() const;
    std::vector<host_violation> violations() const;
    host_object_counts object_counts() const;
    // The AEGP worlds alive now (not the new_world frames), oldest first.
    std::vector<world_snapshot> worlds() const;
    // Pixel-iterator calls so far: 8-bit and 16-bit.
    long iterate8_calls() const;
    long iterate16_calls() const;
    // Worlds the colour settings suite transformed.
    long colour_transforms() const;
    void clear_records();

private:
    command_result run(PF_Cmd cmd, ae_effect* effect, std::vector<PF_ParamDef>* params, bool merge, void* extra,
                       PF_LayerDef* output);
    void load();
    void unload();

    std::unique_ptr<host_core> core_;
};

// The host's working-to-view colour transform, per 8-bit, 16-bit or float
// channel value (alpha is kept): the colour channels are halved and lifted by
// a quarter of full scale, v / 2 + full / 4 (8-bit 0 → 63, 255 → 190; float
// 0 → 0.25, 1 → 0.75). Deterministic, invertible in range and far from the
// identity, so a converted preview is easy to tell.
std::uint8_t view_transform8(std::uint8_t v) noexcept;
std::uint16_t view_transform16(std::uint16_t v) noexcept;
float view_transform32(float v) noexcept;

} // namespace hv1::test
