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
//
// The dither mixes the colours the map really holds for the cube, not those
// asked for: a fixed map (StaticColor) gives the nearest of its own, which
// can be far off; mixed in the right shares they still average to the
// colour wanted.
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
    // Where one channel value lies among the cube's levels of its channel:
    // the levels just below and above it, as offsets into the palette, and
    // how many of the 16 dither thresholds take the upper one.
    struct step {
        unsigned lower = 0;
        unsigned upper = 0;
        unsigned upper_share = 0;
    };
    using channel_steps = std::array<step, 256>;

    void allocate_cube(const x11_visual& visual);
    // From the colours the map holds for the cube's entries.
    void measure_levels(const std::vector<XColor>& held);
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
    channel_steps red_steps_{};
    channel_steps green_steps_{};
    channel_steps blue_steps_{};
};

} // namespace hv1
