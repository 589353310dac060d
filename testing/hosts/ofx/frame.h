#pragma once

// A host's image buffer: RGBA pixels at 8 bits, 16 bits or float, covering
// a rectangle of pixel coordinates (OpenFX bounds, y upwards), with rows
// packed, padded, or stored bottom-up in memory (negative row bytes). The
// data pointer the host hands out is that of pixel (x1, y1), as the standard
// has it, wherever that pixel lies in the allocation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hosts/ofx/ofx_api/ofx_api.h"

namespace hv1::test::ofx {

enum class bit_depth { u8, u16, f32 };

// The channels of a pixel: R, G, B, A; R, G, B; or A alone.
enum class pixel_components { rgba, rgb, alpha };

// The standard's depth name ("OfxBitDepthByte", …).
const char* depth_name(bit_depth depth) noexcept;
std::size_t channel_bytes(bit_depth depth) noexcept;
// The standard's components name ("OfxImageComponentRGBA", …).
const char* components_name(pixel_components components) noexcept;
std::size_t channel_count(pixel_components components) noexcept;

struct row_layout {
    std::size_t padding = 0;   // bytes after each row's pixels
    bool bottom_up = false;    // row y + 1 lies below row y in memory: negative row bytes
    std::uint8_t fill = 0;     // every byte of the allocation at the start
    bool row_bytes_known = true; // false: the image carries no row-bytes property
};

class frame {
public:
    // Pixels of fewer channels than RGBA take only the bytes of their channels.
    frame(bit_depth depth, OfxRectI bounds, row_layout layout = {},
          pixel_components components = pixel_components::rgba);

    bit_depth depth() const noexcept { return depth_; }
    pixel_components components() const noexcept { return components_; }
    const OfxRectI& bounds() const noexcept { return bounds_; }
    int width() const noexcept { return bounds_.x2 - bounds_.x1; }
    int height() const noexcept { return bounds_.y2 - bounds_.y1; }
    std::size_t pixel_bytes() const noexcept { return channel_count(components_) * channel_bytes(depth_); }
    std::ptrdiff_t row_bytes() const noexcept { return row_bytes_; }
    const row_layout& layout() const noexcept { return layout_; }
    bool contains(int x, int y) const noexcept;

    // The address of pixel (bounds x1, y1): what the image's data property holds.
    void* data() noexcept;
    const void* data() const noexcept;
    std::uint8_t* pixel(int x, int y) noexcept;
    const std::uint8_t* pixel(int x, int y) const noexcept;

    // The channels as stored, in order (R, G, B, A for RGBA; the missing ones
    // 0): codes for 8 and 16 bits, floats as they are.
    std::array<double, 4> get(int x, int y) const noexcept;
    void set(int x, int y, const std::array<double, 4>& rgba) noexcept;
    // Every pixel to the same stored value.
    void fill(const std::array<double, 4>& rgba) noexcept;

    // The whole allocation, padding included.
    std::span<const std::uint8_t> storage() const noexcept { return bytes_; }
    // True when no byte outside the pixels (the row padding) differs from the fill.
    bool padding_untouched() const noexcept;

    // The depth name the image reports; another name makes an image of a depth
    // the plug-in does not know.
    std::string depth_label;

private:
    bit_depth depth_;
    pixel_components components_;
    OfxRectI bounds_;
    row_layout layout_;
    std::size_t stride_ = 0; // bytes between rows in memory
    std::ptrdiff_t row_bytes_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace hv1::test::ofx
