#pragma once

// The pictures of an editor session: the host's frames described as image
// records, and the float previews made from them.

#include <cstdint>

#include "ae_api/ae_effect.h"
#include "shared/image.h"

namespace hv1 {

// The longest side of a preview, in pixels.
inline constexpr std::uint64_t preview_size_limit = 1600;

struct preview_size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;

    friend bool operator==(const preview_size&, const preview_size&) = default;
};

// The size of the preview of a width × height frame: the longer side held to
// preview_size_limit, the other following the aspect ratio (truncated), but
// never 0 while the frame has pixels. A frame without pixels gives 0 × 0.
preview_size preview_size_for(std::uint64_t width, std::uint64_t height) noexcept;

// Makes target an owning float image (format 3) of the preview size, keeping
// source's row order, box-filtered from source with one parallel loop over
// the rows. target's old pixels are freed first. A source without pixels, or
// of an unknown format, gives an empty target (0 × 0, format 3).
void make_preview_image(image& target, const image& source);

// A host frame as an image record that does not own the pixels: 8-bit ARGB
// (format 0), or 16-bit (format 2) when the world is deep. Rows top-down; a
// world whose rows run bottom-up in memory (negative row bytes) is described
// as flipped from its lowest row. A world without pixels gives an empty
// record (0 × 0).
void describe_layer(image& target, const PF_LayerDef& layer) noexcept;

} // namespace hv1
