#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/argb_float.h"

namespace hv1 {

using image_format = std::uint32_t;

inline constexpr image_format image_format_argb8 = 0;
inline constexpr image_format image_format_argb16 = 1;
inline constexpr image_format image_format_argb16_alt = 2;
inline constexpr image_format image_format_argb_float = 3;
inline constexpr image_format image_format_rgba8 = 4;
inline constexpr image_format image_format_rgba16 = 5;
inline constexpr image_format image_format_rgba_float = 6;
inline constexpr image_format image_format_none = 0xFFFFFFFFu;

// Bytes per pixel of a format, 0 for a format above 6.
std::size_t bytes_per_pixel(image_format format) noexcept;

// A pixel buffer record. It frees its buffer (allocated with new[]) only when
// owns_data is set; it is shared through std::shared_ptr, never copied.
struct image {
    std::uint8_t* data = nullptr;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t row_bytes = 0;
    image_format format = image_format_none;
    std::uint32_t flipped = 0; // rows stored bottom-up
    bool owns_data = false;

    image() = default;
    image(const image&) = delete;
    image& operator=(const image&) = delete;
    ~image() { release(); }

    // Frees the buffer when owned and the format is a known one (0..6), then
    // nulls data in every case. Safe to call more than once.
    void release() noexcept;

    // The stored row that holds logical row y.
    std::uint8_t* row(std::uint64_t y) const noexcept
    {
        return data + (flipped ? height - 1 - y : y) * row_bytes;
    }
};

// Reads one pixel of a source row as a, r, g, b floats by the format's rule;
// a format above 6 reads as (0, 0, 0, 0). The pixel need not be aligned.
argb_float read_pixel(image_format format, const std::uint8_t* pixel) noexcept;

struct downscale_job {
    image* dst;        // format 3, allocated by the caller
    const image* src;
    float x_scale;     // source pixels per destination pixel
    float y_scale;
};

// Box-filters destination row y; run for every row by a parallel loop.
void downscale_row(const downscale_job& job, std::uint64_t y);

// Downscales the whole destination with one parallel loop over its rows.
void downscale_image(const downscale_job& job);

// Makes dst an owning copy of src (reusing dst's buffer when it fits).
void copy_image(image& dst, const image& src);

} // namespace hv1
