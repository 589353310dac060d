/*
 * Tests the lattice primitives: the identity layout, resizing, the falloff table, the trilinear
 * lookup with its range limiting, the vector and span kernels, add_lut_delta, compose_lut and
 * warp_lattice. scrambled_lattice supplies deterministic random entries that lie partly outside
 * 0..1, and awkward_pixels supplies inputs mixing random bit patterns, special values and wide
 * in-range values. The scalar lookup is the reference that every vector and span kernel must match
 * bit for bit, both beside and over its input. Operations on a lattice of the wrong length are
 * expected to throw std::out_of_range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/lattice.h"
#include "engine/lattice_kernels.h"
#include "engine/lattice_sample.h"
#include "engine/engine_fixtures.h"

namespace hv1 {
namespace {

using test::pixel;
using test::same_bits;

// A lattice that is neither the identity nor smooth, so that every corner
// and every fraction shows in the result.
lattice scrambled_lattice(unsigned seed)
{
    // A fixed seed keeps each scrambled lattice the same from run to run.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-0.25f, 1.25f);
    // The identity is used only to get the right length; every entry, alpha included, is
    // overwritten with values in -0.25..1.25.
    lattice lut = identity_lattice();
    for (auto& entry : lut)
        entry = {value(random), value(random), value(random), value(random)};
    return lut;
}

TEST(Lattice, IdentityHoldsExactGridColours)
{
    const lattice lut = identity_lattice();
    // 4913 is 17 cubed: 17 grid points per axis, spaced 1/16 = 0.0625 apart.
    ASSERT_EQ(lut.size(), 4913u);
    EXPECT_TRUE(same_bits(lut[lattice_index(0, 0, 0)], pixel(0, 0, 0)));
    EXPECT_TRUE(same_bits(lut[lattice_index(16, 8, 4)], pixel(1.0f, 0.5f, 0.25f)));
    // Index 17 is one green step and index 1 is one blue step, so blue varies fastest, then green,
    // then red: index = (r * 17 + g) * 17 + b.
    EXPECT_TRUE(same_bits(lut[17], pixel(0.0f, 0.0625f, 0.0f)));
    EXPECT_TRUE(same_bits(lut[1], pixel(0.0f, 0.0f, 0.0625f)));
}

TEST(Lattice, ResizeAppendsZeroEntries)
{
    lattice lut;
    resize_lattice(lut);
    ASSERT_EQ(lut.size(), lattice_size);
    // Index 4912 is the last entry; resizing fills new entries with zeros in every lane, alpha
    // included.
    EXPECT_TRUE(same_bits(lut[4912], argb_float{0, 0, 0, 0}));
}

TEST(Lattice, FalloffTableRunsFromOneToZero)
{
    std::vector<float> table(falloff_entries);
    fill_falloff_table(table.data());
    EXPECT_EQ(table[0], 1.0f);
    EXPECT_EQ(table[65535], 0.0f);
    // Entry i holds 1 - i / 65535 at the points checked, so the table has at least 65536 entries.
    EXPECT_EQ(table[32768], 1.0f - 32768.0f / 65535.0f);
}

TEST(LatticeLookup, IdentityPassesPixelsInRangeBitForBit)
{
    const lattice lut = identity_lattice();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // 200000 seeded pixels, alpha included, must come back unchanged through the identity.
    for (int n = 0; n < 200000; ++n) {
        const argb_float in = pixel(unit(random), unit(random), unit(random), unit(random));
        ASSERT_TRUE(same_bits(sample_lattice(lut, in), in));
    }
}

TEST(LatticeLookup, LanesOutsideTheCubeAreLimitedAndAlphaIsCopied)
{
    const lattice lut = identity_lattice();
    struct row {
        argb_float in;
        argb_float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Colour lanes are limited to 0..1, while alpha is copied even when it lies outside that range
    // (7 and -2).
    const row rows[] = {
        {pixel(-0.5f, 1.5f, 0.25f, 7.0f), pixel(0.0f, 1.0f, 0.25f, 7.0f)},
        {pixel(1.0f, 1.0f, 1.0f, -2.0f), pixel(1.0f, 1.0f, 1.0f, -2.0f)},
        {pixel(-inf, inf, 0.5f), pixel(0.0f, 1.0f, 0.5f)},
        // A NaN lane is looked up as 0.
        {pixel(nan, 0.5f, nan), pixel(0.0f, 0.5f, 0.0f)},
    };
    for (const row& r : rows) {
        const argb_float out = sample_lattice(lut, r.in);
        EXPECT_TRUE(same_bits(out, r.expected)) << out.r << " " << out.g << " " << out.b;
    }
    const argb_float nan_alpha = sample_lattice(lut, pixel(0.5f, 0.5f, 0.5f, nan));
    // A NaN alpha is passed through as NaN rather than limited.
    EXPECT_TRUE(std::isnan(nan_alpha.a));
}

TEST(LatticeLookup, LaneOfOneUsesTheTopGridPoint)
{
    lattice lut = identity_lattice();
    // The top corner's own alpha of 5 must not reach the output; only its colour lanes are used,
    // with the input's alpha.
    lut[lattice_index(16, 16, 16)] = {5.0f, 0.25f, 0.5f, 0.75f};
    const argb_float out = sample_lattice(lut, pixel(1.0f, 1.0f, 1.0f, 0.5f));
    // A lane of exactly 1 maps to grid point 16 with fraction 0, so the corner's colour is
    // returned without blending.
    EXPECT_TRUE(same_bits(out, pixel(0.25f, 0.5f, 0.75f, 0.5f)));
}

TEST(LatticeLookup, CheckedAgainstTheLatticeLength)
{
    lattice too_short(100);
    // The lattice overload checks the length; 100 entries is short of 4913.
    EXPECT_THROW(sample_lattice(too_short, pixel(0.5f, 0.5f, 0.5f)), std::out_of_range);
}

// Pixels that try the kernels: lanes inside and outside 0..1, random bit
// patterns, infinities, NaN lanes and denormals.
class awkward_pixels {
public:
    explicit awkward_pixels(unsigned seed) : random_(seed) {}

    argb_float operator()(int n)
    {
        // Returns {a, r, g, b}. r and a take consecutive kinds of lane, so they never share a
        // kind. g's kind is shifted by a random 2 to 4, and b is always a wide value.
        return {lane(n + 1), lane(n), lane(n + 2 + static_cast<int>(bits_(random_) % 3)), wide_(random_)};
    }

private:
    float lane(int n)
    {
        // n % 4 chooses the kind: 0 is a raw 32-bit pattern, which can be any NaN, infinity or
        // denormal; 1 is one of the special values; 2 and 3 are uniform in -0.5..1.5.
        switch (n % 4) {
        case 0: {
            const std::uint32_t raw = bits_(random_);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            return v;
        }
        case 1:
            return specials_[bits_(random_) % std::size(specials_)];
        default:
            return wide_(random_);
        }
    }

    std::mt19937 random_;
    std::uniform_real_distribution<float> wide_{-0.5f, 1.5f};
    // Default-constructed, so it spans the whole 32-bit range.
    std::uniform_int_distribution<std::uint32_t> bits_;
    // Besides NaN, the infinities, both zeros, 1 and the smallest denormal, this holds the float
    // just below 1 and the float just above it, which test the edge of the cube.
    static constexpr float specials_[] = {std::numeric_limits<float>::quiet_NaN(),
                                          std::numeric_limits<float>::infinity(),
                                          -std::numeric_limits<float>::infinity(),
                                          -0.0f,
                                          0.0f,
                                          1.0f,
                                          std::numeric_limits<float>::denorm_min(),
                                          0.99999994f,
                                          1.0000001f};
};

// The vector kernel must give the scalar formula's bits for every input.
TEST(LatticeLookup, VectorKernelMatchesScalarOnMillionsOfPixels)
{
#if HV_VECTOR_KERNELS
    const lattice lut = scrambled_lattice(11);
    awkward_pixels pixels(12);
    for (int n = 0; n < 3000000; ++n) {
        const argb_float in = pixels(n);
        // The scalar formula is the reference; any bit of difference, including NaN payloads,
        // fails.
        const argb_float scalar = sample_lattice_scalar(lut.data(), in);
        const argb_float vector = sample_lattice_sse(lut.data(), in);
        ASSERT_TRUE(same_bits(scalar, vector)) << "pixel " << n;
    }
#else
    GTEST_SKIP() << "built without the vector kernels";
#endif
}

// The span kernel plans its pixels in groups of four and chunks of several
// groups: every length, partial groups and chunks included, gives each
// pixel the single lookup's bits, written over the input as well as beside
// it, and nothing is written past the span.
TEST(LatticeLookup, SpanKernelMatchesSingleLookupsAtEveryLength)
{
    const lattice lut = scrambled_lattice(21);
    awkward_pixels pixels(22);
    const argb_float sentinel{-7.0f, -7.0f, -7.0f, -7.0f};
    // The lengths sit on and around multiples of 4, 32 and 64, and include 0 and a large odd
    // length.
    for (const std::size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 31u, 32u, 33u, 63u, 64u, 65u, 1000u, 200003u}) {
        SCOPED_TRACE(length);
        std::vector<argb_float> in(length);
        for (std::size_t k = 0; k < length; ++k)
            in[k] = pixels(static_cast<int>(k));
        // One extra sentinel slot after the span detects any write past its end.
        std::vector<argb_float> beside(length + 1, sentinel);
        sample_lattice_span(lut.data(), in.data(), beside.data(), length);
        std::vector<argb_float> over = in;
        // The in-place run uses in and out as the same buffer, so the kernel must not read a pixel
        // after it has written it.
        sample_lattice_span(lut.data(), over.data(), over.data(), length);
        for (std::size_t k = 0; k < length; ++k) {
            // The pointer overload of sample_lattice is the reference here.
            const argb_float single = sample_lattice(lut.data(), in[k]);
            ASSERT_TRUE(same_bits(beside[k], single)) << "pixel " << k;
            ASSERT_TRUE(same_bits(over[k], single)) << "pixel " << k << " in place";
        }
        EXPECT_TRUE(same_bits(beside[length], sentinel));
    }
}

// Every span kernel, each run on its own: the SSE and AVX2 kernels on this
// machine whatever the choice would be. A kernel the build or the processor
// lacks is reported as skipped.
class SpanKernel : public ::testing::TestWithParam<lattice_kernel> {
protected:
    void SetUp() override
    {
        // Skipping in SetUp skips the test body for a kernel this build or processor cannot run.
        if (!lattice_kernel_runs_here(GetParam()))
            GTEST_SKIP() << lattice_kernel_name(GetParam()) << " does not run here";
    }

    void span(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) const
    {
        sample_lattice_span_with(GetParam(), lut, in, out, n);
    }
};

// The random bit patterns of the single-pixel test, through the span kernel
// in spans of odd and even lengths, against the scalar formula.
TEST_P(SpanKernel, MatchesScalarOnMillionsOfPixels)
{
    const lattice lut = scrambled_lattice(11);
    awkward_pixels pixels(13);
    std::vector<argb_float> in;
    std::vector<argb_float> out;
    int n = 0;
    // Lengths 64, 1, 37, 4096, 2 and 999, 600 passes each, give 5199 * 600 = 3,119,400 pixels; the
    // final check confirms the total passes three million.
    for (const std::size_t length : {64u, 1u, 37u, 4096u, 2u, 999u}) {
        in.resize(length);
        out.resize(length);
        for (int pass = 0; pass < 600; ++pass) {
            for (auto& p : in)
                p = pixels(n++);
            span(lut.data(), in.data(), out.data(), length);
            for (std::size_t k = 0; k < length; ++k)
                ASSERT_TRUE(same_bits(out[k], sample_lattice_scalar(lut.data(), in[k])))
                    << "length " << length << " pixel " << k;
        }
    }
    EXPECT_GT(n, 3000000);
}

// Chunks, pairs and groups of eight at every boundary; written over the
// input as well as beside it, and nothing past the span.
TEST_P(SpanKernel, MatchesSingleLookupsAtEveryLength)
{
    const lattice lut = scrambled_lattice(23);
    awkward_pixels pixels(24);
    const argb_float sentinel{-7.0f, -7.0f, -7.0f, -7.0f};
    // Every length from 0 to 70 crosses the group, pair, eight and chunk boundaries the kernels
    // work in.
    for (std::size_t length = 0; length <= 70; ++length) {
        SCOPED_TRACE(length);
        std::vector<argb_float> in(length);
        for (std::size_t k = 0; k < length; ++k)
            in[k] = pixels(static_cast<int>(k));
        std::vector<argb_float> beside(length + 1, sentinel);
        span(lut.data(), in.data(), beside.data(), length);
        std::vector<argb_float> over = in;
        span(lut.data(), over.data(), over.data(), length);
        for (std::size_t k = 0; k < length; ++k) {
            const argb_float single = sample_lattice_scalar(lut.data(), in[k]);
            ASSERT_TRUE(same_bits(beside[k], single)) << "pixel " << k;
            ASSERT_TRUE(same_bits(over[k], single)) << "pixel " << k << " in place";
        }
        EXPECT_TRUE(same_bits(beside[length], sentinel));
    }
}

// Each instance is named after its kernel, so a skip or failure names the kernel.
INSTANTIATE_TEST_SUITE_P(Kernels, SpanKernel, ::testing::ValuesIn(all_lattice_kernels),
                         [](const auto& info) { return std::string(lattice_kernel_name(info.param)); });

TEST(LatticeKernels, TheChosenKernelIsTheWidestThatRunsHere)
{
    const lattice_kernel chosen = chosen_lattice_kernel();
    EXPECT_TRUE(lattice_kernel_runs_here(chosen));
    for (const lattice_kernel kernel : all_lattice_kernels) {
        // Treats a greater enumerator as a wider kernel: no kernel ordered above the chosen one
        // may run here.
        if (kernel > chosen) {
            EXPECT_FALSE(lattice_kernel_runs_here(kernel)) << lattice_kernel_name(kernel);
        }
    }
    // The chosen kernel is recorded in the test report.
    RecordProperty("chosen_kernel", lattice_kernel_name(chosen));
}

TEST(LatticeLookup, FollowsTheWrittenInterpolationOrder)
{
    const lattice lut = scrambled_lattice(3);
    const argb_float in = pixel(0.3f, 0.61f, 0.97f, 0.2f);
    // Red, then green, then blue, each step (high - low) * f + low.
    const float tr = 0.3f * 16.0f, tg = 0.61f * 16.0f, tb = 0.97f * 16.0f;
    const int ir = static_cast<int>(tr), ig = static_cast<int>(tg), ib = static_cast<int>(tb);
    const float fr = tr - ir, fg = tg - ig, fb = tb - ib;
    const auto e = [&](int r, int g, int b) { return lut[lattice_index(r, g, b)].g; };
    const auto lerp = [](float lo, float hi, float f) { return (hi - lo) * f + lo; };
    const float a00 = lerp(e(ir, ig, ib), e(ir + 1, ig, ib), fr);
    const float a01 = lerp(e(ir, ig, ib + 1), e(ir + 1, ig, ib + 1), fr);
    const float a10 = lerp(e(ir, ig + 1, ib), e(ir + 1, ig + 1, ib), fr);
    const float a11 = lerp(e(ir, ig + 1, ib + 1), e(ir + 1, ig + 1, ib + 1), fr);
    // Only the green lane is compared, with exact equality, so a different order of blending or of
    // rounding would fail.
    const float expected = lerp(lerp(a00, a10, fg), lerp(a01, a11, fg), fb);
    EXPECT_EQ(sample_lattice(lut, in).g, expected);
}

TEST(AddLutDelta, IdentitySourceChangesNothingOrOnlyLimits)
{
    lattice dst = scrambled_lattice(5);
    const lattice before = dst;
    // With a third argument of 0 and an identity source the delta is zero, so every entry stays as
    // it was, lanes outside 0..1 included.
    add_lut_delta(dst, identity_lattice(), 0, 0.7f);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(dst[i], before[i]));

    // With 1, the zero delta is added and then every lane, alpha included, is limited to 0..1.
    add_lut_delta(dst, identity_lattice(), 1, 0.7f);
    for (std::size_t i = 0; i < lattice_size; ++i) {
        const auto limit = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
        ASSERT_TRUE(same_bits(dst[i], argb_float{limit(before[i].a), limit(before[i].r), limit(before[i].g),
                                                 limit(before[i].b)}));
    }
}

TEST(AddLutDelta, AddsTheScaledDifferenceIncludingAlpha)
{
    lattice dst = identity_lattice();
    lattice src = identity_lattice();
    src[lattice_index(2, 3, 4)] = {0.5f, 0.25f, 0.5f, 0.0f};
    // The delta is taken from the identity value at the same grid point and scaled by 0.5 before
    // it is added to dst.
    add_lut_delta(dst, src, 0, 0.5f);
    // Grid point (2, 3, 4) is 2/16, 3/16 and 4/16, with alpha 1.
    const argb_float id{1.0f, 0.125f, 0.1875f, 0.25f};
    const argb_float expected = id + (src[lattice_index(2, 3, 4)] - id) * 0.5f;
    EXPECT_TRUE(same_bits(dst[lattice_index(2, 3, 4)], expected));
    // Alpha also moves: 1 + (0.5 - 1) * 0.5 = 0.75.
    EXPECT_EQ(dst[lattice_index(2, 3, 4)].a, 0.75f);
}

TEST(ComposeLut, StrengthZeroOneAndHalf)
{
    const lattice lut = scrambled_lattice(8);
    lattice base = identity_lattice();
    for (auto& entry : base)
        entry = {1.0f, entry.b, entry.r, entry.g}; // a permutation keeps lanes in 0..1

    lattice unchanged = base;
    compose_lut(unchanged, lut, 0.0f);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(unchanged[i], base[i]));

    lattice full = base;
    compose_lut(full, lut, 1.0f);
    lattice half = base;
    compose_lut(half, lut, 0.5f);
    for (std::size_t i = 0; i < lattice_size; ++i) {
        // Each base entry is looked up in lut. Full strength stores the lookup, half strength
        // stores (v - base) * 0.5 + base, and the lookup keeps base's alpha.
        const argb_float v = sample_lattice(lut, base[i]);
        ASSERT_TRUE(same_bits(full[i], v));
        ASSERT_TRUE(same_bits(half[i], (v - base[i]) * 0.5f + base[i]));
        ASSERT_EQ(full[i].a, base[i].a);
    }
}

TEST(ComposeLut, IdentityLatticeLeavesEntriesInRangeUnchanged)
{
    lattice dst = scrambled_lattice(9);
    for (auto& entry : dst)
        entry = {1.0f, std::fabs(entry.r) / 1.25f, std::fabs(entry.g) / 1.25f, std::fabs(entry.b) / 1.25f};
    const lattice before = dst;
    // With the identity as lut, v equals base, so even a strength of 0.3 leaves the bits
    // unchanged.
    compose_lut(dst, identity_lattice(), 0.3f);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(dst[i], before[i]));
}

// Composing a lattice with itself looks every entry up in the lattice as it
// was before the call, not in entries the call has already rewritten.
TEST(ComposeLut, WithItselfReadsTheValuesFromBeforeTheCall)
{
    lattice base = scrambled_lattice(10);
    for (auto& entry : base)
        entry = {1.0f, std::fabs(entry.r) / 1.25f, std::fabs(entry.g) / 1.25f, std::fabs(entry.b) / 1.25f};
    lattice expected = base;
    // The reference composes from a separate copy, so its source is never touched during the call.
    compose_lut(expected, base, 0.5f);
    lattice itself = base;
    // Here source and destination are the same lattice.
    compose_lut(itself, itself, 0.5f);
    for (std::size_t i = 0; i < lattice_size; ++i)
        ASSERT_TRUE(same_bits(itself[i], expected[i])) << i;
}

class WarpLattice : public ::testing::Test {
protected:
    // The falloff table is filled once for each test in this fixture.
    WarpLattice() : falloff(falloff_entries) { fill_falloff_table(falloff.data()); }

    lattice warp(std::vector<control_point> points)
    {
        lattice lut;
        // The lattice starts as zeros; the identity results for an empty list show that
        // warp_lattice writes every entry.
        resize_lattice(lut);
        warp_lattice(lut, falloff.data(), points.data(), points.data() + points.size());
        return lut;
    }

    static argb_float grid(int r, int g, int b)
    {
        // Coordinates run 0..65535: 4095.9375 is 65535 / 16, so grid(16, …) is 65535, and alpha is
        // 65535.
        return {65535.0f, r * 4095.9375f, g * 4095.9375f, b * 4095.9375f};
    }

    std::vector<float> falloff;
};

TEST_F(WarpLattice, EmptyListOrStillPointGivesTheIdentity)
{
    const lattice identity = identity_lattice();
    const lattice empty = warp({});
    // A point whose destination equals its source moves nothing.
    const lattice still = warp({{grid(8, 8, 8), grid(8, 8, 8), 140.0f, 1.0f}});
    for (std::size_t i = 0; i < lattice_size; ++i) {
        ASSERT_TRUE(same_bits(empty[i], identity[i]));
        ASSERT_TRUE(same_bits(still[i], identity[i]));
    }
}

TEST_F(WarpLattice, SmallestPointMovesOnlyTheGridPointAtItsSource)
{
    // size 1 gives rho 2: the point reaches 4 units.
    const argb_float destination{65535.0f, 65535.0f, 0.0f, 0.0f};
    // Size 0.5 is limited to a rho of 2. The grid spacing of 4095.9375 units puts every other grid
    // point out of reach.
    const lattice lut = warp({{grid(4, 5, 6), destination, 0.5f, 1.0f}});
    const lattice identity = identity_lattice();
    for (std::size_t i = 0; i < lattice_size; ++i) {
        if (i == lattice_index(4, 5, 6))
            EXPECT_TRUE(same_bits(lut[i], argb_float{1.0f, 1.0f, 0.0f, 0.0f}));
        else
            ASSERT_TRUE(same_bits(lut[i], identity[i])) << i;
    }
}

TEST_F(WarpLattice, RecordsHoldRhoSquaredAndWeightAfterwards)
{
    struct row {
        float size;
        float rho;
    };
    // The rows fit rho = 2 * size limited to 2..512. For example, 128.5 gives rho 257, so size
    // becomes 66049 and weight becomes 65535 / 66049.
    for (const row r : {row{0.0f, 2.0f}, row{1.0f, 2.0f}, row{256.0f, 512.0f}, row{1000.0f, 512.0f},
                        row{128.5f, 257.0f}}) {
        control_point point{grid(0, 0, 0), grid(0, 0, 0), r.size, 1.0f};
        lattice lut;
        resize_lattice(lut);
        warp_lattice(lut, falloff.data(), &point, &point + 1);
        // warp_lattice rewrites the records it is given: size becomes rho squared.
        EXPECT_EQ(point.size, r.rho * r.rho) << r.size;
        EXPECT_EQ(point.weight, 65535.0f / (r.rho * r.rho)) << r.size;
    }
}

TEST_F(WarpLattice, MovesBeyondTheCubeEndAtZeroOrOne)
{
    // Two full-reach points pushing white further up and black further down.
    const lattice lut = warp({{grid(0, 0, 0), {65535.0f, -65535.0f, -65535.0f, -65535.0f}, 256.0f, 1.0f},
                              {grid(16, 16, 16), {65535.0f, 131070.0f, 131070.0f, 131070.0f}, 256.0f, 1.0f}});
    // Destinations far beyond the cube still end exactly at 0 or 1 in every colour lane, with
    // alpha 1.
    EXPECT_TRUE(same_bits(lut[0], argb_float{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(same_bits(lut[4912], argb_float{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(WarpLattice, WarpingAgainWithTheSameRecordsDiffers)
{
    // The first call rewrites this record in place. By the rule above, size 140 gives rho 280 and
    // is stored as 78400, so the second call reads 78400, limited to rho 512, with a new weight.
    std::vector<control_point> points = {{grid(8, 8, 8), grid(12, 4, 8), 140.0f, 1.0f}};
    lattice first;
    resize_lattice(first);
    warp_lattice(first, falloff.data(), points.data(), points.data() + 1);
    lattice second;
    resize_lattice(second);
    warp_lattice(second, falloff.data(), points.data(), points.data() + 1);
    // The second lattice must differ at the source point or at a neighbour two steps away.
    EXPECT_FALSE(same_bits(first[lattice_index(8, 8, 8)], second[lattice_index(8, 8, 8)]) &&
                 same_bits(first[lattice_index(6, 8, 8)], second[lattice_index(6, 8, 8)]));
}

TEST(LatticeOperations, WrongLengthIsAnOutOfRangeError)
{
    lattice wrong(10);
    const lattice good = identity_lattice();
    EXPECT_THROW(add_lut_delta(wrong, good, 1, 1.0f), std::out_of_range);
    EXPECT_THROW(compose_lut(wrong, good, 0.5f), std::out_of_range);
    // Each operation checks the length of the lattice it writes and throws instead of touching 10
    // entries as if they were 4913.
    EXPECT_THROW(fill_identity(wrong.begin(), wrong.end()), std::out_of_range);
}

} // namespace
} // namespace hv1
