#include "editor/lut/lut_lattice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace hv1 {

namespace {

struct axis_step {
    std::size_t low;
    std::size_t high;
    float frac;
};

// Grid point i of 17 on an axis of `edge` points. The fraction is taken from
// the limited corner, so the top face (c = edge - 1, corner edge - 2) gets
// fraction 1 and the top plane's values rather than repeating plane edge - 2.
axis_step resample_axis(int i, std::uint64_t edge)
{
    const float c = static_cast<float>(static_cast<std::uint64_t>(i) * (edge - 1)) / 16.0f;
    const auto floor_c = static_cast<std::uint64_t>(c);
    const std::uint64_t corner = std::min(floor_c, edge - 2);
    return {static_cast<std::size_t>(corner), static_cast<std::size_t>(corner + 1),
            c - static_cast<float>(corner)};
}

// (1 - f) a + f b: exactly a at f = 0 and exactly b at f = 1.
argb_float lerp(const argb_float& a, const argb_float& b, float f)
{
    return a * (1.0f - f) + b * f;
}

} // namespace

bool is_valid_lut_record(const lut_argb_variable& lut) noexcept
{
    const std::uint64_t edge = lut.edge;
    const std::uint64_t size = lut.points.size();
    // Divisions only: edge^3 of a wrong edge could overflow.
    return edge >= 2 && size % edge == 0 && (size / edge) % edge == 0 && size / edge / edge == edge;
}

std::vector<argb_float> lut_points_17(const lut_argb_variable& lut)
{
    if (lut.edge == lut_file_edge)
        return lut.points;

    const std::size_t edge = static_cast<std::size_t>(lut.edge);
    const auto at = [&lut, edge](std::size_t r, std::size_t g, std::size_t b) -> const argb_float& {
        return lut.points[(r * edge + g) * edge + b];
    };
    std::vector<argb_float> out;
    out.reserve(lut_file_points);
    for (int ri = 0; ri < lut_file_edge; ++ri) {
        const axis_step r = resample_axis(ri, lut.edge);
        for (int gi = 0; gi < lut_file_edge; ++gi) {
            const axis_step g = resample_axis(gi, lut.edge);
            for (int bi = 0; bi < lut_file_edge; ++bi) {
                const axis_step b = resample_axis(bi, lut.edge);
                const argb_float r00 = lerp(at(r.low, g.low, b.low), at(r.high, g.low, b.low), r.frac);
                const argb_float r10 = lerp(at(r.low, g.high, b.low), at(r.high, g.high, b.low), r.frac);
                const argb_float r01 = lerp(at(r.low, g.low, b.high), at(r.high, g.low, b.high), r.frac);
                const argb_float r11 = lerp(at(r.low, g.high, b.high), at(r.high, g.high, b.high), r.frac);
                const argb_float g0 = lerp(r00, r10, g.frac);
                const argb_float g1 = lerp(r01, r11, g.frac);
                out.push_back(lerp(g0, g1, b.frac));
            }
        }
    }
    return out;
}

} // namespace hv1
