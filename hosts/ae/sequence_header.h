#pragma once

// The first 16 bytes of an instance's sequence data, little-endian:
//   u32 magic "1xea", u32 state size n (read back as signed), u64 instance id,
// followed by the n bytes of the component's state blob.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace hv1 {

inline constexpr std::uint32_t sequence_magic = 0x61657831u; // "1xea" in file order
inline constexpr std::size_t sequence_header_size = 16;
inline constexpr std::size_t sequence_state_offset = sequence_header_size;

struct sequence_header {
    std::uint32_t magic = sequence_magic;
    std::int32_t state_size = 0;
    std::uint64_t instance_id = 0;
};

// Writes the header into the first 16 bytes of data.
void write_sequence_header(std::uint8_t* data, const sequence_header& header) noexcept;

// Rewrites only the state size (offset 4).
void write_sequence_state_size(std::uint8_t* data, std::int32_t state_size) noexcept;

// Reads the header from the first 16 bytes of data (which must hold them).
sequence_header read_sequence_header(const std::uint8_t* data) noexcept;

// The header of a buffer of known size; nothing when it is shorter than 16 bytes.
std::optional<sequence_header> read_sequence_header(std::span<const std::uint8_t> bytes) noexcept;

// Whether a handle of handle_size bytes holds the state the header announces:
// always for n <= 0 (there is nothing to read), else 16 + n <= handle_size.
bool sequence_state_fits(const sequence_header& header, std::uint64_t handle_size) noexcept;

} // namespace hv1
