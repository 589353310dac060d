#pragma once

// PNG files for the tools: frames of any pixel format written as 8-bit RGBA,
// and PNG files read back as float ARGB frames.

#include <memory>
#include <string>

#include "shared/image.h"

namespace hv1::chart {

// One channel value as an 8-bit code: limited to 0..1, then rounded to the
// nearest of 0..255; NaN gives 0.
std::uint8_t to_8bit(float value) noexcept;

// Writes `picture` (any of the formats 0..6, flipped or not) as an 8-bit
// RGBA PNG, rounding each channel with to_8bit. On failure returns false and
// says why in `error`.
bool write_png(const image& picture, const std::string& path, std::string& error);

// Reads a PNG into a new float ARGB frame (format 3), each channel code / 255.
// On failure returns null and says why in `error`.
std::shared_ptr<image> read_png(const std::string& path, std::string& error);

} // namespace hv1::chart
