#pragma once

// A frame in host memory as After Effects and Premiere Pro hand it to an
// effect: 8-bit or 16-bit ARGB pixels described by one PF_LayerDef.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/ae/ae_api/ae_effect.h"

namespace hv1::test {

class ae_frame {
public:
    // Zeroed pixels. row_padding bytes follow each row (row bytes larger
    // than width × pixel size, as hosts often give).
    ae_frame(int width, int height, bool deep, int row_padding = 0);

    ae_frame(const ae_frame& other);
    ae_frame& operator=(const ae_frame& other);
    ae_frame(ae_frame&&) noexcept = default;
    ae_frame& operator=(ae_frame&&) noexcept = default;

    int width() const noexcept { return layer_.width; }
    int height() const noexcept { return layer_.height; }
    bool deep() const noexcept { return (layer_.world_flags & PF_WorldFlag_DEEP) != 0; }

    // The world record pointing at this frame's pixels.
    PF_LayerDef& layer() noexcept { return layer_; }
    const PF_LayerDef& layer() const noexcept { return layer_; }

    PF_Pixel8& pixel8(int x, int y) noexcept;
    const PF_Pixel8& pixel8(int x, int y) const noexcept;
    PF_Pixel16& pixel16(int x, int y) noexcept;
    const PF_Pixel16& pixel16(int x, int y) const noexcept;

    // Every pixel the same.
    void fill(const PF_Pixel8& value);
    void fill(const PF_Pixel16& value);

private:
    std::uint8_t* row(int y) noexcept;
    const std::uint8_t* row(int y) const noexcept;
    void point_layer_at_bytes() noexcept;

    std::vector<std::uint8_t> bytes_;
    PF_LayerDef layer_{};
};

} // namespace hv1::test
