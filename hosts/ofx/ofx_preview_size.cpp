#include "ofx_preview_size.h"

#include <algorithm>

namespace hv1 {

namespace {

// A float side truncated toward zero, at least 1 and at most limit (the
// source side it was derived from); NaN and negatives never reach here.
std::uint64_t derived_side(float side, std::uint64_t limit)
{
    const auto whole = static_cast<float>(limit) <= side ? limit : static_cast<std::uint64_t>(side);
    return std::max<std::uint64_t>(1, whole);
}

} // namespace

preview_extent preview_size(std::uint64_t width, std::uint64_t height, std::uint64_t max_side)
{
    if (width == 0 || height == 0 || max_side == 0)
        return {};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (width <= height) {
        const std::uint64_t new_height = std::min(height, max_side);
        return {derived_side(aspect * static_cast<float>(new_height), width), new_height};
    }
    const std::uint64_t new_width = std::min(width, max_side);
    return {new_width, derived_side(static_cast<float>(new_width) / aspect, height)};
}

std::optional<std::uint64_t> reduced_preview_side(std::uint64_t full_width, std::uint64_t full_height,
                                                  std::chrono::nanoseconds render_time)
{
    // Whole milliseconds, toward zero.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(render_time).count();
    const double r = static_cast<double>(ms) / static_cast<double>(drag_render_budget.count());
    if (r <= 1.0)
        return std::nullopt;
    const double allowed = std::max(static_cast<double>(full_width) / r, static_cast<double>(full_height) / r);
    const auto target = static_cast<std::uint64_t>(allowed);
    std::uint64_t side = std::max(full_width, full_height);
    while (side > target)
        side >>= 1;
    if (side < target)
        side <<= 1;
    // A render so slow that no side fits still shows one pixel.
    return std::max<std::uint64_t>(1, side);
}

} // namespace hv1
