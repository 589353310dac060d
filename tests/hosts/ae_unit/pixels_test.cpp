#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/velmora.h"
#include "hosts/ae/pixels.h"
#include "shared/ccomponent.h"

namespace hv1 {
namespace {

TEST(AePixels, EveryEightBitCodeSurvivesTheRoundTrip)
{
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<A_u_char>(code);
        const PF_Pixel8 back = to_pixel8(to_argb_float(PF_Pixel8{c, c, c, c}));
        EXPECT_EQ(back.alpha, c);
        EXPECT_EQ(back.red, c);
        EXPECT_EQ(back.green, c);
        EXPECT_EQ(back.blue, c);
    }
}

TEST(AePixels, EightBitCodesReadAsTheFloatProduct)
{
    // The codes come from a table; it must hold the very floats that
    // code × 0.003921569f gives.
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<A_u_char>(code);
        const float product = static_cast<float>(code) * pixel8_to_float;
        const argb_float read = to_argb_float(PF_Pixel8{c, c, c, c});
        for (const float lane : {read.a, read.r, read.g, read.b})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(lane), std::bit_cast<std::uint32_t>(product)) << code;
    }
}

TEST(AePixels, SixteenBitRoundTripLosesOneOnSomeCodes)
{
    int losses = 0;
    for (int code = 0; code <= 32768; ++code) {
        const auto c = static_cast<A_u_short>(code);
        const PF_Pixel16 back = to_pixel16(to_argb_float(PF_Pixel16{c, c, c, c}));
        if (back.red != c) {
            ++losses;
            EXPECT_EQ(back.red, c - 1) << code;
        }
    }
    EXPECT_EQ(losses, 768);

    EXPECT_EQ(to_pixel16(to_argb_float(PF_Pixel16{0, 513, 0, 0})).red, 512);
    // The host's white reads as a little over 1.0 and, passed straight
    // through, comes back as itself; 1.0 itself comes back as 32767.
    EXPECT_FLOAT_EQ(to_argb_float(PF_Pixel16{0, 32768, 0, 0}).r, 1.0000305f);
    EXPECT_EQ(to_pixel16(to_argb_float(PF_Pixel16{0, 32768, 0, 0})).red, 32768);
    EXPECT_EQ(to_pixel16(argb_float{1.0f, 1.0f, 1.0f, 1.0f}).red, 32767);
}

struct saturation_case {
    float lane;
    A_u_char eight;
    A_u_short sixteen;
};

class AePixelSaturation : public ::testing::TestWithParam<saturation_case> {};

TEST_P(AePixelSaturation, LanesOutsideZeroToOneSaturate)
{
    const saturation_case c = GetParam();
    const argb_float p{c.lane, c.lane, c.lane, c.lane};
    EXPECT_EQ(to_pixel8(p).green, c.eight);
    EXPECT_EQ(to_pixel16(p).green, c.sixteen);
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, AePixelSaturation,
    ::testing::Values(saturation_case{-0.5f, 0, 0}, saturation_case{1.5f, 255, 32768},
                      saturation_case{1.0001f, 255, 32768}, saturation_case{2.0f, 255, 32768},
                      saturation_case{std::numeric_limits<float>::quiet_NaN(), 0, 0},
                      saturation_case{std::numeric_limits<float>::infinity(), 255, 32768},
                      saturation_case{-std::numeric_limits<float>::infinity(), 0, 0}));

// Passes every pixel through unchanged and remembers where it was called.
class copy_component : public ccomponent_v1 {
public:
    void transform_pixel(std::int64_t x, std::int64_t y, const argb_float* in, argb_float* out) override
    {
        last_x = x;
        last_y = y;
        *out = {in->a, in->b, in->g, in->r}; // red and blue swapped, to see the lanes
    }
    std::int64_t last_x = -1;
    std::int64_t last_y = -1;
};

TEST(AePixels, CallbacksRunThePixelThroughTheComponent)
{
    const auto component = std::make_shared<copy_component>();
    icomponent_v1* refcon = component.get();

    PF_Pixel8 in8{10, 20, 30, 40};
    PF_Pixel8 out8{};
    EXPECT_EQ(iterate_pixel8(refcon, 3, 7, &in8, &out8), PF_Err_NONE);
    EXPECT_EQ(component->last_x, 3);
    EXPECT_EQ(component->last_y, 7);
    EXPECT_EQ(out8.alpha, 10);
    EXPECT_EQ(out8.red, 40);
    EXPECT_EQ(out8.green, 30);
    EXPECT_EQ(out8.blue, 20);

    PF_Pixel16 in16{32768, 1000, 2000, 513};
    PF_Pixel16 out16{};
    EXPECT_EQ(iterate_pixel16(refcon, 5, 1, &in16, &out16), PF_Err_NONE);
    EXPECT_EQ(out16.alpha, 32768);
    EXPECT_EQ(out16.red, 512);
    EXPECT_EQ(out16.green, 2000);
    EXPECT_EQ(out16.blue, 1000);
}

// The lattice callbacks convert in one register and look the pixel up
// inline: every code, in every lane, must come out as through the
// component's transform_pixel. The new effect holds the identity lattice,
// which hands each lane back, so a code or lane mixed up shows.
TEST(AePixels, LatticeCallbacksGiveTheComponentsBitsForEveryCode)
{
    const auto effect = std::make_shared<velmora>();
    void* const component = static_cast<icomponent_v1*>(effect.get());
    const lattice_view* const view = find_lattice_view(*static_cast<icomponent_v1*>(effect.get()));
    ASSERT_NE(view, nullptr);
    void* const lattice = const_cast<argb_float*>(view->composed_lattice());

    for (int code = 0; code < 256; ++code) {
        PF_Pixel8 in{static_cast<A_u_char>(code), static_cast<A_u_char>((code + 85) % 256),
                     static_cast<A_u_char>((code + 170) % 256), static_cast<A_u_char>(255 - code)};
        PF_Pixel8 generic{};
        PF_Pixel8 own{};
        iterate_pixel8(component, 0, 0, &in, &generic);
        EXPECT_EQ(iterate_lattice_pixel8(lattice, 0, 0, &in, &own), PF_Err_NONE);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(own), std::bit_cast<std::uint32_t>(generic)) << code;
    }
    // Codes above the host's white too: they read as more than 1.
    for (int code = 0; code < 65536; ++code) {
        PF_Pixel16 in{static_cast<A_u_short>(code), static_cast<A_u_short>((code + 21845) % 65536),
                      static_cast<A_u_short>((code + 43690) % 65536), static_cast<A_u_short>(65535 - code)};
        PF_Pixel16 generic{};
        PF_Pixel16 own{};
        iterate_pixel16(component, 0, 0, &in, &generic);
        EXPECT_EQ(iterate_lattice_pixel16(lattice, 0, 0, &in, &own), PF_Err_NONE);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(own), std::bit_cast<std::uint64_t>(generic)) << code;
    }
}

TEST(AePixels, OnlyAComponentThatShowsItsLatticeGetsTheLatticeCallbacks)
{
    copy_component copy;
    EXPECT_EQ(find_lattice_view(copy), nullptr);
    velmora effect;
    EXPECT_EQ(find_lattice_view(static_cast<icomponent_v1&>(effect)), static_cast<const lattice_view*>(&effect));
}

} // namespace
} // namespace hv1
