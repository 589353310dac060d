#pragma once

// How large the editor's preview images are: the full set made once per
// session from the host's frame, and the smaller set used while a control is
// dragged, chosen from how long one full-size render took.

#include <chrono>
#include <cstdint>
#include <optional>

namespace hv1 {

struct preview_extent {
    std::uint64_t width = 0;
    std::uint64_t height = 0;

    bool operator==(const preview_extent&) const = default;
};

// The longer side of the full preview set.
inline constexpr std::uint64_t full_preview_side = 3840;

// The time one preview render may take while a control is being dragged.
inline constexpr std::chrono::milliseconds drag_render_budget{60};

// A source of width × height made to fit max_side on its longer side, the
// aspect kept (a square source takes the height's branch). Never larger than
// the source; a side that would round to 0 is 1 as long as the source has
// pixels; an empty source gives 0 × 0.
preview_extent preview_size(std::uint64_t width, std::uint64_t height, std::uint64_t max_side);

// The longer side of the drag set for a full set of full_width × full_height
// whose render took render_time, so that a drag render fits the budget: the
// full side halved until no larger than the side the budget allows, doubled
// once when that fell below it. Empty when the full set already fits (the
// drag set is then the full set itself).
std::optional<std::uint64_t> reduced_preview_side(std::uint64_t full_width, std::uint64_t full_height,
                                                  std::chrono::nanoseconds render_time);

} // namespace hv1
