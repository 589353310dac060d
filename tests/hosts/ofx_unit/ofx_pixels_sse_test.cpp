/*
 * When vector kernels are built, checks that the SSE pixel loads and stores give the scalar
 * functions' bits exactly at each depth; memcmp makes -0.0, NaN and rounding differences count.
 * Loads cover every 8-bit and 16-bit code and a list of awkward floats, and stores take the same
 * float list at all three depths. Without vector kernels a single skipped test stands in.
 */
#include "ofx_pixels_sse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace hv1 {
namespace {

#if HV_VECTOR_KERNELS

// The vector conversions must give the scalar reference's bits exactly.

template <int Depth>
void expect_same_load(const std::uint8_t* pixel)
{
    const argb_float scalar = ofx_load_pixel<Depth>(pixel);
    argb_float vector;
    // The vector's four floats are written starting at field a, so they are compared against the
    // scalar result in field order.
    _mm_storeu_ps(&vector.a, ofx_load_pixel_sse<Depth>(pixel));
    ASSERT_EQ(std::memcmp(&scalar, &vector, sizeof scalar), 0);
}

template <int Depth>
void expect_same_store(const argb_float& value)
{
    // Sixteen zeroed bytes hold the widest pixel, four floats; narrower depths leave the same zero
    // tail in both buffers.
    std::uint8_t scalar[16] = {};
    std::uint8_t vector[16] = {};
    ofx_store_pixel<Depth>(scalar, value);
    ofx_store_pixel_sse<Depth>(vector, _mm_loadu_ps(&value.a));
    ASSERT_EQ(std::memcmp(scalar, vector, sizeof scalar), 0)
        << value.a << " " << value.r << " " << value.g << " " << value.b;
}

TEST(OfxPixelSse, LoadsMatchScalarForEveryIntegerCode)
{
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const std::uint8_t pixel[4] = {c, static_cast<std::uint8_t>(255 - c), static_cast<std::uint8_t>(c / 2), 7};
        expect_same_load<ofx_depth_byte>(pixel);
    }
    // Over 65536 codes every 16-bit value appears in the first two samples; memcpy below lays them
    // out in native byte order.
    for (int code = 0; code < 65536; ++code) {
        const auto c = static_cast<std::uint16_t>(code);
        const std::uint16_t samples[4] = {c, static_cast<std::uint16_t>(65535 - c), static_cast<std::uint16_t>(c / 3),
                                          static_cast<std::uint16_t>(c ^ 0x5a5a)};
        std::uint8_t pixel[8];
        std::memcpy(pixel, samples, sizeof pixel);
        expect_same_load<ofx_depth_short>(pixel);
    }
}

std::vector<float> awkward_floats()
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.5f, 1.7f, -0.2f, inf, -inf,
                                 std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                                 std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 1e30f, -1e30f};
    // Values whose scaled form lands on, just below and just above a half.
    for (const float scale : {255.0f, 65535.0f}) {
        // For 255 every k is tried, for 65535 every 97th to bound the count; k = -1 gives a
        // negative half. Example: scale 255, k = 0 gives half = 0.5/255, plus its neighbours just
        // below and above.
        for (int k = -1; k <= static_cast<int>(scale); k += (scale > 300.0f ? 97 : 1)) {
            const float half = (static_cast<float>(k) + 0.5f) / scale;
            values.insert(values.end(), {half, std::nextafter(half, -inf), std::nextafter(half, inf)});
        }
    }
    // A fixed seed makes the list the same on each run; the range reaches outside 0 to 1 on both
    // sides.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-0.5f, 1.5f);
    for (int i = 0; i < 20000; ++i)
        values.push_back(any(random));
    return values;
}

TEST(OfxPixelSse, FloatLoadsMatchScalar)
{
    const std::vector<float> values = awkward_floats();
    // Each window of four consecutive values makes one pixel, and i + 3 < size keeps all sixteen
    // bytes inside the list.
    for (std::size_t i = 0; i + 3 < values.size(); ++i) {
        std::uint8_t pixel[16];
        std::memcpy(pixel, &values[i], sizeof pixel);
        expect_same_load<ofx_depth_float>(pixel);
    }
}

TEST(OfxPixelSse, StoresMatchScalarAtEveryDepth)
{
    const std::vector<float> values = awkward_floats();
    for (std::size_t i = 0; i + 3 < values.size(); ++i) {
        // Sliding by one value puts each value in every channel position across consecutive
        // windows.
        const argb_float value{values[i], values[i + 1], values[i + 2], values[i + 3]};
        expect_same_store<ofx_depth_byte>(value);
        expect_same_store<ofx_depth_short>(value);
        expect_same_store<ofx_depth_float>(value);
    }
}

#else

TEST(OfxPixelSse, BuiltWithoutVectorKernels) { GTEST_SKIP() << "only the scalar conversions are built"; }

#endif // HV_VECTOR_KERNELS

} // namespace
} // namespace hv1
