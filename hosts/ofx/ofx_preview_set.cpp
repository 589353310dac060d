/*
 * Sizes the preview with preview_size, box-filters the source into a zero-filled float ARGB input
 * image, then fills output and display from that input with copy_image. A source without data gets
 * a 0 × 0 extent, so all three images are empty.
 */
#include "ofx_preview_set.h"

#include <cmath>

#include "ofx_preview_size.h"
#include "shared/argb_float.h"

namespace hv1 {

namespace {

// Source pixels per preview pixel: at least 1, NaN (no pixels) as 1.
float preview_scale(std::uint64_t source_side, std::uint64_t preview_side)
{
    // A 4000-pixel side shown at 1000 gives 4; a value below 1 or NaN (0 / 0) becomes 1.
    const float scale = static_cast<float>(source_side) / static_cast<float>(preview_side);
    return std::isnan(scale) || scale < 1.0f ? 1.0f : scale;
}

std::shared_ptr<image> zeroed_preview(preview_extent size)
{
    auto picture = std::make_shared<image>();
    const std::uint64_t row_bytes = size.width * sizeof(argb_float);
    // The record frees what it owns with delete[].
    picture->data = new std::uint8_t[row_bytes * size.height]();
    picture->width = size.width;
    picture->height = size.height;
    picture->row_bytes = row_bytes;
    picture->format = image_format_argb_float;
    picture->flipped = 1;
    picture->owns_data = true;
    return picture;
}

} // namespace

void build_preview_images(const image& source, preview_set& set, std::uint64_t max_side)
{
    const preview_extent size = source.data != nullptr ? preview_size(source.width, source.height, max_side)
                                                       : preview_extent{};
    auto input = zeroed_preview(size);
    // A zero height means nothing to sample, so downscale_image is never called with a 0 scale
    // divisor.
    if (size.height != 0)
        downscale_image({input.get(), &source, preview_scale(source.width, size.width),
                         preview_scale(source.height, size.height)});
    auto output = std::make_shared<image>();
    copy_image(*output, *input);
    auto display = std::make_shared<image>();
    copy_image(*display, *input);
    set = {std::move(input), std::move(output), std::move(display)};
}

} // namespace hv1
