#include "hosts/ae/pixels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/lattice_sample.h"
#include "shared/icomponent.h"

namespace hv1 {

PF_Err iterate_pixel8(void* refcon, A_long x, A_long y, PF_Pixel8* in, PF_Pixel8* out) noexcept
{
    const argb_float source = to_argb_float(*in);
    argb_float result{};
    static_cast<icomponent_v1*>(refcon)->transform_pixel(x, y, &source, &result);
    *out = to_pixel8(result);
    return PF_Err_NONE;
}

PF_Err iterate_pixel16(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out) noexcept
{
    const argb_float source = to_argb_float(*in);
    argb_float result{};
    static_cast<icomponent_v1*>(refcon)->transform_pixel(x, y, &source, &result);
    *out = to_pixel16(result);
    return PF_Err_NONE;
}

namespace {

const argb_float* effect_lattice(void* refcon) noexcept
{
    return static_cast<const argb_float*>(refcon);
}

#if HV_VECTOR_KERNELS

// The conversions of pixels.h on one register, the same bits: 16-bit codes
// become floats exactly, and one multiplication by the same factor rounds
// like the scalar one. Back, maxps(v, 0) sends NaN to 0 and minps(v, limit)
// holds v at the limit, as scale_lane.

__m128 load_pixel(const PF_Pixel16& p) noexcept
{
    std::int64_t words;
    std::memcpy(&words, &p, sizeof words);
    const __m128i codes = _mm_unpacklo_epi16(_mm_cvtsi64_si128(words), _mm_setzero_si128());
    return _mm_mul_ps(_mm_cvtepi32_ps(codes), _mm_set1_ps(pixel16_to_float));
}

__m128i held_codes(__m128 v, float scale, float limit) noexcept
{
    v = _mm_mul_ps(v, _mm_set1_ps(scale));
    v = _mm_max_ps(v, _mm_setzero_ps());
    v = _mm_min_ps(v, _mm_set1_ps(limit));
    return _mm_cvttps_epi32(v);
}

void store_pixel(PF_Pixel8& p, __m128 v) noexcept
{
    // 0..255 in every lane: both packs keep the values.
    const __m128i codes = held_codes(v, float_to_pixel8, 255.0f);
    const __m128i words = _mm_packs_epi32(codes, codes);
    const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(&p, &bytes, sizeof bytes);
}

void store_pixel(PF_Pixel16& p, __m128 v) noexcept
{
    // 0..32768 does not fit the signed pack: moved down by 32768 it does,
    // and flipping the top bit of each 16-bit result moves it back.
    const __m128i codes = held_codes(v, float_to_pixel16, static_cast<float>(pixel16_max));
    const __m128i centred = _mm_sub_epi32(codes, _mm_set1_epi32(32768));
    const __m128i words = _mm_xor_si128(_mm_packs_epi32(centred, centred), _mm_set1_epi16(-32768));
    const std::int64_t packed = _mm_cvtsi128_si64(words);
    std::memcpy(&p, &packed, sizeof packed);
}

// An 8-bit channel has 256 codes, so everything the lookup works out from
// one channel is worked out here once per code, by the scalar lookup's own
// lattice_axis on the float the code reads as: the byte offset of its grid
// cell along each axis, the byte step to the upper neighbour (0 at the top)
// and the fraction in all four lanes. A pixel then goes from its bytes
// straight to its eight corners, without the float work in between.
struct axis_step {
    std::int32_t offset;
    std::int32_t step;
};

struct alignas(16) lanes4 {
    float lane[4];
};

template <int Stride>
constexpr std::array<axis_step, 256> axis_steps_of_codes()
{
    constexpr int entry = sizeof(argb_float);
    std::array<axis_step, 256> steps{};
    for (std::size_t code = 0; code < steps.size(); ++code) {
        const lattice_coordinate c = lattice_axis(pixel8_floats[code]);
        steps[code] = {c.low * Stride * entry, (c.high - c.low) * Stride * entry};
    }
    return steps;
}

constexpr std::array<axis_step, 256> red_steps = axis_steps_of_codes<289>();
constexpr std::array<axis_step, 256> green_steps = axis_steps_of_codes<17>();
constexpr std::array<axis_step, 256> blue_steps = axis_steps_of_codes<1>();

constexpr std::array<lanes4, 256> fractions_of_codes = [] {
    std::array<lanes4, 256> fractions{};
    for (std::size_t code = 0; code < fractions.size(); ++code) {
        const float f = lattice_axis(pixel8_floats[code]).frac;
        fractions[code] = {{f, f, f, f}};
    }
    return fractions;
}();

PF_Err effect_pixel(void* refcon, const PF_Pixel8& in, PF_Pixel8& out) noexcept
{
    const axis_step r = red_steps[in.red];
    const axis_step g = green_steps[in.green];
    const axis_step b = blue_steps[in.blue];
    const auto* const lattice = reinterpret_cast<const std::uint8_t*>(effect_lattice(refcon));
    const __m128 fr = _mm_load_ps(fractions_of_codes[in.red].lane);
    const __m128 fg = _mm_load_ps(fractions_of_codes[in.green].lane);
    const __m128 fb = _mm_load_ps(fractions_of_codes[in.blue].lane);
    const __m128 blended =
        lattice_blend_sse(lattice + r.offset + g.offset + b.offset, r.step, g.step, b.step, fr, fg, fb);
    // Lane a is the pixel's own.
    store_pixel(out, _mm_move_ss(blended, _mm_load_ss(&pixel8_floats[in.alpha])));
    return PF_Err_NONE;
}

PF_Err effect_pixel(void* refcon, const PF_Pixel16& in, PF_Pixel16& out) noexcept
{
    store_pixel(out, sample_lattice_sse(effect_lattice(refcon), load_pixel(in)));
    return PF_Err_NONE;
}

#else

template <typename Pixel>
PF_Err effect_pixel(void* refcon, const Pixel& in, Pixel& out) noexcept
{
    const argb_float source = to_argb_float(in);
    argb_float result;
    sample_lattice_into(effect_lattice(refcon), &source, &result);
    if constexpr (sizeof(Pixel) == sizeof(PF_Pixel8))
        out = to_pixel8(result);
    else
        out = to_pixel16(result);
    return PF_Err_NONE;
}

#endif

} // namespace

PF_Err iterate_lattice_pixel8(void* refcon, A_long, A_long, PF_Pixel8* in, PF_Pixel8* out) noexcept
{
    return effect_pixel(refcon, *in, *out);
}

PF_Err iterate_lattice_pixel16(void* refcon, A_long, A_long, PF_Pixel16* in, PF_Pixel16* out) noexcept
{
    return effect_pixel(refcon, *in, *out);
}

} // namespace hv1
