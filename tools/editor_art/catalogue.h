#pragma once

// The editor's images: each one's file name, size in points, the scale it is
// loaded with (pixels = points × scale) and the routine that draws it.

#include <span>
#include <string_view>

#include "editor_art/canvas.h"

namespace hv1::editor_art {

struct art_image {
    std::string_view name;
    double width;  // points
    double height; // points
    int scale;
    void (*draw)(const canvas&);
};

// All images, in a fixed order.
std::span<const art_image> catalogue() noexcept;

} // namespace hv1::editor_art
