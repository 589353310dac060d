#pragma once

// The conversions between the host's 8- and 16-bit pixels and the
// component's float pixels, and the per-pixel callbacks that the host's
// iterators call during a render.

#include <array>
#include <cstddef>
#include <cstdint>

#include "ae_api/ae_effect.h"
#include "shared/argb_float.h"
#include "shared/icomponent.h"

namespace hv1 {

// 1/255 and 1/32767 as the renders have always used them.
inline constexpr float pixel8_to_float = 0.003921569f;
inline constexpr float pixel16_to_float = 3.0518509e-05f;
inline constexpr float float_to_pixel8 = 255.0f;
inline constexpr float float_to_pixel16 = 32767.0f;
// The hosts' 16-bit white.
inline constexpr std::uint16_t pixel16_max = 32768;

// Every 8-bit code × pixel8_to_float, worked out once by the compiler: the
// same float products, bit for bit, that the multiplication gives.
inline constexpr std::array<float, 256> pixel8_floats = [] {
    std::array<float, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code] = static_cast<float>(code) * pixel8_to_float;
    return table;
}();

inline argb_float to_argb_float(const PF_Pixel8& p) noexcept
{
    return {pixel8_floats[p.alpha], pixel8_floats[p.red], pixel8_floats[p.green], pixel8_floats[p.blue]};
}

inline argb_float to_argb_float(const PF_Pixel16& p) noexcept
{
    return {p.alpha * pixel16_to_float, p.red * pixel16_to_float, p.green * pixel16_to_float,
            p.blue * pixel16_to_float};
}

// lane × scale truncated toward zero, held to 0..limit (NaN gives 0), so a
// lane outside 0..1 saturates instead of wrapping. Written as selects, which
// the compiler turns into branch-free code: a NaN fails v > 0 and becomes 0,
// and limit (255 or 32768) is exact in float, so truncating the held value
// gives what truncating and then limiting would.
inline std::uint32_t scale_lane(float lane, float scale, std::uint32_t limit) noexcept
{
    const float held = static_cast<float>(limit);
    float v = lane * scale;
    v = v > 0.0f ? v : 0.0f;
    v = v < held ? v : held;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
}

// The four lanes a, r, g, b through scale_lane, in one loop that the
// compiler can keep in one vector register.
inline std::array<std::uint32_t, 4> scale_lanes(const argb_float& p, float scale, std::uint32_t limit) noexcept
{
    const std::array<float, 4> lanes = {p.a, p.r, p.g, p.b};
    std::array<std::uint32_t, 4> out{};
    for (std::size_t i = 0; i < lanes.size(); ++i)
        out[i] = scale_lane(lanes[i], scale, limit);
    return out;
}

inline PF_Pixel8 to_pixel8(const argb_float& p) noexcept
{
    const auto v = scale_lanes(p, float_to_pixel8, 255);
    return {static_cast<A_u_char>(v[0]), static_cast<A_u_char>(v[1]), static_cast<A_u_char>(v[2]),
            static_cast<A_u_char>(v[3])};
}

inline PF_Pixel16 to_pixel16(const argb_float& p) noexcept
{
    const auto v = scale_lanes(p, float_to_pixel16, pixel16_max);
    return {static_cast<A_u_short>(v[0]), static_cast<A_u_short>(v[1]), static_cast<A_u_short>(v[2]),
            static_cast<A_u_short>(v[3])};
}

// Host iterator callbacks; refcon is the component (hv1::icomponent_v1*).
// Each pixel goes through the component's transform_pixel. Both return 0.
// The host calls them from its own frames, which nothing may unwind.
PF_Err iterate_pixel8(void* refcon, A_long x, A_long y, PF_Pixel8* in, PF_Pixel8* out) noexcept;
PF_Err iterate_pixel16(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out) noexcept;

// The same callbacks for a component that answers lattice_view: refcon is
// its composed lattice (taken once per render), and each pixel gets the bits
// of the component's transform_pixel, but through the lattice lookup inlined
// here instead of a virtual call, with the conversions kept in one register
// and, for 8-bit pixels, each channel's grid coordinates read from tables
// made once per code. The host calls a callback once per pixel, so these
// overheads are most of its cost.
PF_Err iterate_lattice_pixel8(void* refcon, A_long x, A_long y, PF_Pixel8* in, PF_Pixel8* out) noexcept;
PF_Err iterate_lattice_pixel16(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out) noexcept;

} // namespace hv1
