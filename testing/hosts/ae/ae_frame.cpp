/*
 * Owns a zeroed pixel buffer and a PF_LayerDef describing it, so tests can hand the layer to an
 * effect and read or set pixels directly. The layer's data pointer aims into bytes_, so every copy
 * re-aims it at its own buffer. Pixel access goes through row, which steps by rowbytes, padding
 * included.
 */
#include "testing/hosts/ae/ae_frame.h"

#include <stdexcept>

namespace hv1::test {

ae_frame::ae_frame(int width, int height, bool deep, int row_padding)
{
    if (width < 0 || height < 0 || row_padding < 0)
        throw std::invalid_argument("ae_frame: negative size");
    const std::size_t pixel_size = deep ? sizeof(PF_Pixel16) : sizeof(PF_Pixel8);
    layer_.world_flags = (deep ? PF_WorldFlag_DEEP : 0) | PF_WorldFlag_WRITEABLE;
    layer_.width = width;
    layer_.height = height;
    // Row bytes include the padding: 8-bit pixels, width 10 and padding 8 give 10 × 4 + 8 = 48.
    layer_.rowbytes = static_cast<A_long>(static_cast<std::size_t>(width) * pixel_size) + row_padding;
    layer_.extent_hint = {0, 0, width, height};
    // Zero height, or zero width without padding, leaves the buffer empty and the layer's data
    // null.
    bytes_.assign(static_cast<std::size_t>(layer_.rowbytes) * static_cast<std::size_t>(height), 0);
    point_layer_at_bytes();
}

// The copied layer still points at other's bytes until re-aimed; moves need no re-aiming because
// the vector's buffer moves with it.
ae_frame::ae_frame(const ae_frame& other) : bytes_(other.bytes_), layer_(other.layer_)
{
    point_layer_at_bytes();
}

ae_frame& ae_frame::operator=(const ae_frame& other)
{
    if (this != &other) {
        bytes_ = other.bytes_;
        layer_ = other.layer_;
        point_layer_at_bytes();
    }
    return *this;
}

void ae_frame::point_layer_at_bytes() noexcept
{
    layer_.data = bytes_.empty() ? nullptr : bytes_.data();
}

std::uint8_t* ae_frame::row(int y) noexcept
{
    return bytes_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(layer_.rowbytes);
}

const std::uint8_t* ae_frame::row(int y) const noexcept
{
    return bytes_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(layer_.rowbytes);
}

PF_Pixel8& ae_frame::pixel8(int x, int y) noexcept
{
    // x and y must lie inside the frame and suit its depth; nothing is checked.
    return reinterpret_cast<PF_Pixel8*>(row(y))[x];
}

const PF_Pixel8& ae_frame::pixel8(int x, int y) const noexcept
{
    return reinterpret_cast<const PF_Pixel8*>(row(y))[x];
}

PF_Pixel16& ae_frame::pixel16(int x, int y) noexcept
{
    return reinterpret_cast<PF_Pixel16*>(row(y))[x];
}

const PF_Pixel16& ae_frame::pixel16(int x, int y) const noexcept
{
    return reinterpret_cast<const PF_Pixel16*>(row(y))[x];
}

void ae_frame::fill(const PF_Pixel8& value)
{
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            pixel8(x, y) = value;
}

void ae_frame::fill(const PF_Pixel16& value)
{
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            pixel16(x, y) = value;
}

} // namespace hv1::test
