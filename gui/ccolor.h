/*
 * Holds an RGBA colour with 8 bits per channel, compares all four channels, converts each channel
 * to a 0..1 float, and defines named constant colours.
 */
#pragma once

#include <cstdint>

namespace VSTGUI {

// A colour, 0..255 per channel; alpha 255 is opaque.
struct CColor {
    // With every channel starting at 255, a default-constructed colour is opaque white.
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    std::uint8_t alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : red(r), green(g), blue(b), alpha(a)
    {
    }

    constexpr bool operator==(const CColor& o) const
    {
        // Alpha counts too, so kTransparentCColor and kWhiteCColor differ although their RGB
        // values match.
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }

    // Dividing by 255 maps 0 to 0.0 and 255 to 1.0; 127 gives about 0.498.
    float normRed() const { return red / 255.f; }
    float normGreen() const { return green / 255.f; }
    float normBlue() const { return blue / 255.f; }
    float normAlpha() const { return alpha / 255.f; }
};

// Keeps white RGB with alpha 0, so it equals no opaque colour.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
// Uses 127 per channel, so each normalised channel is about 0.498 rather than exactly 0.5.
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
inline constexpr CColor kMagentaCColor{255, 0, 255, 255};
inline constexpr CColor kCyanCColor{0, 255, 255, 255};

} // namespace VSTGUI
