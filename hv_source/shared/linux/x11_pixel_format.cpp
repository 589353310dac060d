#include "shared/linux/x11_pixel_format.h"

#include <bit>

namespace hv1 {

namespace {

// Channel value v (0..255) in a field of mask's bits.
std::array<unsigned long, 256> channel_bits(unsigned long mask)
{
    std::array<unsigned long, 256> bits{};
    if (mask == 0)
        return bits;
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    for (unsigned long v = 0; v < 256; ++v)
        bits[v] = ((v * top + 127) / 255) << shift;
    return bits;
}

} // namespace

x11_pixel_format::x11_pixel_format(Display* display, const x11_visual& visual) : display_(display)
{
    const Visual& v = *visual.get();
    if (v.c_class == TrueColor || v.c_class == DirectColor) {
        red_ = channel_bits(v.red_mask);
        green_ = channel_bits(v.green_mask);
        blue_ = channel_bits(v.blue_mask);
    } else {
        allocate_cube(visual);
    }
}

x11_pixel_format::~x11_pixel_format()
{
    if (owns_colours_)
        XFreeColors(display_, colormap_, palette_.data(), static_cast<int>(palette_.size()), 0);
}

void x11_pixel_format::allocate_cube(const x11_visual& visual)
{
    colormap_ = visual.colormap();
    const int writable = visual.get()->c_class;
    owns_colours_ = writable == PseudoColor || writable == GrayScale;
    // 6 levels a channel (216 colours) where the colormap has room, fewer
    // where other clients took it.
    for (unsigned long levels = 6; levels >= 2; --levels) {
        palette_.clear();
        bool complete = true;
        for (unsigned long r = 0; r < levels && complete; ++r)
            for (unsigned long g = 0; g < levels && complete; ++g)
                for (unsigned long b = 0; b < levels && complete; ++b) {
                    XColor colour{};
                    colour.red = static_cast<unsigned short>(r * 65535 / (levels - 1));
                    colour.green = static_cast<unsigned short>(g * 65535 / (levels - 1));
                    colour.blue = static_cast<unsigned short>(b * 65535 / (levels - 1));
                    complete = XAllocColor(display_, colormap_, &colour) != 0;
                    if (complete)
                        palette_.push_back(colour.pixel);
                }
        if (complete) {
            levels_ = levels;
            return;
        }
        if (owns_colours_ && !palette_.empty())
            XFreeColors(display_, colormap_, palette_.data(), static_cast<int>(palette_.size()), 0);
    }
    // No colours at all (a lost connection): everything black.
    palette_.assign(1, visual.black_pixel());
    levels_ = 1;
    owns_colours_ = false;
}

unsigned long x11_pixel_format::dithered(std::uint32_t rgb, int x, int y) const
{
    // A 4 × 4 ordered dither: each channel goes to the level below or above
    // it in the proportion of its distance to them.
    static constexpr unsigned long bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const unsigned long threshold = bayer[y & 3][x & 3] * 255 + 127;
    const auto level = [this, threshold](std::uint32_t value) {
        return (value * (levels_ - 1) * 16 + threshold) / (255 * 16);
    };
    const unsigned long index =
        (level((rgb >> 16) & 0xff) * levels_ + level((rgb >> 8) & 0xff)) * levels_ + level(rgb & 0xff);
    return palette_[index];
}

} // namespace hv1
