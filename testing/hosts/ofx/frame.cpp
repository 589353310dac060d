/*
 * Maps bit depths and components to the standard's names and sizes, and implements frame's pixel
 * storage. A frame keeps one byte vector of height rows, each stride bytes long (pixels, then
 * padding), and derives a signed row step from the layout. data() points at row y1, which is the
 * last stored row for bottom-up frames. pixel steps from there by row bytes and pixel size, so
 * every accessor agrees with what a plug-in computes from the data pointer and row bytes.
 */
#include "testing/hosts/ofx/frame.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace hv1::test::ofx {

const char* depth_name(bit_depth depth) noexcept
{
    switch (depth) {
    case bit_depth::u8:
        return kOfxBitDepthByte;
    case bit_depth::u16:
        return kOfxBitDepthShort;
    case bit_depth::f32:
        return kOfxBitDepthFloat;
    }
    // Reached only for a value outside the enum, which gets the None name.
    return kOfxBitDepthNone;
}

std::size_t channel_bytes(bit_depth depth) noexcept
{
    switch (depth) {
    case bit_depth::u8:
        return 1;
    case bit_depth::u16:
        return 2;
    case bit_depth::f32:
        return 4;
    }
    // Likewise zero bytes for a value outside the enum.
    return 0;
}

const char* components_name(pixel_components components) noexcept
{
    switch (components) {
    case pixel_components::rgba:
        return kOfxImageComponentRGBA;
    case pixel_components::rgb:
        return kOfxImageComponentRGB;
    case pixel_components::alpha:
        return kOfxImageComponentAlpha;
    }
    return kOfxImageComponentNone;
}

std::size_t channel_count(pixel_components components) noexcept
{
    switch (components) {
    case pixel_components::rgba:
        return 4;
    case pixel_components::rgb:
        return 3;
    case pixel_components::alpha:
        return 1;
    }
    return 0;
}

frame::frame(bit_depth depth, OfxRectI bounds, row_layout layout, pixel_components components)
    : depth_label(depth_name(depth)), depth_(depth), components_(components), bounds_(bounds), layout_(layout)
{
    // Zero widths or heights pass; only reversed bounds are refused.
    if (bounds.x2 < bounds.x1 || bounds.y2 < bounds.y1)
        throw std::invalid_argument("frame bounds with x2 < x1 or y2 < y1");
    // For example, RGBA u16 at width 4 with padding 8 gives 4 × 8 + 8 = 40 bytes a row, so
    // row_bytes_ is 40, or -40 bottom-up.
    stride_ = static_cast<std::size_t>(width()) * pixel_bytes() + layout.padding;
    row_bytes_ = layout.bottom_up ? -static_cast<std::ptrdiff_t>(stride_) : static_cast<std::ptrdiff_t>(stride_);
    // At least one byte, so that even an empty frame has an address.
    bytes_.assign(std::max<std::size_t>(stride_ * static_cast<std::size_t>(height()), 1), layout.fill);
}

bool frame::contains(int x, int y) const noexcept
{
    return x >= bounds_.x1 && x < bounds_.x2 && y >= bounds_.y1 && y < bounds_.y2;
}

const void* frame::data() const noexcept
{
    if (!layout_.bottom_up || height() == 0)
        return bytes_.data();
    // Bottom-up, row y1 is the last row of the allocation. With height 3 and stride 40, data() is
    // at byte 80 and pixel(x1, y1 + 1) is at 80 - 40 = 40.
    return bytes_.data() + static_cast<std::size_t>(height() - 1) * stride_;
}

void* frame::data() noexcept
{
    return const_cast<void*>(static_cast<const frame*>(this)->data());
}

const std::uint8_t* frame::pixel(int x, int y) const noexcept
{
    const auto* origin = static_cast<const std::uint8_t*>(data());
    // Does no range check, so (x, y) must lie within bounds, which contains tests.
    return origin + static_cast<std::ptrdiff_t>(y - bounds_.y1) * row_bytes_ +
           static_cast<std::ptrdiff_t>(x - bounds_.x1) * static_cast<std::ptrdiff_t>(pixel_bytes());
}

std::uint8_t* frame::pixel(int x, int y) noexcept
{
    return const_cast<std::uint8_t*>(static_cast<const frame*>(this)->pixel(x, y));
}

std::array<double, 4> frame::get(int x, int y) const noexcept
{
    const std::uint8_t* p = pixel(x, y);
    std::array<double, 4> rgba{};
    // Only the stored channels are read and the rest stay 0, so an alpha frame returns its alpha
    // in rgba[0].
    for (std::size_t c = 0; c < channel_count(components_); ++c) {
        switch (depth_) {
        case bit_depth::u8:
            rgba[c] = p[c];
            break;
        case bit_depth::u16: {
            std::uint16_t v;
            std::memcpy(&v, p + 2 * c, 2);
            rgba[c] = v;
            break;
        }
        case bit_depth::f32: {
            float v;
            std::memcpy(&v, p + 4 * c, 4);
            rgba[c] = v;
            break;
        }
        }
    }
    return rgba;
}

void frame::set(int x, int y, const std::array<double, 4>& rgba) noexcept
{
    std::uint8_t* p = pixel(x, y);
    for (std::size_t c = 0; c < channel_count(components_); ++c) {
        switch (depth_) {
        case bit_depth::u8:
            // Values convert by truncating casts: 12.9 stores 12 at 8 or 16 bits.
            p[c] = static_cast<std::uint8_t>(rgba[c]);
            break;
        case bit_depth::u16: {
            const auto v = static_cast<std::uint16_t>(rgba[c]);
            std::memcpy(p + 2 * c, &v, 2);
            break;
        }
        case bit_depth::f32: {
            const auto v = static_cast<float>(rgba[c]);
            std::memcpy(p + 4 * c, &v, 4);
            break;
        }
        }
    }
}

void frame::fill(const std::array<double, 4>& rgba) noexcept
{
    // Walks the bounds in pixel coordinates, so padding keeps its fill value.
    for (int y = bounds_.y1; y < bounds_.y2; ++y)
        for (int x = bounds_.x1; x < bounds_.x2; ++x)
            set(x, y, rgba);
}

bool frame::padding_untouched() const noexcept
{
    const std::size_t pixels = static_cast<std::size_t>(width()) * pixel_bytes();
    for (std::size_t row = 0; row < static_cast<std::size_t>(height()); ++row) {
        // Padding follows each row's pixels in allocation order, so bottom-up frames are checked
        // the same way as top-down ones.
        const std::uint8_t* pad = bytes_.data() + row * stride_ + pixels;
        for (std::size_t i = 0; i < layout_.padding; ++i)
            if (pad[i] != layout_.fill)
                return false;
    }
    return true;
}

} // namespace hv1::test::ofx
