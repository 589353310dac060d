#include "shared/linux/x11_pixel_format.h"

#include <bit>
#include <cmath>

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

// Where each channel value lies among levels (the values, 0..255, that the
// map holds for one channel's levels); stride: what one level up adds to
// the pixel (true colour: the lowest bit of the channel's field) or to its
// palette offset (a colour cube).
template <typename Steps>
void place_between_levels(Steps& steps, const std::vector<double>& levels, unsigned stride)
{
    for (unsigned v = 0; v < 256; ++v) {
        const double value = v;
        // The nearest level at or below the value and the nearest above it;
        // beyond either end, the end level alone.
        std::size_t lower = levels.size();
        std::size_t upper = levels.size();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i] <= value && (lower == levels.size() || levels[i] > levels[lower]))
                lower = i;
            if (levels[i] > value && (upper == levels.size() || levels[i] < levels[upper]))
                upper = i;
        }
        if (lower == levels.size())
            lower = upper;
        if (upper == levels.size())
            upper = lower;
        const double span = levels[upper] - levels[lower];
        const auto share = span > 0 ? static_cast<unsigned>(std::lround(16 * (value - levels[lower]) / span)) : 0U;
        steps[v] = {static_cast<unsigned>(lower) * stride, static_cast<unsigned>(upper) * stride, share};
    }
}

} // namespace

x11_pixel_format::x11_pixel_format(Display* display, const x11_visual& visual) : display_(display)
{
    const Visual& v = *visual.get();
    const bool true_colour = v.c_class == TrueColor || v.c_class == DirectColor;
    // 16 bits (5-6-5) round close enough; 8 bits (3-3-2, blue's levels 85
    // apart) tint greys and band gradients unless dithered.
    dithers_ = !true_colour || visual.depth() <= 8;
    if (!true_colour) {
        allocate_cube(visual);
    } else if (dithers_) {
        measure_channel_levels(visual);
    } else {
        red_ = channel_bits(v.red_mask);
        green_ = channel_bits(v.green_mask);
        blue_ = channel_bits(v.blue_mask);
    }
}

x11_pixel_format::~x11_pixel_format()
{
    if (owns_colours_)
        XFreeColors(display_, colormap_, palette_.data(), static_cast<int>(palette_.size()), 0);
}

void x11_pixel_format::measure_channel_levels(const x11_visual& visual)
{
    const Visual& v = *visual.get();
    struct channel {
        unsigned long mask;
        unsigned short XColor::*intensity;
        channel_steps& steps;
    };
    const std::array<channel, 3> channels{{{v.red_mask, &XColor::red, red_steps_},
                                           {v.green_mask, &XColor::green, green_steps_},
                                           {v.blue_mask, &XColor::blue, blue_steps_}}};
    // Every level of every channel (its field's value, the other fields 0),
    // asked in one request. A server need not hold the linear ramp (Xvfb's
    // 3-bit levels are k * 255 / 7 rounded to 8 bits); where the request
    // fails, the ramp set here stays.
    std::vector<XColor> held;
    for (const channel& c : channels) {
        if (c.mask == 0)
            continue;
        const int shift = std::countr_zero(c.mask);
        const unsigned long top = c.mask >> shift;
        for (unsigned long k = 0; k <= top; ++k) {
            XColor colour{};
            colour.pixel = k << shift;
            colour.*c.intensity = static_cast<unsigned short>(k * 65535 / top);
            held.push_back(colour);
        }
    }
    XQueryColors(display_, visual.colormap(), held.data(), static_cast<int>(held.size()));

    std::size_t next = 0;
    for (const channel& c : channels) {
        if (c.mask == 0)
            continue; // no bits: the steps stay 0
        const int shift = std::countr_zero(c.mask);
        const std::size_t count = (c.mask >> shift) + 1;
        std::vector<double> levels;
        levels.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            levels.push_back(held[next++].*c.intensity / 257.0);
        place_between_levels(c.steps, levels, 1U << shift);
    }
}

void x11_pixel_format::allocate_cube(const x11_visual& visual)
{
    colormap_ = visual.colormap();
    const int writable = visual.get()->c_class;
    owns_colours_ = writable == PseudoColor || writable == GrayScale;
    // 6 levels a channel (216 colours) where the colormap has room, fewer
    // where other clients took it. Room for the largest cube first: no
    // colour is allocated that an exception could leave behind.
    constexpr unsigned long most_levels = 6;
    std::vector<XColor> held;
    held.reserve(most_levels * most_levels * most_levels);
    palette_.reserve(most_levels * most_levels * most_levels);
    for (unsigned long levels = most_levels; levels >= 2; --levels) {
        palette_.clear();
        held.clear();
        bool complete = true;
        for (unsigned long r = 0; r < levels && complete; ++r)
            for (unsigned long g = 0; g < levels && complete; ++g)
                for (unsigned long b = 0; b < levels && complete; ++b) {
                    XColor colour{};
                    colour.red = static_cast<unsigned short>(r * 65535 / (levels - 1));
                    colour.green = static_cast<unsigned short>(g * 65535 / (levels - 1));
                    colour.blue = static_cast<unsigned short>(b * 65535 / (levels - 1));
                    // Answers with the colour the map holds: on a fixed map
                    // the nearest it has.
                    complete = XAllocColor(display_, colormap_, &colour) != 0;
                    if (complete) {
                        palette_.push_back(colour.pixel);
                        held.push_back(colour);
                    }
                }
        if (complete) {
            levels_ = levels;
            try {
                measure_levels(held);
            } catch (...) {
                // The format is not made: its colours go back.
                if (owns_colours_)
                    XFreeColors(display_, colormap_, palette_.data(), static_cast<int>(palette_.size()), 0);
                throw;
            }
            return;
        }
        if (owns_colours_ && !palette_.empty())
            XFreeColors(display_, colormap_, palette_.data(), static_cast<int>(palette_.size()), 0);
    }
    // No colours at all (a lost connection): everything black.
    palette_.assign(1, visual.black_pixel());
    levels_ = 1;
    owns_colours_ = false;
    measure_levels({XColor{}});
}

void x11_pixel_format::measure_levels(const std::vector<XColor>& held)
{
    // A channel's level i: the mean of what the map holds for it over the
    // other channels' levels (on the maps met so far the same for all).
    const std::size_t n = levels_;
    std::vector<double> red(n, 0.0);
    std::vector<double> green(n, 0.0);
    std::vector<double> blue(n, 0.0);
    for (std::size_t i = 0; i < held.size(); ++i) {
        red[i / (n * n)] += held[i].red;
        green[(i / n) % n] += held[i].green;
        blue[i % n] += held[i].blue;
    }
    const double per_level = 257.0 * static_cast<double>(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        red[i] /= per_level;
        green[i] /= per_level;
        blue[i] /= per_level;
    }
    place_between_levels(red_steps_, red, static_cast<unsigned>(n * n));
    place_between_levels(green_steps_, green, static_cast<unsigned>(n));
    place_between_levels(blue_steps_, blue, 1);
}

unsigned long x11_pixel_format::dithered(std::uint32_t rgb, int x, int y) const
{
    // A 4 x 4 ordered dither: each channel takes the level above it at as
    // many of the 16 thresholds as its share of the way there.
    static constexpr unsigned bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const unsigned threshold = bayer[y & 3][x & 3];
    const auto take = [threshold](const step& s) { return threshold < s.upper_share ? s.upper : s.lower; };
    const unsigned long level = take(red_steps_[(rgb >> 16) & 0xff]) + take(green_steps_[(rgb >> 8) & 0xff])
                                + take(blue_steps_[rgb & 0xff]);
    return palette_.empty() ? level : palette_[level];
}

} // namespace hv1
