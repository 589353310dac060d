/*
 * Tests the scalar pixel conversions: depth names to bit counts and pixel sizes, float samples
 * written as 8- and 16-bit codes or as floats, codes read back to the unit range, and whole pixels
 * moved between RGBA memory order and the engine's ARGB fields. Each test runs a table or sweep of
 * values through the functions and compares exactly, with SCOPED_TRACE or a streamed value naming
 * the failing input.
 */
#include "ofx_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace hv1 {
namespace {

// Special values are fed to writes and reads, which must saturate or give zero for them rather
// than wrap.
constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_value = std::numeric_limits<float>::infinity();

TEST(OfxDepth, NamesMapToBitsAndPixelSizes)
{
    // Pixel bytes are four channels of depth/8 bytes, so 8 bits give 4, 16 give 8 and 32 give 16;
    // half, none, a near-miss name, an empty name and null all expect depth 0 and size 0.
    struct depth_case {
        const char* name;
        int depth;
        std::ptrdiff_t pixel_bytes;
    };
    const std::vector<depth_case> cases = {
        {kOfxBitDepthByte, 8, 4},     {kOfxBitDepthShort, 16, 8},     {kOfxBitDepthFloat, 32, 16},
        {kOfxBitDepthHalf, 0, 0},     {kOfxBitDepthNone, 0, 0},       {"OfxBitDepthByteX", 0, 0},
        {"", 0, 0},                   {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        // A null name gets a printable label so the trace never receives a null pointer.
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(ofx_depth_from_name(c.name), c.depth);
        EXPECT_EQ(ofx_pixel_bytes(c.depth), c.pixel_bytes);
    }
}

// ---------------------------------------------------------------- writes

struct write_case {
    // The input sample; byte and short_sample are the codes expected at 8 and 16 bits.
    float value;
    unsigned byte;
    unsigned short_sample;
};

TEST(OfxPixelWrite, IntegerDepthsRoundHalvesAwayFromZeroAndSaturate)
{
    // The case 1 + 1/255 scales to about 256, one past the byte range, so it checks saturation at
    // 255 rather than wrapping to 0.
    const std::vector<write_case> cases = {
        {0.0f, 0, 0},
        {1.0f, 255, 65535},
        // 127.5 and 32767.5 round away from zero.
        {0.5f, 128, 32768},
        {0.25f, 64, 16384}, // 63.75 and 16383.75
        // Out of range: saturated, not wrapped into the low bits.
        {1.7f, 255, 65535},
        {-0.2f, 0, 0},
        {1.0f + 1.0f / 255.0f, 255, 65535},
        {300.0f, 255, 65535},
        {-300.0f, 0, 0},
        {inf_value, 255, 65535},
        {-inf_value, 0, 0},
        {nan_value, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ofx_write_byte(c.value), c.byte);
        EXPECT_EQ(ofx_write_short(c.value), c.short_sample);
    }
}

TEST(OfxPixelWrite, FloatIsStoredUnclamped)
{
    // Writing float keeps 1e9 and negative values as they are; clamping happens only on read.
    for (const float v : {1.7f, -0.2f, 0.5f, 1e9f})
        EXPECT_EQ(ofx_write_float(v), v);
}

// The integer writes must give exactly what clamping std::round would.
TEST(OfxPixelWrite, RoundingMatchesStdRoundClampedEverywhere)
{
    // For each k from -2 to 65537, the half k + 0.5, the floats just below and above it, and k
    // itself, reaching past both ends of each range.
    std::vector<float> values;
    // Every half and its neighbours across both ranges, then random values.
    for (int k = -2; k <= 65537; ++k) {
        const float half = static_cast<float>(k) + 0.5f;
        values.insert(values.end(), {half, std::nextafter(half, -inf_value), std::nextafter(half, inf_value),
                                     static_cast<float>(k)});
    }
    // The fixed seed gives the same random values on every run.
    std::mt19937 random(7);
    // The range runs past 0 and 65535 so that random values also reach both clamps.
    std::uniform_real_distribution<float> any(-10.0f, 70000.0f);
    for (int i = 0; i < 200000; ++i)
        values.push_back(any(random));

    // std::round takes halves away from zero, and the result is then clamped to 0..max.
    const auto reference = [](float scaled, float max) {
        const float r = std::round(scaled);
        return r < 0.0f ? 0.0f : (r > max ? max : r);
    };
    for (const float v : values) {
        // round_saturate takes a sample already scaled to the code range, not a 0..1 value.
        ASSERT_EQ(ofx_detail::round_saturate<std::uint16_t>(v, 65535), reference(v, 65535.0f)) << v;
        ASSERT_EQ(ofx_detail::round_saturate<std::uint8_t>(v, 255), reference(v, 255.0f)) << v;
    }
}

// ---------------------------------------------------------------- reads

TEST(OfxPixelRead, ByteIsATrueDivisionForEveryCode)
{
    for (int code = 0; code < 256; ++code) {
        // The expected value must equal a true quotient bit for bit, which a product with a
        // precomputed 1/255 need not give.
        volatile float numerator = static_cast<float>(code); // keeps the division at run time
        ASSERT_EQ(ofx_read_byte(static_cast<std::uint8_t>(code)), numerator / 255.0f) << code;
    }
}

TEST(OfxPixelRead, ShortIsFullScaleAt65535)
{
    EXPECT_EQ(ofx_read_short(0), 0.0f);
    EXPECT_EQ(ofx_read_short(65535), 1.0f);
    // 32768/65535 is about 0.500008, just above one half.
    EXPECT_EQ(ofx_read_short(32768), 32768.0f / 65535.0f);
    // 32767 is no longer white.
    EXPECT_LT(ofx_read_short(32767), 0.5f);
}

TEST(OfxPixelRead, FloatIsClampedToUnitRangeAndNanReadsAsZero)
{
    struct read_case {
        float sample;
        float read;
    };
    // NaN reads as 0, and -0.0 compares equal to 0.0, so that case does not check the sign.
    const std::vector<read_case> cases = {
        {1.7f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f},
        {inf_value, 1.0f}, {-inf_value, 0.0f}, {nan_value, 0.0f}, {-0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(ofx_read_float(c.sample), c.read);
    }
}

TEST(OfxPixelRoundTrip, EveryIntegerCodeSurvivesReadThenWrite)
{
    // code/255 scaled by 255 and rounded must give the code back; the 16-bit loop checks all 65536
    // codes.
    for (int code = 0; code < 256; ++code)
        ASSERT_EQ(ofx_write_byte(ofx_read_byte(static_cast<std::uint8_t>(code))), code);
    for (int code = 0; code < 65536; ++code)
        ASSERT_EQ(ofx_write_short(ofx_read_short(static_cast<std::uint16_t>(code))), code);
}

// ---------------------------------------------------------------- whole pixels

TEST(OfxPixel, MemoryOrderIsRgbaAndEngineOrderIsArgb)
{
    // Memory order is R, G, B, A; argb_float's fields are a, r, g, b.
    const std::uint8_t bytes[4] = {51, 102, 153, 255};
    const argb_float from_bytes = ofx_load_pixel<ofx_depth_byte>(bytes);
    EXPECT_EQ(from_bytes.r, 51 / 255.0f);
    EXPECT_EQ(from_bytes.g, 102 / 255.0f);
    EXPECT_EQ(from_bytes.b, 153 / 255.0f);
    EXPECT_EQ(from_bytes.a, 1.0f);

    const std::uint16_t shorts[4] = {65535, 0, 32768, 13107};
    std::uint8_t short_bytes[8];
    // The load takes bytes, so the shorts are copied in native byte order.
    std::memcpy(short_bytes, shorts, sizeof shorts);
    const argb_float from_shorts = ofx_load_pixel<ofx_depth_short>(short_bytes);
    EXPECT_EQ(from_shorts.r, 1.0f);
    EXPECT_EQ(from_shorts.g, 0.0f);
    EXPECT_EQ(from_shorts.b, 32768 / 65535.0f);
    EXPECT_EQ(from_shorts.a, 13107 / 65535.0f);

    // R 1.7 saturates to 255, G -0.2 to 0, B 0.5 gives 127.5 and rounds to 128, and A 0.25 gives
    // 63.75 and rounds to 64.
    const argb_float pixel{0.25f, 1.7f, -0.2f, 0.5f}; // a, r, g, b
    std::uint8_t out8[4];
    ofx_store_pixel<ofx_depth_byte>(out8, pixel);
    EXPECT_EQ(out8[0], 255);
    EXPECT_EQ(out8[1], 0);
    EXPECT_EQ(out8[2], 128);
    EXPECT_EQ(out8[3], 64);

    std::uint8_t out16[8];
    ofx_store_pixel<ofx_depth_short>(out16, pixel);
    std::uint16_t stored16[4];
    std::memcpy(stored16, out16, sizeof stored16);
    EXPECT_EQ(stored16[0], 65535);
    EXPECT_EQ(stored16[1], 0);
    EXPECT_EQ(stored16[2], 32768);
    EXPECT_EQ(stored16[3], 16384);

    std::uint8_t out32[16];
    // The float store keeps the values unclamped, in R, G, B, A order.
    ofx_store_pixel<ofx_depth_float>(out32, pixel);
    float stored32[4];
    std::memcpy(stored32, out32, sizeof stored32);
    EXPECT_EQ(stored32[0], 1.7f);
    EXPECT_EQ(stored32[1], -0.2f);
    EXPECT_EQ(stored32[2], 0.5f);
    EXPECT_EQ(stored32[3], 0.25f);
}

} // namespace
} // namespace hv1
