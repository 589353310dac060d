/*
 * Runs a component over a whole float ARGB image. transform_image checks the images with fits,
 * looks up the span transform once, and hands each row index to dispatch_apply, which calls
 * transform_row. Each row is copied in blocks of at most block_pixels pixels into local arrays,
 * transformed in one span call or pixel by pixel, and copied into the output row.
 */
#include "shared/transform_image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/argb_float.h"
#include "shared/dispatch.h"
#include "shared/span_transform.h"

namespace hv1 {

namespace {

// Pixels go through in blocks copied out of and into the rows, so the loop
// allocates nothing and reads no pixel through a cast.
constexpr std::size_t block_pixels = 64;

bool fits(const image& input, const image& output)
{
    // Output may be larger than input; only the first input.width pixels of the first input.height
    // rows are written.
    return input.format == image_format_argb_float && output.format == image_format_argb_float &&
           input.data != nullptr && output.data != nullptr && output.width >= input.width &&
           output.height >= input.height;
}

void transform_row(icomponent_v1& component, const span_transform* span, const image& input, image& output,
                   std::uint64_t y)
{
    const std::uint8_t* in = input.row(y);
    std::uint8_t* out = output.row(y);
    argb_float source[block_pixels];
    argb_float result[block_pixels];
    for (std::uint64_t x = 0; x < input.width; x += block_pixels) {
        // The last block of a row may be short: a width of 130 gives blocks of 64, 64 and 2.
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(block_pixels, input.width - x));
        std::memcpy(source, in + x * sizeof(argb_float), count * sizeof(argb_float));
        if (span != nullptr) {
            span->transform_span(source, result, count);
        } else {
            for (std::size_t k = 0; k < count; ++k)
                component.transform_pixel(static_cast<std::int64_t>(x + k), static_cast<std::int64_t>(y), &source[k],
                                          &result[k]);
        }
        std::memcpy(out + x * sizeof(argb_float), result, count * sizeof(argb_float));
    }
}

} // namespace

bool transform_image(icomponent_v1& component, const image& input, image& output)
{
    if (!fits(input, output))
        return false;
    // The span transform is looked up once and shared by all rows; null selects the per-pixel
    // path.
    const span_transform* span = find_span_transform(component);
    dispatch_apply(static_cast<std::size_t>(input.height), [&](std::size_t y) {
        transform_row(component, span, input, output, static_cast<std::uint64_t>(y));
    });
    return true;
}

} // namespace hv1
