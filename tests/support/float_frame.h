#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/image.h"

namespace hv1::test {

// A width × height RGBA float frame, every channel of every pixel at value,
// rows stored bottom-up (as OpenFX hosts hand them) without padding.
struct float_frame {
    float_frame(std::uint64_t width, std::uint64_t height, float value) : pixels(width * height * 4, value)
    {
        picture->data = reinterpret_cast<std::uint8_t*>(pixels.data());
        picture->width = width;
        picture->height = height;
        picture->row_bytes = width * 16;
        picture->format = image_format_rgba_float;
        picture->flipped = 1;
    }
    std::vector<float> pixels;
    std::shared_ptr<image> picture = std::make_shared<image>();
};

} // namespace hv1::test
