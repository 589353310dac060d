#pragma once

// The names of ae_render_bench's runs.

namespace hv1::bench {

inline constexpr const char* ae_render_8_name = "ae_render/8_bit";
inline constexpr const char* ae_render_16_name = "ae_render/16_bit";
// The OpenFX bundle's render action over the same frame; these runs exist
// only when the OpenFX test host is built.
inline constexpr const char* ofx_same_frame_8_name = "ofx_render_same_frame/8_bit";
inline constexpr const char* ofx_same_frame_16_name = "ofx_render_same_frame/16_bit";

} // namespace hv1::bench
