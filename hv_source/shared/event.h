#pragma once

#include <cstdint>
#include <memory>

#include "shared/uid.h"

namespace hv1 {

struct image;

using event_type = std::uint32_t;

inline constexpr event_type event_initialized = 0;
inline constexpr event_type event_terminated = 1;
inline constexpr event_type event_param_changed_by_host = 2;
inline constexpr event_type event_param_changed = 3;
inline constexpr event_type event_param_enabled_changed = 4;
inline constexpr event_type event_render_setup = 5;
inline constexpr event_type event_render = 6;
inline constexpr event_type event_render_setdown = 7;
inline constexpr event_type event_render_requested = 8;
inline constexpr event_type event_cancel = 9;
inline constexpr event_type event_unknown_parameter = 10;

// The notification record passed between parameters, components, host
// adapters and views. The sender owns the images and keeps them alive until
// notify returns; receivers lock the references only for the call.
struct event {
    event_type type = event_initialized;
    hv1::uid uid = invalid_id;
    std::weak_ptr<image> source_image;
    std::weak_ptr<image> result_image;
};

} // namespace hv1
