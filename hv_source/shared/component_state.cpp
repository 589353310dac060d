/*
 * Builds and reads the state blob by copying raw bytes at fixed offsets. make_state sizes the blob
 * and stamps its header, write_state_record fills one slot, and the read side checks the header
 * and counts whole records before indexing.
 */
#include "shared/component_state.h"

#include <bit>
#include <cstring>

namespace hv1 {

// The blob is stored byte for byte as this machine lays the records out.
static_assert(std::endian::native == std::endian::little);

component_state make_state(std::int32_t count)
{
    // Example: 3 records give 8 + 48 * 3 = 152 bytes, all zero until written.
    component_state state(state_header_size + state_record_size * static_cast<std::size_t>(count), 0);
    std::memcpy(state.data(), &state_magic, 4);
    std::memcpy(state.data() + 4, &count, 4);
    return state;
}

void write_state_record(component_state& state, std::size_t index, const state_record& record)
{
    // No bounds check: index must be below the count the blob was made for.
    std::uint8_t* const at = state.data() + state_header_size + state_record_size * index;
    const std::uint32_t id = record.id.value();
    std::memcpy(at, &record.value, sizeof(param_value));
    std::memcpy(at + sizeof(param_value), &id, 4);
}

bool read_state_count(const component_state& state, std::int32_t& count)
{
    std::uint32_t magic = 0;
    if (state.size() < state_header_size + 1)
        return false;
    std::memcpy(&magic, state.data(), 4);
    if (magic != state_magic)
        return false;
    std::memcpy(&count, state.data() + 4, 4);
    return true;
}

std::size_t complete_state_records(const component_state& state)
{
    // Trailing bytes short of a full record are ignored, so 8 + 100 bytes give 2 records.
    return state.size() < state_header_size ? 0 : (state.size() - state_header_size) / state_record_size;
}

state_record read_state_record(const component_state& state, std::size_t index)
{
    const std::uint8_t* const at = state.data() + state_header_size + state_record_size * index;
    state_record record{};
    std::uint32_t id = 0;
    std::memcpy(&record.value, at, sizeof(param_value));
    std::memcpy(&id, at + sizeof(param_value), 4);
    record.id = uid::from_value(id);
    return record;
}

} // namespace hv1
