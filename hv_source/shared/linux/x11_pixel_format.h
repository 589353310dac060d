#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "shared/linux/x11_visual.h"

namespace hv1 {

// How cairo's RGB24 pixels (0x00RRGGBB) become pixels of a visual that does
// not take them as they are. A true-colour visual (or a DirectColor one
// loaded with ramps, x11_visual) of another depth or channel layout gets
// each channel scaled into its bits. Where there are too few levels for
// that to look right, ordered dither mixes the two levels around each
// channel's value, so that gradients stay gradients and greys stay grey:
// on true colour of 8 bits or less (3-3-2), between the levels of the
// channel's bits; on a colour-mapped visual (8 bits), between the colours of
// a small colour cube allocated in its colormap (freed again when the
// format goes).
//
// The dither mixes the colours the map really holds for the levels, not
// those asked for: a fixed map (StaticColor) gives the nearest of its own,
// which can be far off; mixed in the right shares they still average to the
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
        if (!dithers_)
            return red_[(rgb >> 16) & 0xff] | green_[(rgb >> 8) & 0xff] | blue_[rgb & 0xff];
        return dithered(rgb, x, y);
    }

private:
    // Where one channel value lies among the levels of its channel: the
    // levels just below and above it, and how many of the 16 dither
    // thresholds take the upper one. A level is the channel's bits of the
    // pixel in true colour, its offset into the palette in a colour map: the
    // three channels' levels add up to the pixel, or to its palette offset.
    struct step {
        unsigned lower = 0;
        unsigned upper = 0;
        unsigned upper_share = 0;
    };
    using channel_steps = std::array<step, 256>;

    // True colour of 8 bits or less: from the colours the map holds for
    // each level of each channel's bits.
    void measure_channel_levels(const x11_visual& visual);
    void allocate_cube(const x11_visual& visual);
    // From the colours the map holds for the cube's entries.
    void measure_levels(const std::vector<XColor>& held);
    unsigned long dithered(std::uint32_t rgb, int x, int y) const;

    Display* display_;
    Colormap colormap_ = 0;
    bool dithers_ = false;
    // True colour of more than 8 bits: each channel value's bits of the
    // pixel.
    std::array<unsigned long, 256> red_{};
    std::array<unsigned long, 256> green_{};
    std::array<unsigned long, 256> blue_{};
    // Colour maps: the cube's pixels, red slowest, with levels per channel;
    // empty for true colour.
    std::vector<unsigned long> palette_;
    unsigned long levels_ = 1;
    bool owns_colours_ = false;
    // Dithered: each channel value's step.
    channel_steps red_steps_{};
    channel_steps green_steps_{};
    channel_steps blue_steps_{};
};

} // namespace hv1
