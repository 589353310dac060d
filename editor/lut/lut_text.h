#pragma once

// The text of ".cube" and ".3dl" LUT files, composed whole before it is
// written. Numbers are written the same whatever locale the process has set.

#include <string>
#include <string_view>
#include <vector>

#include "shared/argb_float.h"

namespace hv1 {

// The file name of `path` (after its last `separator`) up to its last full
// stop; the whole file name when it has no full stop.
std::string lut_file_stem(std::string_view path, std::string_view separator);

// Header line 1 of both formats, without its line feed.
std::string lut_generated_by_line(const std::string& generator, const std::string& author);

// `points` are 17^3 entries, blue fastest; only r, g and b are written. The
// stem is the title; control characters in it, and in ".cube" its double
// quotes, are written as '_' so that the title cannot break its line.
// ".cube": fixed notation with four decimals, red fastest.
std::string cube_lut_text(const std::vector<argb_float>& points, const std::string& stem,
                          const std::string& generator, const std::string& author);
// ".3dl": value x 1023 truncated toward zero, blue fastest.
std::string threedl_lut_text(const std::vector<argb_float>& points, const std::string& stem,
                             const std::string& generator, const std::string& author);

// One ".cube" number: "0.0625", "1.0200", "-0.0100".
void append_cube_number(std::string& text, float value);
// One ".3dl" number: trunc(value x 1023) in single precision, not clamped.
void append_3dl_number(std::string& text, float value);

} // namespace hv1
