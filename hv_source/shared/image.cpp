#include "shared/image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "shared/dispatch.h"

namespace hv1 {

namespace {

constexpr bool is_known_format(image_format format) noexcept
{
    return format <= image_format_rgba_float;
}

constexpr std::size_t pixel_size(image_format format) noexcept
{
    switch (format) {
    case image_format_argb8:
    case image_format_rgba8:
        return 4;
    case image_format_argb16:
    case image_format_argb16_alt:
    case image_format_rgba16:
        return 8;
    case image_format_argb_float:
    case image_format_rgba_float:
        return 16;
    default:
        return 0;
    }
}

// Lane i of a pixel; memcpy because host rows need not be aligned to the lane.
template <typename Lane>
Lane load_lane(const std::uint8_t* pixel, std::size_t i) noexcept
{
    Lane value;
    std::memcpy(&value, pixel + i * sizeof(Lane), sizeof(Lane));
    return value;
}

constexpr float full_scale_8 = 255.0f;
// The ARGB 16-bit formats come from hosts whose white is 32767; the RGBA one
// is made only from OpenFX frames, whose white is 65535.
constexpr float full_scale_16 = 32767.0f;
constexpr float full_scale_16_rgba = 65535.0f;

// One pixel of format F as a, r, g, b. A template so that the per-row loops
// pick the reader once per row instead of switching per pixel.
template <image_format F>
argb_float read_as(const std::uint8_t* p) noexcept
{
    if constexpr (F == image_format_argb8) {
        return {p[0] / full_scale_8, p[1] / full_scale_8, p[2] / full_scale_8, p[3] / full_scale_8};
    } else if constexpr (F == image_format_argb16 || F == image_format_argb16_alt) {
        return {load_lane<std::uint16_t>(p, 0) / full_scale_16, load_lane<std::uint16_t>(p, 1) / full_scale_16,
                load_lane<std::uint16_t>(p, 2) / full_scale_16, load_lane<std::uint16_t>(p, 3) / full_scale_16};
    } else if constexpr (F == image_format_argb_float) {
        return {load_lane<float>(p, 0), load_lane<float>(p, 1), load_lane<float>(p, 2), load_lane<float>(p, 3)};
    } else if constexpr (F == image_format_rgba8) {
        return {p[3] / full_scale_8, p[0] / full_scale_8, p[1] / full_scale_8, p[2] / full_scale_8};
    } else if constexpr (F == image_format_rgba16) {
        return {load_lane<std::uint16_t>(p, 3) / full_scale_16_rgba,
                load_lane<std::uint16_t>(p, 0) / full_scale_16_rgba,
                load_lane<std::uint16_t>(p, 1) / full_scale_16_rgba,
                load_lane<std::uint16_t>(p, 2) / full_scale_16_rgba};
    } else {
        static_assert(F == image_format_rgba_float);
        return {load_lane<float>(p, 3), load_lane<float>(p, 0), load_lane<float>(p, 1), load_lane<float>(p, 2)};
    }
}

// Float to index, toward zero. Gives the plain truncation for every scale the
// callers use (finite, at least 1); a negative or NaN product gives 0 and a
// product beyond the 64-bit range saturates instead of being undefined.
std::uint64_t truncate_index(float value) noexcept
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 18446744073709551616.0f) // 2^64
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

float clamp_unit(float v) noexcept
{
    if (v < 0.0f)
        return 0.0f;
    if (v > 1.0f)
        return 1.0f;
    return v;
}

template <image_format F>
void box_filter_row(const downscale_job& job, std::uint64_t y) noexcept
{
    constexpr std::size_t src_pixel = pixel_size(F);
    const image& src = *job.src;
    const image& dst = *job.dst;

    const std::uint64_t sy0 = truncate_index(job.y_scale * static_cast<float>(y));
    const std::uint64_t sy1 = std::min(truncate_index(job.y_scale * static_cast<float>(y + 1)), src.height);
    std::uint8_t* out = dst.row(y);

    for (std::uint64_t x = 0; x < dst.width; ++x) {
        const std::uint64_t sx0 = truncate_index(job.x_scale * static_cast<float>(x));
        const std::uint64_t sx1 = std::min(truncate_index(job.x_scale * static_cast<float>(x + 1)), src.width);

        // A box without any source pixel can only come from a scale below 1,
        // which no caller uses; it is written as transparent black.
        argb_float pixel{0.0f, 0.0f, 0.0f, 0.0f};
        if (sy0 < sy1 && sx0 < sx1) {
            argb_float sum{0.0f, 0.0f, 0.0f, 0.0f};
            for (std::uint64_t sy = sy0; sy < sy1; ++sy) {
                const std::uint8_t* in = src.row(sy) + sx0 * src_pixel;
                for (std::uint64_t sx = sx0; sx < sx1; ++sx, in += src_pixel)
                    sum = sum + read_as<F>(in);
            }
            const auto count = static_cast<float>((sy1 - sy0) * (sx1 - sx0));
            pixel = {clamp_unit(sum.a / count), clamp_unit(sum.r / count), clamp_unit(sum.g / count),
                     clamp_unit(sum.b / count)};
        }
        std::memcpy(out + x * sizeof(argb_float), &pixel, sizeof(argb_float));
    }
}

// Calls visit with the format as a compile-time constant (formats 1 and 2
// share one layout); an unknown format calls nothing.
template <typename Visit>
void with_format(image_format format, Visit&& visit)
{
    switch (format) {
    case image_format_argb8:
        return visit(std::integral_constant<image_format, image_format_argb8>{});
    case image_format_argb16:
    case image_format_argb16_alt:
        return visit(std::integral_constant<image_format, image_format_argb16>{});
    case image_format_argb_float:
        return visit(std::integral_constant<image_format, image_format_argb_float>{});
    case image_format_rgba8:
        return visit(std::integral_constant<image_format, image_format_rgba8>{});
    case image_format_rgba16:
        return visit(std::integral_constant<image_format, image_format_rgba16>{});
    case image_format_rgba_float:
        return visit(std::integral_constant<image_format, image_format_rgba_float>{});
    default:
        return;
    }
}

} // namespace

std::size_t bytes_per_pixel(image_format format) noexcept
{
    return pixel_size(format);
}

void image::release() noexcept
{
    if (owns_data && is_known_format(format))
        delete[] data;
    data = nullptr;
}

argb_float read_pixel(image_format format, const std::uint8_t* pixel) noexcept
{
    argb_float value{0.0f, 0.0f, 0.0f, 0.0f};
    with_format(format, [&](auto f) { value = read_as<decltype(f)::value>(pixel); });
    return value;
}

void downscale_row(const downscale_job& job, std::uint64_t y)
{
    // The format is decided once for the row; an unknown one leaves it as is.
    with_format(job.src->format, [&](auto f) { box_filter_row<decltype(f)::value>(job, y); });
}

void downscale_image(const downscale_job& job)
{
    dispatch_apply(static_cast<std::size_t>(job.dst->height),
                   [&job](std::size_t y) { downscale_row(job, y); });
}

void copy_image(image& dst, const image& src)
{
    if (!is_known_format(src.format))
        return;

    // Taken before dst changes, so that nothing below depends on whether src
    // and dst are one record.
    const std::uint8_t* const src_data = src.data;
    const std::uint64_t width = src.width;
    const std::uint64_t height = src.height;
    const std::uint64_t src_row_bytes = src.row_bytes;
    const image_format format = src.format;
    const std::size_t pixel = pixel_size(format);

    dst.flipped = src.flipped;

    const bool reuse = dst.owns_data && dst.data != src_data && dst.width == width && dst.height == height &&
                       dst.format == format;
    std::uint8_t* old_buffer = nullptr;
    if (!reuse) {
        constexpr std::uint64_t max_bytes = std::numeric_limits<std::size_t>::max();
        if (width != 0 && (height > max_bytes / width || height * width > max_bytes / pixel))
            throw std::bad_array_new_length();
        // Every byte is written by the row copy below; only a source without
        // pixels leaves the new buffer to be cleared.
        const std::size_t bytes = width * height * pixel;
        auto* buffer = new std::uint8_t[bytes];
        if (src_data == nullptr)
            std::memset(buffer, 0, bytes);
        if (dst.owns_data)
            old_buffer = dst.data;
        dst.data = buffer;
        dst.owns_data = true;
        dst.width = width;
        dst.height = height;
        dst.format = format;
        dst.row_bytes = width * pixel;
    }

    // Only width × pixel size bytes per row: that is the destination's whole
    // row when it was allocated here, and reading no further keeps a reused
    // padded destination from running past the source's last row.
    const std::size_t copy_bytes = width * pixel;
    if (src_data != nullptr && copy_bytes != 0) {
        std::uint8_t* const dst_data = dst.data;
        const std::uint64_t dst_row_bytes = dst.row_bytes;
        // Both records have the same flag now, so stored row i maps to stored
        // row i whichever way the rows run.
        dispatch_apply(static_cast<std::size_t>(height), [=](std::size_t i) {
            std::memcpy(dst_data + i * dst_row_bytes, src_data + i * src_row_bytes, copy_bytes);
        });
    }

    // Freed only after the copy, so a source that aliases the old buffer
    // (such as copying a record onto itself) still reads intact pixels.
    delete[] old_buffer;
}

} // namespace hv1
