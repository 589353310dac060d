#pragma once

#include <cstdint>
#include <string_view>

namespace hv1 {

// 32-bit FNV-1a of a name; identifies parameters, editor controls and interfaces.
constexpr std::uint32_t fnv1a(std::string_view name) noexcept
{
    std::uint32_t h = 0x811c9dc5u;
    for (const char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x01000193u;
    }
    return h;
}

class uid {
public:
    constexpr uid() noexcept = default;
    constexpr explicit uid(std::string_view name) noexcept : value_(fnv1a(name)) {}

    static constexpr uid from_value(std::uint32_t value) noexcept
    {
        uid u;
        u.value_ = value;
        return u;
    }

    constexpr std::uint32_t value() const noexcept { return value_; }

    friend constexpr bool operator==(uid a, uid b) noexcept { return a.value_ == b.value_; }

private:
    std::uint32_t value_ = fnv1a("");
};

// Carried by events that concern no parameter.
inline constexpr uid invalid_id{"invalid_id"};

static_assert(invalid_id.value() == 0x6f12b008u);

} // namespace hv1
