/*
 * Drives a plug-in bundle's entry point the way After Effects or Premiere Pro would, keeping what
 * happened for tests. ae_host owns a host_core, makes it the process's active core (one host at a
 * time) and loads the bundle's EntryPointFunc. Every command goes through run, which builds
 * PF_InData and a parameter array from the effect, calls the entry, notes unbalanced suite use,
 * then takes back the effect's sequence handle and, for some commands, the values it changed. The
 * order is global set-up, parameter set-up, effects set up, used and set down, and global set-down
 * at unload.
 */
#include "testing/hosts/ae/ae_test_host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "testing/hosts/ae/host_core.h"

namespace hv1::test {

std::filesystem::path default_ae_bundle_path()
{
    // Comes from the HV_AE_TEST_BUNDLE macro.
    return HV_AE_TEST_BUNDLE;
}

std::string command_result::message() const
{
    // strnlen stops at the buffer's end, so a message filling return_msg with no terminator still
    // yields at most sizeof return_msg bytes.
    return std::string(out.return_msg, strnlen(out.return_msg, sizeof out.return_msg));
}

std::string command_result::shown_message() const
{
    // Empty unless the plug-in set PF_OutFlag_DISPLAY_ERROR_MESSAGE, the case in which the message
    // is shown.
    return (out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0 ? message() : std::string();
}

// ---- ae_effect -------------------------------------------------------------------

std::vector<PF_ParamDef> ae_effect::params() const
{
    // While a host lives, the copy is taken under effects_mutex, the lock run, set_param and
    // set_current_frame hold while writing params_.
    if (host_core* core = active_core()) {
        const std::lock_guard lock(core->effects_mutex);
        return params_;
    }
    return params_;
}

PF_ParamDef ae_effect::param(int index) const
{
    const std::vector<PF_ParamDef> all = params();
    // Index 0 is the input layer; anything past the last parameter throws.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        throw std::out_of_range("ae_effect::param: no parameter " + std::to_string(index));
    return all[static_cast<std::size_t>(index)];
}

// ---- ae_host ---------------------------------------------------------------------

namespace {

// Per thread, so last_result gives each thread its own latest command's result even when several
// threads send commands at once.
thread_local command_result last_on_thread;

bool is_sequence_command(PF_Cmd cmd)
{
    // The commands whose out sequence_data replaces the effect's handle.
    return cmd == PF_Cmd_SEQUENCE_SETUP || cmd == PF_Cmd_SEQUENCE_RESETUP || cmd == PF_Cmd_SEQUENCE_FLATTEN;
}

} // namespace

ae_host::ae_host(host_kind kind, std::filesystem::path bundle)
    : core_(std::make_unique<host_core>(kind, std::move(bundle)))
{
    // The core is registered process-wide, so a second live host is refused.
    if (active_core() != nullptr)
        throw std::logic_error("ae_host: another simulated host is alive in this process");
    set_active_core(core_.get());
    try {
        load();
    } catch (...) {
        // A failed constructor runs no destructor, so the registration is undone here before
        // rethrowing.
        set_active_core(nullptr);
        throw;
    }
}

ae_host::~ae_host()
{
    try {
        // unload may run plug-in commands; whatever they throw is dropped.
        unload();
    } catch (...) {
        // A destructor reports nothing; the records stay for whoever looks.
    }
    set_active_core(nullptr);
}

void ae_host::load()
{
    core_->module.emplace(core_->bundle);
    core_->entry = core_->module->function<PF_EffectEntryFunc>("EntryPointFunc");
}

void ae_host::unload()
{
    // Unloading twice, or after a failed load, does nothing.
    if (!core_->module)
        return;
    // Set-down commands go only to a plug-in that received its global set-up.
    if (core_->global_setup_result) {
        // Effects still holding sequence data are gathered under the lock and set down after it is
        // released, because run takes effects_mutex itself.
        std::vector<ae_effect*> live;
        {
            const std::lock_guard lock(core_->effects_mutex);
            for (const auto& effect : core_->effects)
                if (effect->sequence_data_ != nullptr)
                    live.push_back(effect.get());
        }
        for (ae_effect* effect : live)
            remove_effect(*effect);
        run(PF_Cmd_GLOBAL_SETDOWN, nullptr, nullptr, false, nullptr, nullptr);
    }
    // The cached set-up results and described parameters go too, so a later load sets up from
    // scratch.
    core_->entry = nullptr;
    core_->module.reset();
    core_->global_setup_result.reset();
    core_->params_setup_result.reset();
    core_->described.clear();
    core_->described_texts.clear();
    core_->options_button.reset();
    core_->custom_ui.reset();
}

host_kind ae_host::kind() const noexcept { return core_->kind; }
A_long ae_host::appl_id() const noexcept { return core_->appl_id; }
const std::filesystem::path& ae_host::bundle() const noexcept { return core_->bundle; }

void* ae_host::symbol(const char* name) const
{
    // Null while no module is loaded.
    return core_->module ? core_->module->symbol(name) : nullptr;
}

// ---- configuration ---------------------------------------------------------------

void ae_host::withhold_suite(std::string name, int version)
{
    core_->withheld.emplace(std::move(name), version);
}

void ae_host::restore_suite(const std::string& name, int version)
{
    core_->withheld.erase({name, version});
}

void ae_host::withhold_basic_suite(bool withheld) { core_->basic_withheld = withheld; }

void ae_host::set_effect_handles(bool entry_present, bool succeeds)
{
    core_->effect_entry_present = entry_present;
    core_->effect_handles_succeed = succeeds;
}

void ae_host::set_colour_managed(bool managed) { core_->colour_managed = managed; }
void ae_host::set_active_item(bool present) { core_->active_item = present; }
// Zero becomes one.
void ae_host::set_iterate_threads(unsigned threads) { core_->iterate_threads = std::max(1u, threads); }
unsigned ae_host::iterate_threads() const noexcept { return core_->iterate_threads; }

void ae_host::fail_add_param_from(int call, PF_Err err)
{
    core_->fail_add_param_from = call;
    core_->fail_add_param_err = err;
}

void ae_host::throw_in_acquire(std::string suite) { core_->throwing_suite = std::move(suite); }
void ae_host::throw_in_add_param_from(int call) { core_->throw_in_add_param_from = call; }

// ---- commands --------------------------------------------------------------------

command_result ae_host::run(PF_Cmd cmd, ae_effect* effect, std::vector<PF_ParamDef>* given, bool merge, void* extra,
                            PF_LayerDef* output)
{
    host_core& core = *core_;
    // Commands need the entry point, so none go out before load or after unload.
    if (core.entry == nullptr)
        throw std::logic_error("ae_host: the bundle is not loaded");
    // Commands without an effect (global set-up, parameter set-up, about) run against
    // describe_effect.
    ae_effect* target = effect != nullptr ? effect : &core.describe_effect;

    std::vector<PF_ParamDef> snapshot;
    PF_InData in{};
    {
        const std::lock_guard lock(core.effects_mutex);
        // Given parameters (render's, with the input layer filled in) go as they are; otherwise
        // the effect's own are copied with change flags cleared, so any flag set afterwards was
        // set by the plug-in.
        if (given != nullptr) {
            snapshot = *given;
        } else {
            snapshot = target->params_;
            for (PF_ParamDef& def : snapshot)
                def.uu.change_flags = PF_ChangeFlag_NONE;
        }
        in.sequence_data = target->sequence_data_;
    }
    // The plug-in gets pointers into snapshot, which must not be resized from here on.
    std::vector<PF_ParamDef*> pointers;
    pointers.reserve(snapshot.size());
    for (PF_ParamDef& def : snapshot)
        pointers.push_back(&def);

    in.inter = interact_callbacks();
    in.utils = util_callbacks();
    in.effect_ref = host_core::ref_of(target);
    in.appl_id = core.appl_id;
    in.num_params = static_cast<A_long>(snapshot.size());
    // Time stands at 0 with a step of 1 on a scale of 30: frame 0 at 30 frames a second.
    in.current_time = 0;
    in.time_step = 1;
    in.time_scale = 30;
    // With the basic suite withheld the plug-in sees a null pica_basicP; const_cast because the
    // field is not const.
    in.pica_basicP = core.basic_withheld ? nullptr : const_cast<SPBasicSuite*>(&basic_suite());

    command_result result;
    // Registered for this thread so a message written through the host during the call lands in
    // result's return_msg; unregistered right after the call.
    set_thread_return_message(result.out.return_msg);
    // The thread's outstanding suite count differs before and after when the command acquired more
    // than it released, or the reverse; such commands are listed as unbalanced.
    const long suites_before = thread_outstanding_suites();
    // A null parameter array when there are none.
    result.err = core.entry(cmd, &in, &result.out, pointers.empty() ? nullptr : pointers.data(), output, extra);
    const long suites_after = thread_outstanding_suites();
    set_thread_return_message(nullptr);
    if (suites_after != suites_before) {
        const std::lock_guard lock(core.records_mutex);
        core.unbalanced.push_back(cmd);
    }

    if (effect != nullptr) {
        const std::lock_guard lock(core.effects_mutex);
        // The effect keeps its handle unless a sequence command handed back a new one.
        PF_Handle held = effect->sequence_data_;
        if (is_sequence_command(cmd) && result.out.sequence_data != nullptr)
            held = result.out.sequence_data;
        // A handle the plug-in disposed of (sequence set-down) is gone.
        if (held != nullptr && !core.handles.with(held, [](host_handle&) {}))
            held = nullptr;
        effect->sequence_data_ = held;
        // A set-down that leaves no handle marks the effect set down; set_sequence_data clears the
        // mark.
        if (cmd == PF_Cmd_SEQUENCE_SETDOWN && held == nullptr)
            effect->set_down_ = true;

        // Values the plug-in wrote into its records, flagged as changed.
        if (merge && given == nullptr) {
            // Index 0, the input layer, is skipped; only the value union of records flagged
            // CHANGED_VALUE is copied, so names, ranges and flags stay as the host has them.
            for (std::size_t i = 1; i < snapshot.size() && i < effect->params_.size(); ++i)
                if ((snapshot[i].uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) != 0)
                    effect->params_[i].u = snapshot[i].u;
        }
    }
    // Copied, so last_result stays valid after the caller drops the returned value.
    last_on_thread = result;
    return result;
}

command_result ae_host::send(PF_Cmd cmd, ae_effect* effect, void* extra, PF_LayerDef* output)
{
    // Only these two commands take back changed values; every other command leaves the effect's
    // parameters alone.
    const bool merge = cmd == PF_Cmd_USER_CHANGED_PARAM || cmd == PF_Cmd_DO_DIALOG;
    return run(cmd, effect, nullptr, merge, extra, output);
}

command_result ae_host::send_with_params(PF_Cmd cmd, ae_effect* effect, std::vector<PF_ParamDef> params, void* extra,
                                         PF_LayerDef* output)
{
    // Given parameters are never merged back into the effect.
    return run(cmd, effect, &params, false, extra, output);
}

const command_result& ae_host::last_result() const
{
    // A reference to this thread's copy; the thread's next command overwrites it.
    return last_on_thread;
}

// ---- plug-in life ------------------------------------------------------------------

const command_result& ae_host::global_setup()
{
    // Runs once; later calls return the cached result until unload.
    if (!core_->global_setup_result)
        core_->global_setup_result = run(PF_Cmd_GLOBAL_SETUP, nullptr, nullptr, false, nullptr, nullptr);
    return *core_->global_setup_result;
}

const command_result& ae_host::params_setup()
{
    if (!core_->params_setup_result) {
        global_setup();
        {
            const std::lock_guard lock(core_->effects_mutex);
            // The described list starts with the input layer from describe_effect, so parameters
            // the plug-in adds get indices from 1; the add-param call count restarts at 0.
            core_->described.assign(1, core_->describe_effect.params_.front());
            core_->described_texts.clear();
            core_->add_param_calls = 0;
            core_->describing = true;
        }
        core_->params_setup_result = run(PF_Cmd_PARAMS_SETUP, nullptr, nullptr, false, nullptr, nullptr);
        const std::lock_guard lock(core_->effects_mutex);
        core_->describing = false;
    }
    return *core_->params_setup_result;
}

std::vector<PF_ParamDef> ae_host::described_params() const
{
    const std::lock_guard lock(core_->effects_mutex);
    return core_->described;
}

int ae_host::param_index(std::string_view name) const
{
    const std::lock_guard lock(core_->effects_mutex);
    // Searches from 1, past the input layer; the first match wins, -1 when no parameter has that
    // name.
    for (std::size_t i = 1; i < core_->described.size(); ++i)
        if (name == core_->described[i].name)
            return static_cast<int>(i);
    return -1;
}

std::optional<std::string> ae_host::options_button_name() const
{
    const std::lock_guard lock(core_->records_mutex);
    return core_->options_button;
}

std::optional<PF_CustomUIInfo> ae_host::custom_ui() const
{
    const std::lock_guard lock(core_->records_mutex);
    return core_->custom_ui;
}

command_result ae_host::about()
{
    return run(PF_Cmd_ABOUT, nullptr, nullptr, false, nullptr, nullptr);
}

bool ae_host::restart()
{
    unload();
    // Checked between unload and load: restart returns true only when the module really left the
    // process, so its static state started over.
    const bool resident = loaded_module::is_resident(core_->bundle);
    load();
    global_setup();
    params_setup();
    return !resident;
}

// ---- effects -----------------------------------------------------------------------

ae_effect& ae_host::apply_effect()
{
    // Parameter set-up, and with it global set-up, runs first, once per load.
    params_setup();
    ae_effect& effect = core_->add_effect({}, nullptr);
    run(PF_Cmd_SEQUENCE_SETUP, &effect, nullptr, false, nullptr, nullptr);
    return effect;
}

command_result ae_host::flatten(ae_effect& effect)
{
    return run(PF_Cmd_SEQUENCE_FLATTEN, &effect, nullptr, false, nullptr, nullptr);
}

saved_project ae_host::save_project()
{
    // Gathered under the lock and flattened after, because run locks effects_mutex itself; only
    // effects still holding sequence data are saved.
    std::vector<ae_effect*> live;
    {
        const std::lock_guard lock(core_->effects_mutex);
        for (const auto& effect : core_->effects)
            if (effect->sequence_data_ != nullptr)
                live.push_back(effect.get());
    }
    saved_project project;
    for (ae_effect* effect : live) {
        flatten(*effect);
        saved_effect saved;
        // A flattened handle that is gone, or none at all, saves as no bytes.
        saved.sequence_bytes = handle_bytes(effect->sequence_data()).value_or(std::vector<std::uint8_t>{});
        saved.params = effect->params();
        project.effects.push_back(std::move(saved));
    }
    return project;
}

ae_effect& ae_host::resetup_with(const std::vector<std::uint8_t>* bytes, std::vector<PF_ParamDef> params)
{
    params_setup();
    // A null bytes pointer means no handle; an empty vector still makes a zero-size handle, which
    // is what reopen and paste pass for an effect saved without bytes.
    ae_effect& effect = core_->add_effect(std::move(params), bytes != nullptr ? new_handle(*bytes) : nullptr);
    run(PF_Cmd_SEQUENCE_RESETUP, &effect, nullptr, false, nullptr, nullptr);
    return effect;
}

std::vector<ae_effect*> ae_host::reopen(const saved_project& project)
{
    std::vector<ae_effect*> opened;
    // Effects come back in saved order.
    for (const saved_effect& saved : project.effects)
        opened.push_back(&resetup_with(&saved.sequence_bytes, saved.params));
    return opened;
}

ae_effect& ae_host::paste(ae_effect& original)
{
    // The original is flattened and keeps its flattened handle; the new effect is set up again
    // from those bytes and the original's parameters.
    flatten(original);
    const std::vector<std::uint8_t> bytes = handle_bytes(original.sequence_data()).value_or(std::vector<std::uint8_t>{});
    return resetup_with(&bytes, original.params());
}

command_result ae_host::remove_effect(ae_effect& effect)
{
    return run(PF_Cmd_SEQUENCE_SETDOWN, &effect, nullptr, false, nullptr, nullptr);
}

command_result ae_host::set_param(ae_effect& effect, int index, const param_setting& value)
{
    {
        const std::lock_guard lock(core_->effects_mutex);
        // Index 0, the input layer, cannot be set.
        if (index < 1 || static_cast<std::size_t>(index) >= effect.params_.size())
            throw std::out_of_range("ae_host::set_param: no parameter " + std::to_string(index));
        PF_ParamDef& def = effect.params_[static_cast<std::size_t>(index)];
        // Each kind of value fits only some parameter types: double a float slider, bool a
        // checkbox, int a slider or popup, any other a colour. A mismatch returns before writing,
        // so the parameter stays as it was and invalid_argument is thrown.
        const bool fits = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, double>) {
                    if (def.param_type != PF_Param_FLOAT_SLIDER)
                        return false;
                    def.u.fs_d.value = v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (def.param_type != PF_Param_CHECKBOX)
                        return false;
                    def.u.bd.value = v ? 1 : 0;
                } else if constexpr (std::is_same_v<T, int>) {
                    if (def.param_type == PF_Param_SLIDER)
                        def.u.sd.value = v;
                    else if (def.param_type == PF_Param_POPUP)
                        def.u.pd.value = v;
                    else
                        return false;
                } else {
                    if (def.param_type != PF_Param_COLOR)
                        return false;
                    def.u.cd.value = v;
                }
                return true;
            },
            value);
        if (!fits)
            throw std::invalid_argument("ae_host::set_param: value of the wrong kind for parameter " + std::to_string(index));
    }
    // The lock is already released because run takes it; the changed index goes in the extra, and
    // merging takes back any values the plug-in changes in reply.
    PF_UserChangedParamExtra extra{index};
    return run(PF_Cmd_USER_CHANGED_PARAM, &effect, nullptr, true, &extra, nullptr);
}

command_result ae_host::set_param(ae_effect& effect, std::string_view name, const param_setting& value)
{
    // First parameter with that name among those described at parameter set-up.
    const int index = param_index(name);
    if (index < 0)
        throw std::invalid_argument("ae_host::set_param: no parameter named " + std::string(name));
    return set_param(effect, index, value);
}

render_result ae_host::render(ae_effect& effect, ae_frame& input, ae_frame& output)
{
    // A copy with change flags cleared; the input frame's layer goes in slot 0 and the same copy
    // goes to all three commands, so nothing the plug-in writes into it reaches the effect.
    std::vector<PF_ParamDef> params = effect.params();
    for (PF_ParamDef& def : params)
        def.uu.change_flags = PF_ChangeFlag_NONE;
    if (!params.empty())
        params.front().u.ld = input.layer();
    render_result result;
    // All three commands run whatever the earlier ones return; each error is kept.
    result.setup = run(PF_Cmd_FRAME_SETUP, &effect, &params, false, nullptr, &output.layer()).err;
    result.render = run(PF_Cmd_RENDER, &effect, &params, false, nullptr, &output.layer()).err;
    result.setdown = run(PF_Cmd_FRAME_SETDOWN, &effect, &params, false, nullptr, &output.layer()).err;
    return result;
}

void ae_host::set_current_frame(ae_effect& effect, const ae_frame& frame)
{
    // Copied before taking the lock. The effect owns the copy, so the layer in parameter 0 points
    // at live pixels until the next call replaces and frees it.
    auto copy = std::make_unique<ae_frame>(frame);
    const std::lock_guard lock(core_->effects_mutex);
    effect.current_frame_ = std::move(copy);
    if (!effect.params_.empty())
        effect.params_.front().u.ld = effect.current_frame_->layer();
}

command_result ae_host::update_params_ui(ae_effect& effect)
{
    return run(PF_Cmd_UPDATE_PARAMS_UI, &effect, nullptr, false, nullptr, nullptr);
}

command_result ae_host::do_dialog(ae_effect& effect)
{
    return run(PF_Cmd_DO_DIALOG, &effect, nullptr, true, nullptr, nullptr);
}

std::optional<command_result> ae_host::press_options_button(ae_effect& effect)
{
    // Both applications show the button for an effect that announced a
    // dialog at global set-up; After Effects shows the name the effect gave.
    if ((global_setup().out.out_flags & PF_OutFlag_I_DO_DIALOG) == 0)
        return std::nullopt;
    // Sent as DO_DIALOG, whose changed values are merged back; global_setup is cached, so the flag
    // check sends no extra command.
    return do_dialog(effect);
}

// ---- host memory -----------------------------------------------------------------

PF_Handle ae_host::new_handle(const std::vector<std::uint8_t>& bytes)
{
    const PF_Handle handle = core_->new_handle(bytes.size());
    // An empty vector gives a zero-size handle and copies nothing.
    if (!bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

std::optional<std::vector<std::uint8_t>> ae_host::handle_bytes(PF_Handle handle) const
{
    std::optional<std::vector<std::uint8_t>> bytes;
    // Empty when the handle is not in the host's table, for instance after disposal.
    core_->handles.with(handle, [&](host_handle& h) { bytes.emplace(h.bytes.get(), h.bytes.get() + h.size); });
    return bytes;
}

void ae_host::set_sequence_data(ae_effect& effect, PF_Handle handle)
{
    const std::lock_guard lock(core_->effects_mutex);
    effect.sequence_data_ = handle;
    // A handle set here makes the effect live again for save_project and unload.
    effect.set_down_ = false;
}

void ae_host::dispose_handle(PF_Handle handle)
{
    core_->handles.take(handle);
}

// ---- records -----------------------------------------------------------------------

std::vector<suite_use> ae_host::suite_uses() const
{
    const std::lock_guard lock(core_->records_mutex);
    std::vector<suite_use> uses;
    for (const auto& [key, use] : core_->suites)
        uses.push_back(use);
    return uses;
}

long ae_host::outstanding_suites() const
{
    const std::lock_guard lock(core_->records_mutex);
    // Acquisitions less releases over all suites; negative when more were released than acquired.
    long outstanding = 0;
    for (const auto& [key, use] : core_->suites)
        outstanding += use.acquired - use.released;
    return outstanding;
}

std::vector<PF_Cmd> ae_host::unbalanced_commands() const
{
    const std::lock_guard lock(core_->records_mutex);
    return core_->unbalanced;
}

std::vector<stream_write> ae_host::stream_writes() const
{
    const std::lock_guard lock(core_->records_mutex);
    return core_->stream_writes;
}

std::vector<dynamic_flag_write> ae_host::dynamic_flag_writes() const
{
    const std::lock_guard lock(core_->records_mutex);
    return core_->flag_writes;
}

std::vector<param_ui_update> ae_host::param_ui_updates() const
{
    const std::lock_guard lock(core_->records_mutex);
    return core_->ui_updates;
}

std::vector<host_violation> ae_host::violations() const
{
    const std::lock_guard lock(core_->records_mutex);
    return core_->violations;
}

host_object_counts ae_host::object_counts() const
{
    host_object_counts counts;
    counts.handles = core_->handles.size();
    counts.locked_handles = core_->handles.count_if([](const host_handle& h) { return h.locks != 0; });
    counts.worlds = core_->worlds.size() + core_->new_worlds.size();
    counts.effect_refs = core_->effect_refs.size();
    counts.streams = core_->streams.size();
    counts.render_options = core_->render_options.size();
    counts.receipts = core_->receipts.size();
    // A negative checked-out count, more check-ins than check-outs, reads as 0.
    counts.checked_out = static_cast<std::size_t>(std::max(0L, core_->checked_out.load()));
    return counts;
}

std::vector<world_snapshot> ae_host::worlds() const
{
    std::vector<world_snapshot> all;
    core_->worlds.for_each([&](const host_world& w) {
        world_snapshot copy{w.serial, w.type, w.width, w.height, w.rowbytes, {}};
        // Each snapshot copies rowbytes × height bytes, padding included.
        copy.bytes.assign(w.bytes.get(), w.bytes.get() + static_cast<std::size_t>(w.rowbytes) * static_cast<std::size_t>(w.height));
        all.push_back(std::move(copy));
    });
    // Sorted by serial, the order the worlds were made; new_world frames are not listed.
    std::sort(all.begin(), all.end(), [](const world_snapshot& a, const world_snapshot& b) { return a.serial < b.serial; });
    return all;
}

long ae_host::iterate8_calls() const { return core_->iterate8.load(); }
long ae_host::iterate16_calls() const { return core_->iterate16.load(); }
long ae_host::colour_transforms() const { return core_->transforms.load(); }

void ae_host::clear_records()
{
    const std::lock_guard lock(core_->records_mutex);
    // Outstanding acquisitions stay outstanding.
    for (auto use = core_->suites.begin(); use != core_->suites.end();) {
        // Releases cancel acquisitions so outstanding ones survive: acquired 3, released 2 becomes
        // acquired 1, released 0; a suite with none outstanding is dropped.
        use->second.acquired -= use->second.released;
        use->second.released = 0;
        use->second.refused = 0;
        use = use->second.acquired == 0 ? core_->suites.erase(use) : std::next(use);
    }
    core_->unbalanced.clear();
    core_->stream_writes.clear();
    core_->flag_writes.clear();
    core_->ui_updates.clear();
    core_->violations.clear();
    // Counters restart; handles, worlds and other host objects are left as they are.
    core_->iterate8 = 0;
    core_->iterate16 = 0;
    core_->transforms = 0;
}

} // namespace hv1::test
