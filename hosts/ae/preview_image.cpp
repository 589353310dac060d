/*
 * Describes host frames as image records and builds float previews from them. describe_layer wraps
 * a world's pixels without copying, turning negative row bytes into a flipped record.
 * make_preview_image sizes the preview with preview_size_for, allocates a zeroed owning float
 * buffer and leaves the box filtering to downscale_image with one scale factor per axis.
 */
#include "hosts/ae/preview_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace hv1 {

namespace {

constexpr std::uint64_t float_pixel_bytes = 16;

// Source pixels per preview pixel along one side: at least 1, NaN as 1.
float scale_of(std::uint64_t source, std::uint64_t target)
{
    // For example, 4000 source pixels over 1600 give 2.5; a NaN fails the comparison and becomes
    // 1.
    const float scale = static_cast<float>(source) / static_cast<float>(target);
    return scale >= 1.0f ? scale : 1.0f;
}

} // namespace

preview_size preview_size_for(std::uint64_t width, std::uint64_t height) noexcept
{
    if (width == 0 || height == 0)
        return {};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    preview_size size;
    // For 2000 × 1000 the aspect is 2, so the width becomes 1600 and the height 1600 / 2 = 800; a
    // square frame takes the other branch and has its height held.
    if (width > height) {
        size.width = std::min(width, preview_size_limit);
        size.height = static_cast<std::uint64_t>(static_cast<float>(size.width) / aspect);
    } else {
        size.height = std::min(height, preview_size_limit);
        size.width = static_cast<std::uint64_t>(aspect * static_cast<float>(size.height));
    }
    // A frame much longer than wide still shows as one pixel across.
    size.width = std::max<std::uint64_t>(size.width, 1);
    size.height = std::max<std::uint64_t>(size.height, 1);
    return size;
}

void make_preview_image(image& target, const image& source)
{
    target.release();
    const bool readable = source.data != nullptr && bytes_per_pixel(source.format) != 0;
    const preview_size size = readable ? preview_size_for(source.width, source.height) : preview_size{};

    // At the limit this is 1600 × 1600 × 16 = 40,960,000 bytes, zero-filled by the
    // value-initialising new; a 0 × 0 size allocates nothing, leaves data null and owns_data
    // false, and returns before any filtering.
    const std::uint64_t bytes = size.width * size.height * float_pixel_bytes;
    target.data = bytes != 0 ? new std::uint8_t[bytes]() : nullptr;
    target.width = size.width;
    target.height = size.height;
    target.row_bytes = size.width * float_pixel_bytes;
    target.format = image_format_argb_float;
    target.flipped = source.flipped;
    target.owns_data = target.data != nullptr;
    if (target.data == nullptr)
        return;

    downscale_image({&target, &source, scale_of(source.width, target.width), scale_of(source.height, target.height)});
}

void describe_layer(image& target, const PF_LayerDef& layer) noexcept
{
    target.release();
    // The record only borrows the host's buffer, set up after release has been called on whatever
    // target held.
    target.owns_data = false;
    target.format = (layer.world_flags & PF_WorldFlag_DEEP) != 0 ? image_format_argb16_alt : image_format_argb8;
    target.flipped = 0;
    const std::uint64_t pixel = bytes_per_pixel(target.format);
    const std::uint64_t rows = layer.height > 0 ? static_cast<std::uint64_t>(layer.height) : 0;
    const std::uint64_t step = static_cast<std::uint64_t>(std::llabs(layer.rowbytes));
    // A row step smaller than width × bytes per pixel cannot hold one row, so such a world is
    // described as empty, like one without pixels.
    if (layer.data == nullptr || layer.width <= 0 || rows == 0 || step < static_cast<std::uint64_t>(layer.width) * pixel) {
        target.data = nullptr;
        target.width = target.height = target.row_bytes = 0;
        return;
    }
    auto* const first = static_cast<std::uint8_t*>(layer.data);
    target.width = static_cast<std::uint64_t>(layer.width);
    target.height = rows;
    target.row_bytes = step;
    if (layer.rowbytes < 0) {
        // Row y lies at data + y × rowbytes, so the lowest row in memory is
        // the last one: stored bottom-up from there.
        target.data = first - (rows - 1) * step;
        target.flipped = 1;
    } else {
        target.data = first;
    }
}

} // namespace hv1
