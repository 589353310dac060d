#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "shared/linux/x11_visual.h"

namespace hv1 {

// How cairo's RGB24 pixels (0x00RRGGBB) become pixels of a visual that does
// not take them as they are: a true-colour visual of another depth or
// channel layout (or a DirectColor one loaded with ramps, x11_visual) gets
// each channel scaled into its bits; a colour-mapped one (8 bits) the
// colours of a small colour cube allocated in its colormap (freed again when
// the format goes), ordered-dithered so that gradients stay gradients.
class x11_pixel_format {
public:
    x11_pixel_format(Display* display, const x11_visual& visual);
    ~x11_pixel_format();

    x11_pixel_format(const x11_pixel_format&) = delete;
    x11_pixel_format& operator=(const x11_pixel_format&) = delete;

    // The visual's pixel for rgb at (x, y) of the picture.
    unsigned long pixel(std::uint32_t rgb, int x, int y) const
    {
        if (palette_.empty())
            return red_[(rgb >> 16) & 0xff] | green_[(rgb >> 8) & 0xff] | blue_[rgb & 0xff];
        return dithered(rgb, x, y);
    }

private:
    void allocate_cube(const x11_visual& visual);
    unsigned long dithered(std::uint32_t rgb, int x, int y) const;

    Display* display_;
    Colormap colormap_ = 0;
    // True colour: each channel value's bits of the pixel.
    std::array<unsigned long, 256> red_{};
    std::array<unsigned long, 256> green_{};
    std::array<unsigned long, 256> blue_{};
    // Colour maps: the cube's pixels, red slowest, with levels per channel.
    std::vector<unsigned long> palette_;
    unsigned long levels_ = 1;
    bool owns_colours_ = false;
};

} // namespace hv1
