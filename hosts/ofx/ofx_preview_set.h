#pragma once

// The float images one preview render works on.

#include <cstdint>
#include <memory>

#include "shared/image.h"

namespace hv1 {

// The downscaled source (input), the rendered preview (output) and the copy
// the view is given (display): float ARGB, bottom-up rows, owning their
// pixels, all of one size. Complete once all three exist.
struct preview_set {
    std::shared_ptr<image> input;
    std::shared_ptr<image> output;
    std::shared_ptr<image> display;

    bool complete() const noexcept { return input && output && display; }
};

// Makes the three images of set from source, its longer side at most
// max_side (preview_size), the input box-filtered from the source's rows in
// parallel. A source without pixels (or of an unknown format) gives images
// of 0 × 0 or of transparent black.
void build_preview_images(const image& source, preview_set& set, std::uint64_t max_side);

} // namespace hv1
