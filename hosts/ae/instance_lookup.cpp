/*
 * Resolves the effect instance a command is about from the 64-bit id in the header of its sequence
 * handle. handle_lock keeps the handle locked through the handle suite, and view_sequence checks
 * the host's size of the handle before it reads the header. locked_instance combines the two and
 * throws when any step fails. find_instance reads the bytes straight through the handle without
 * locking and answers an empty result instead of throwing. find_instance_with_host adds the
 * instance's host interface, cast to the After Effects adapter.
 */
#include "hosts/ae/instance_lookup.h"

#include <span>

#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/sequence_header.h"

namespace hv1 {

// Both members start empty, so the unlock that relock begins with does nothing during
// construction.
handle_lock::handle_lock(const PF_HandleSuite2& suite, PF_Handle handle) : suite_(suite), handle_(nullptr)
{
    relock(handle);
}

void handle_lock::unlock() noexcept
{
    // The host is asked to unlock only after a lock succeeded. Clearing data_ makes a second
    // unlock, or the destructor after an early unlock, harmless.
    if (data_ != nullptr)
        suite_.host_unlock_handle(handle_);
    data_ = nullptr;
}

std::uint8_t* handle_lock::relock(PF_Handle handle)
{
    // The previous lock is undone first, so at most one lock is held at a time. A null handle
    // leaves data_ null, which reads as "could not lock".
    unlock();
    handle_ = handle;
    if (handle_ != nullptr)
        data_ = static_cast<std::uint8_t*>(suite_.host_lock_handle(handle_));
    return data_;
}

std::optional<sequence_view> view_sequence(const PF_HandleSuite2& handles, PF_Handle handle, std::uint8_t* data)
{
    if (data == nullptr)
        return std::nullopt;
    if (handles.host_get_handle_size == nullptr)
        throw static_cast<int>(PF_Err_BAD_CALLBACK_PARAM);
    const std::uint64_t size = handles.host_get_handle_size(handle);
    // The span covers exactly the host's reported size, so the header reader sees no byte beyond
    // the handle; a 10-byte handle, for example, gives no header.
    const auto header = read_sequence_header(std::span<const std::uint8_t>(data, size));
    if (!header)
        return std::nullopt;
    return sequence_view{data, size, *header};
}

namespace {

constexpr int damaged = PF_Err_INTERNAL_STRUCT_DAMAGED;

// This runs in locked_instance's member initializer, so a null handle is refused before
// handle_lock is built.
PF_Handle sequence_handle(const PF_InData& in_data)
{
    if (in_data.sequence_data == nullptr)
        throw damaged;
    return in_data.sequence_data;
}

} // namespace

locked_instance::locked_instance(suite_handler& suites, const PF_InData& in_data)
    : lock_(suites.get<PF_HandleSuite2>(), sequence_handle(in_data))
{
    // The bytes come from the lock, so the header is read only while the handle is locked.
    const auto sequence = view_sequence(suites.get<PF_HandleSuite2>(), in_data.sequence_data, lock_.data());
    if (!sequence)
        throw damaged;
    component_ = registry().find(sequence->header.instance_id);
    if (!component_)
        throw damaged;
}

found_instance find_instance(suite_handler& suites, const PF_InData& in_data)
{
    const PF_Handle handle = in_data.sequence_data;
    // Cheap checks come first: with an empty registry no id can match, so the handle's bytes are
    // not read at all.
    if (handle == nullptr || *handle == nullptr || registry().empty())
        return {};
    const auto sequence = view_sequence(suites.get<PF_HandleSuite2>(), handle, static_cast<std::uint8_t*>(*handle));
    if (!sequence)
        return {};
    return {registry().find(sequence->header.instance_id), *sequence};
}

instance_with_host find_instance_with_host(suite_handler& suites, const PF_InData& in_data)
{
    auto component = find_instance(suites, in_data).component;
    if (!component)
        return {};
    // The cast yields null for a host of another type, and the component is still returned
    // alongside it.
    auto host = std::dynamic_pointer_cast<aex_host_interface>(component->get_host());
    return {std::move(component), std::move(host)};
}

} // namespace hv1
