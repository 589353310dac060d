#pragma once

// Pixel access for OpenFX images: depth names, row addressing, and the
// conversions between host samples (R, G, B, A in memory) and the engine's
// argb_float. Everything here is inline: the render loop is built from it.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ofx_api/ofx_api.h"
#include "shared/argb_float.h"

namespace hv1 {

// Bits per channel of an image; 0 for a depth the shell does not handle.
inline constexpr int ofx_depth_none = 0;
inline constexpr int ofx_depth_byte = 8;
inline constexpr int ofx_depth_short = 16;
inline constexpr int ofx_depth_float = 32;

// "OfxBitDepthByte" → 8, "OfxBitDepthShort" → 16, "OfxBitDepthFloat" → 32,
// anything else (null included) → 0.
inline int ofx_depth_from_name(const char* name) noexcept
{
    if (name == nullptr)
        return ofx_depth_none;
    if (std::strcmp(name, kOfxBitDepthByte) == 0)
        return ofx_depth_byte;
    if (std::strcmp(name, kOfxBitDepthShort) == 0)
        return ofx_depth_short;
    if (std::strcmp(name, kOfxBitDepthFloat) == 0)
        return ofx_depth_float;
    return ofx_depth_none;
}

// Four channels of depth bits each: 4, 8 or 16 bytes; 0 for an unknown depth.
constexpr std::ptrdiff_t ofx_pixel_bytes(int depth) noexcept
{
    switch (depth) {
    case ofx_depth_byte:
        return 4;
    case ofx_depth_short:
        return 8;
    case ofx_depth_float:
        return 16;
    default:
        return 0;
    }
}

// What the render needs to know of one host image. row_bytes is the distance
// from row y to row y + 1 and may be negative.
struct ofx_image_view {
    int depth = ofx_depth_none;
    OfxRectI bounds{0, 0, 0, 0};
    std::uint8_t* data = nullptr;
    std::ptrdiff_t row_bytes = 0;
};

// Bytes from the image's data pointer to the pixel at absolute coordinates
// (x, y). All arithmetic is 64-bit, so no image a host can hold overflows it.
inline std::ptrdiff_t ofx_pixel_offset(const ofx_image_view& view, std::int64_t x, std::int64_t y) noexcept
{
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y - view.bounds.y1) * view.row_bytes;
    const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(x - view.bounds.x1) * ofx_pixel_bytes(view.depth);
    return row + column;
}

inline std::uint8_t* ofx_pixel_address(const ofx_image_view& view, std::int64_t x, std::int64_t y) noexcept
{
    return view.data + ofx_pixel_offset(view, x, y);
}

// ---- sample conversions ------------------------------------------------------

namespace ofx_detail {

// byte / 255 as a true division, rounded once: computed at compile time, it is
// the very value the division gives at run time (a multiplication by 1/255
// differs for 126 of the codes).
constexpr std::array<float, 256> make_byte_table() noexcept
{
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.0f;
    return table;
}

inline constexpr std::array<float, 256> byte_table = make_byte_table();

// std::round (halves away from zero) of v, saturated to 0..max; NaN gives 0.
// Same result as clamping std::round(v), without the library call: for
// 0 < v < max the fraction v - trunc(v) is exact.
template <typename Sample>
inline Sample round_saturate(float v, Sample max) noexcept
{
    if (!(v > 0.0f))
        return 0;
    if (v >= static_cast<float>(max))
        return max;
    const auto whole = static_cast<Sample>(v);
    return static_cast<Sample>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

} // namespace ofx_detail

// byte / 255, then min(1, value) (never above 1 for a byte).
inline float ofx_read_byte(std::uint8_t sample) noexcept { return ofx_detail::byte_table[sample]; }

// sample / 65535, then min(1, value) (never above 1 for 16 bits).
inline float ofx_read_short(std::uint16_t sample) noexcept
{
    const float v = static_cast<float>(sample) / 65535.0f;
    return v < 1.0f ? v : 1.0f;
}

// Clamped to [0, 1]. NaN reads as 0, which is what the lattice lookup makes
// of a NaN lane anyway; this way no NaN enters the engine at all.
inline float ofx_read_float(float sample) noexcept
{
    if (!(sample > 0.0f))
        return 0.0f;
    return sample < 1.0f ? sample : 1.0f;
}

// × 255, rounded halves away from zero, saturated to 0..255.
inline std::uint8_t ofx_write_byte(float v) noexcept
{
    return ofx_detail::round_saturate<std::uint8_t>(v * 255.0f, 255);
}

// × 65535, rounded halves away from zero, saturated to 0..65535.
inline std::uint16_t ofx_write_short(float v) noexcept
{
    return ofx_detail::round_saturate<std::uint16_t>(v * 65535.0f, 65535);
}

// Float output is stored unclamped.
inline float ofx_write_float(float v) noexcept { return v; }

// ---- whole pixels ------------------------------------------------------------

// One pixel of the given depth (R, G, B, A in memory) as a, r, g, b.
template <int Depth>
inline argb_float ofx_load_pixel(const std::uint8_t* p) noexcept
{
    if constexpr (Depth == ofx_depth_byte) {
        return {ofx_read_byte(p[3]), ofx_read_byte(p[0]), ofx_read_byte(p[1]), ofx_read_byte(p[2])};
    } else if constexpr (Depth == ofx_depth_short) {
        std::uint16_t s[4];
        std::memcpy(s, p, sizeof s);
        return {ofx_read_short(s[3]), ofx_read_short(s[0]), ofx_read_short(s[1]), ofx_read_short(s[2])};
    } else {
        static_assert(Depth == ofx_depth_float);
        float s[4];
        std::memcpy(s, p, sizeof s);
        return {ofx_read_float(s[3]), ofx_read_float(s[0]), ofx_read_float(s[1]), ofx_read_float(s[2])};
    }
}

template <int Depth>
inline void ofx_store_pixel(std::uint8_t* p, const argb_float& v) noexcept
{
    if constexpr (Depth == ofx_depth_byte) {
        p[0] = ofx_write_byte(v.r);
        p[1] = ofx_write_byte(v.g);
        p[2] = ofx_write_byte(v.b);
        p[3] = ofx_write_byte(v.a);
    } else if constexpr (Depth == ofx_depth_short) {
        const std::uint16_t s[4] = {ofx_write_short(v.r), ofx_write_short(v.g), ofx_write_short(v.b),
                                    ofx_write_short(v.a)};
        std::memcpy(p, s, sizeof s);
    } else {
        static_assert(Depth == ofx_depth_float);
        const float s[4] = {ofx_write_float(v.r), ofx_write_float(v.g), ofx_write_float(v.b), ofx_write_float(v.a)};
        std::memcpy(p, s, sizeof s);
    }
}

} // namespace hv1
