#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/uid.h"
#include "shared/value_types.h"

namespace hv1 {

// The component state blob, little-endian:
//   u32 magic "s1vc", i32 record count, then per parameter its 44-byte value
//   record followed by its u32 uid (48 bytes a record).
using component_state = std::vector<std::uint8_t>;

inline constexpr std::uint32_t state_magic = 0x63763173u; // "s1vc" in file order
inline constexpr std::size_t state_header_size = 8;
inline constexpr std::size_t state_record_size = 48;

struct state_record {
    param_value value;
    hv1::uid id;
};

// A zero-filled blob with the header for count records.
component_state make_state(std::int32_t count);

void write_state_record(component_state& state, std::size_t index, const state_record& record);

// The header's record count, or false when the blob is shorter than 9 bytes
// or does not start with the magic.
bool read_state_count(const component_state& state, std::int32_t& count);

// How many complete records the blob's bytes hold.
std::size_t complete_state_records(const component_state& state);

// Record index of a blob; index must be below complete_state_records().
state_record read_state_record(const component_state& state, std::size_t index);

} // namespace hv1
