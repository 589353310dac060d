// Sequence data: set-up, re-set-up, flatten and set-down.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "hosts/ae/commands.h"
#include "hosts/ae/instance_lookup.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/legacy_message.h"
#include "hosts/ae/return_message.h"
#include "hosts/ae/sequence_header.h"
#include "hosts/ae/suite_handler.h"
#include "shared/ihost.h"

namespace hv1 {

namespace {

constexpr int damaged = PF_Err_INTERNAL_STRUCT_DAMAGED;

// Tells the user, through the host, that the restored state held parameters
// this version cannot convert.
void report_legacy_parameters(icomponent_v1& component, PF_OutData& out_data)
{
    const auto host = component.get_host();
    if (!host || !host->has_legacy_parameters())
        return;
    out_data.out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
    copy_return_message(out_data, legacy_message(component.get_name(), host->get_language()));
}

} // namespace

PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data)
{
    suite_handler suites(in_data->pica_basicP);
    auto component = make_instance();
    const std::vector<std::uint8_t> state = component->get_state();

    const auto& handles = suites.get<PF_HandleSuite2>();
    const PF_Handle handle = handles.host_new_handle(sequence_header_size + state.size());
    if (handle == nullptr)
        return PF_Err_OUT_OF_MEMORY;
    handle_lock lock(handles, handle);
    if (lock.data() == nullptr) {
        handles.host_dispose_handle(handle);
        return damaged;
    }

    const instance_id id = registry().register_new(std::move(component));
    write_sequence_header(lock.data(), {sequence_magic, static_cast<std::int32_t>(state.size()), id});
    // The state goes in as well, so the handle never holds undefined bytes
    // before the first flatten.
    if (!state.empty())
        std::memcpy(lock.data() + sequence_state_offset, state.data(), state.size());

    registry().cache_host_window(find_key_window);
    out_data->sequence_data = handle;
    return PF_Err_NONE;
}

PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data)
{
    suite_handler suites(in_data->pica_basicP);
    if (in_data->sequence_data == nullptr)
        return damaged;
    const auto& handles = suites.get<PF_HandleSuite2>();
    handle_lock lock(handles, in_data->sequence_data);
    if (lock.data() == nullptr) {
        lock.unlock();
        return SequenceSetup(in_data, out_data);
    }

    // Read nothing the handle does not hold.
    const auto sequence = view_sequence(handles, in_data->sequence_data, lock.data());
    if (!sequence || !sequence->state_fits())
        return damaged;
    const sequence_header header = sequence->header;

    auto component = registry().find(header.instance_id);
    if (!component) {
        if (header.magic != sequence_magic)
            return damaged;
        // A project opened in a new process, or an effect pasted from
        // another session: a new instance under the stored id.
        component = make_instance();
        registry().assign(header.instance_id, component);
    }

    const std::int32_t n = header.state_size;
    std::vector<std::uint8_t> state;
    if (n > 0)
        state.assign(lock.data() + sequence_state_offset, lock.data() + sequence_state_offset + n);
    {
        const std::lock_guard render_lock(render_mutex());
        if (!component->set_state(state, true))
            return damaged;
    }

    lock.unlock();
    const std::size_t m = component->get_state_size();
    if (n < 0 || m != static_cast<std::size_t>(n)) {
        if (handles.host_resize_handle(sequence_header_size + m, &in_data->sequence_data) != PF_Err_NONE)
            return damaged;
        if (std::uint8_t* data = lock.relock(in_data->sequence_data)) {
            const std::vector<std::uint8_t> fresh = locked_state(*component);
            write_sequence_state_size(data, static_cast<std::int32_t>(fresh.size()));
            std::memcpy(data + sequence_state_offset, fresh.data(), std::min(fresh.size(), m));
            lock.unlock();
        }
    }

    report_legacy_parameters(*component, *out_data);
    out_data->sequence_data = in_data->sequence_data;
    return PF_Err_NONE;
}

PF_Err SequenceFlatten(PF_InData* in_data, PF_OutData* out_data)
{
    suite_handler suites(in_data->pica_basicP);
    const found_instance found = find_instance(suites, *in_data);
    if (!found.component)
        return damaged;
    const sequence_view& sequence = found.sequence;
    const std::vector<std::uint8_t> state = locked_state(*found.component);
    // The state goes where the header says, and only when the handle holds
    // it: a refused re-set-up leaves a live instance's header over fewer bytes.
    if (sequence.header.state_size < 0 || state.size() != static_cast<std::size_t>(sequence.header.state_size) ||
        !sequence.state_fits())
        return damaged;
    if (!state.empty())
        std::memcpy(sequence.data + sequence_state_offset, state.data(), state.size());
    out_data->sequence_data = in_data->sequence_data;
    return PF_Err_NONE;
}

PF_Err SequenceSetdown(PF_InData* in_data, PF_OutData* out_data)
{
    suite_handler suites(in_data->pica_basicP);
    if (!find_instance(suites, *in_data).component)
        return damaged;
    // The instance stays registered until global set-down: a copy of this
    // sequence data may still be re-set-up.
    suites.get<PF_HandleSuite2>().host_dispose_handle(in_data->sequence_data);
    in_data->sequence_data = nullptr;
    out_data->sequence_data = nullptr;
    return PF_Err_NONE;
}

} // namespace hv1
