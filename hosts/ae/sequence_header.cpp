/*
 * Packs and unpacks the sequence header byte by byte, least significant first, so the layout does
 * not depend on the machine's byte order or alignment.
 */
#include "hosts/ae/sequence_header.h"

namespace hv1 {

namespace {

template <typename T>
void store_le(std::uint8_t* out, T value) noexcept
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
}

template <typename T>
T load_le(const std::uint8_t* in) noexcept
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return static_cast<T>(value);
}

} // namespace

void write_sequence_header(std::uint8_t* data, const sequence_header& header) noexcept
{
    store_le(data, header.magic);
    // The cast keeps the bit pattern, so a state size of -1 is stored as four 0xFF bytes and read
    // back as -1.
    store_le(data + 4, static_cast<std::uint32_t>(header.state_size));
    store_le(data + 8, header.instance_id);
}

void write_sequence_state_size(std::uint8_t* data, std::int32_t state_size) noexcept
{
    store_le(data + 4, static_cast<std::uint32_t>(state_size));
}

sequence_header read_sequence_header(const std::uint8_t* data) noexcept
{
    return {load_le<std::uint32_t>(data), static_cast<std::int32_t>(load_le<std::uint32_t>(data + 4)),
            load_le<std::uint64_t>(data + 8)};
}

std::optional<sequence_header> read_sequence_header(std::span<const std::uint8_t> bytes) noexcept
{
    if (bytes.size() < sequence_header_size)
        return std::nullopt;
    return read_sequence_header(bytes.data());
}

bool sequence_state_fits(const sequence_header& header, std::uint64_t handle_size) noexcept
{
    if (header.state_size <= 0)
        return true;
    // Testing handle_size first keeps the subtraction from wrapping; with a 20-byte handle a state
    // of 4 bytes fits and one of 5 does not.
    return handle_size >= sequence_header_size &&
           static_cast<std::uint64_t>(header.state_size) <= handle_size - sequence_header_size;
}

} // namespace hv1
