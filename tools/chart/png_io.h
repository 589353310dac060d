#pragma once

// PNG files for the tools: frames of any pixel format written as 8-bit RGBA,
// and PNG files read back as float ARGB frames; or a PNG's samples as they
// are stored, 8 or 16 bits per channel. Where the memory runs out, ours or
// libpng's, they throw std::bad_alloc; every other failure is a false (or
// null) result with the reason.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// RGBA samples, rows top to bottom, packed: width × 4 samples of bit_depth
// bits (8 or 16; 16-bit samples in the machine's byte order, full scale 65535).
struct png_samples {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 8;
    std::vector<std::uint8_t> bytes;
};

// Reads a PNG keeping its precision: 16-bit files give 16-bit samples, all
// others 8-bit ones. Grey becomes RGB, palettes are expanded, a missing alpha
// is opaque; sample values are not converted otherwise (no gamma handling).
// On failure returns false and says why in `error`.
bool read_png_samples(const std::string& path, png_samples& picture, std::string& error);

// Writes samples as an RGBA PNG of their bit depth.
bool write_png_samples(const png_samples& picture, const std::string& path, std::string& error);

// The PNG file write_png_samples writes, in memory; path only names the
// file in the error.
bool encode_png_samples(const png_samples& picture, const std::string& path, std::vector<std::uint8_t>& encoded,
                        std::string& error);

} // namespace hv1::chart
