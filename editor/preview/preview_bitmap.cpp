#include "editor/preview/preview_bitmap.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "shared/dispatch.h"

namespace hv1 {

namespace {

using VSTGUI::IPlatformBitmapPixelAccess;

// Where each lane of a 32-bit destination pixel lives, as shifts of a
// native-endian word.
struct lane_shifts {
    unsigned a;
    unsigned r;
    unsigned g;
    unsigned b;
};

constexpr unsigned shift_of_byte(unsigned byte_index)
{
    return std::endian::native == std::endian::little ? 8u * byte_index : 24u - 8u * byte_index;
}

constexpr lane_shifts shifts_for(IPlatformBitmapPixelAccess::PixelFormat order)
{
    switch (order) {
    case IPlatformBitmapPixelAccess::kARGB:
        return {shift_of_byte(0), shift_of_byte(1), shift_of_byte(2), shift_of_byte(3)};
    case IPlatformBitmapPixelAccess::kRGBA:
        return {shift_of_byte(3), shift_of_byte(0), shift_of_byte(1), shift_of_byte(2)};
    case IPlatformBitmapPixelAccess::kABGR:
        return {shift_of_byte(0), shift_of_byte(3), shift_of_byte(2), shift_of_byte(1)};
    case IPlatformBitmapPixelAccess::kBGRA:
    default:
        return {shift_of_byte(3), shift_of_byte(2), shift_of_byte(1), shift_of_byte(0)};
    }
}

template <typename Lane>
Lane load_lane(const std::uint8_t* pixel, std::size_t i) noexcept
{
    Lane value;
    std::memcpy(&value, pixel + i * sizeof(Lane), sizeof(Lane));
    return value;
}

// Truncation toward zero to a signed 32-bit integer. A product outside that
// range (or NaN) has no defined conversion; it gives 0, which is also the
// low byte of what x86's truncating conversion yields for it.
inline std::int32_t truncate_i32(float v) noexcept
{
    return (v >= -2147483648.0f && v < 2147483648.0f) ? static_cast<std::int32_t>(v) : 0;
}

inline std::uint32_t low_byte(std::int32_t v) noexcept
{
    return static_cast<std::uint32_t>(v) & 0xFFu;
}

constexpr float scale_argb16 = 1.0f / 256.0f;     // format 1
constexpr float scale_16_of_32768 = 255.0f / 32768.0f; // format 2
constexpr float scale_16_of_65535 = 255.0f / 65535.0f; // format 5, whose full scale is 65535
constexpr float scale_float = 255.0f;

// Red, green and blue bytes of one source pixel of format F.
struct rgb_bytes {
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
};

template <image_format F>
inline rgb_bytes read_rgb(const std::uint8_t* p) noexcept
{
    if constexpr (F == image_format_argb8) {
        return {p[1], p[2], p[3]};
    } else if constexpr (F == image_format_rgba8) {
        return {p[0], p[1], p[2]};
    } else if constexpr (F == image_format_argb16 || F == image_format_argb16_alt || F == image_format_rgba16) {
        constexpr float scale = F == image_format_argb16   ? scale_argb16
                                : F == image_format_rgba16 ? scale_16_of_65535
                                                           : scale_16_of_32768;
        constexpr std::size_t first = F == image_format_rgba16 ? 0 : 1;
        return {low_byte(truncate_i32(static_cast<float>(load_lane<std::uint16_t>(p, first)) * scale)),
                low_byte(truncate_i32(static_cast<float>(load_lane<std::uint16_t>(p, first + 1)) * scale)),
                low_byte(truncate_i32(static_cast<float>(load_lane<std::uint16_t>(p, first + 2)) * scale))};
    } else {
        static_assert(F == image_format_argb_float || F == image_format_rgba_float);
        constexpr std::size_t first = F == image_format_rgba_float ? 0 : 1;
        return {low_byte(truncate_i32(load_lane<float>(p, first) * scale_float)),
                low_byte(truncate_i32(load_lane<float>(p, first + 1) * scale_float)),
                low_byte(truncate_i32(load_lane<float>(p, first + 2) * scale_float))};
    }
}

struct fill_job {
    const image* picture;
    display_pixels dst;
};

// Format and byte order are template arguments so that the per-pixel loop
// has constant shifts and no switches.
template <image_format F, IPlatformBitmapPixelAccess::PixelFormat O>
void fill_row(const fill_job& job, std::uint64_t y) noexcept
{
    constexpr std::size_t src_pixel = F == image_format_argb8 || F == image_format_rgba8 ? 4
                                      : F == image_format_argb_float || F == image_format_rgba_float ? 16
                                                                                                      : 8;
    constexpr lane_shifts s = shifts_for(O);
    constexpr std::uint32_t opaque = 0xFFu << s.a;
    const image& picture = *job.picture;
    const std::uint8_t* in = picture.row(y);
    std::uint8_t* out = job.dst.address + y * job.dst.bytes_per_row;
    const std::uint64_t width = picture.width;
    for (std::uint64_t x = 0; x < width; ++x) {
        const rgb_bytes c = read_rgb<F>(in + x * src_pixel);
        const std::uint32_t pixel = opaque | (c.r << s.r) | (c.g << s.g) | (c.b << s.b);
        std::memcpy(out + x * 4, &pixel, sizeof pixel);
    }
}

template <image_format F, IPlatformBitmapPixelAccess::PixelFormat O>
void fill_rows(const fill_job& job)
{
    // The job is captured by address so that the task fits std::function's
    // small buffer: the loop allocates nothing.
    const fill_job* const j = &job;
    dispatch_apply(static_cast<std::size_t>(job.picture->height),
                   [j](std::size_t y) { fill_row<F, O>(*j, y); });
}

template <image_format F>
void fill_rows_in_order(const fill_job& job)
{
    switch (job.dst.order) {
    case IPlatformBitmapPixelAccess::kARGB:
        return fill_rows<F, IPlatformBitmapPixelAccess::kARGB>(job);
    case IPlatformBitmapPixelAccess::kRGBA:
        return fill_rows<F, IPlatformBitmapPixelAccess::kRGBA>(job);
    case IPlatformBitmapPixelAccess::kABGR:
        return fill_rows<F, IPlatformBitmapPixelAccess::kABGR>(job);
    case IPlatformBitmapPixelAccess::kBGRA:
    default:
        return fill_rows<F, IPlatformBitmapPixelAccess::kBGRA>(job);
    }
}

} // namespace

void fill_display_pixels(const image& picture, const display_pixels& dst)
{
    if (picture.data == nullptr || dst.address == nullptr)
        return;
    const fill_job job{&picture, dst};
    switch (picture.format) {
    case image_format_argb8:
        return fill_rows_in_order<image_format_argb8>(job);
    case image_format_argb16:
        return fill_rows_in_order<image_format_argb16>(job);
    case image_format_argb16_alt:
        return fill_rows_in_order<image_format_argb16_alt>(job);
    case image_format_argb_float:
        return fill_rows_in_order<image_format_argb_float>(job);
    case image_format_rgba8:
        return fill_rows_in_order<image_format_rgba8>(job);
    case image_format_rgba16:
        return fill_rows_in_order<image_format_rgba16>(job);
    case image_format_rgba_float:
        return fill_rows_in_order<image_format_rgba_float>(job);
    default:
        return;
    }
}

VSTGUI::SharedPointer<VSTGUI::CBitmap> make_display_bitmap(const image& picture)
{
    auto bitmap = VSTGUI::makeOwned<VSTGUI::CBitmap>(static_cast<VSTGUI::CCoord>(picture.width),
                                                     static_cast<VSTGUI::CCoord>(picture.height));
    if (picture.width == 0 || picture.height == 0)
        return bitmap; // nothing to show, and nothing missing
    const auto& platform_bitmap = bitmap->getPlatformBitmap();
    // A platform that could not make the whole size (no memory for it, or
    // beyond its limits) or whose pixels cannot be had makes no picture.
    if (!platform_bitmap || platform_bitmap->getSize() != VSTGUI::CPoint(static_cast<VSTGUI::CCoord>(picture.width),
                                                                        static_cast<VSTGUI::CCoord>(picture.height)))
        return nullptr;
    {
        const auto access = platform_bitmap->lockPixels(true);
        if (!access)
            return nullptr;
        fill_display_pixels(picture, {access->getAddress(), access->getBytesPerRow(), access->getPixelFormat()});
        // The lock ends here, handing the pixels back to the bitmap.
    }
    return bitmap;
}

} // namespace hv1
