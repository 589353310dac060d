#pragma once

// The LUT file writers: a lattice record written as a 17^3 ".cube" file
// (floating-point values, red fastest) or ".3dl" file (10-bit integers, blue
// fastest). Records of another edge length are resampled to 17.

#include <string>

#include "engine/lut_exporter.h"

namespace hv1 {

// Each writer puts the whole file at `path` with replace_file: a new regular
// file, or an existing one replaced whole (through a symbolic link, which
// stays). False when the record is not usable (edge below 2, or not edge^3
// points), when `path` names anything but a regular file the user may
// write (a FIFO or device is left alone, never waited on), or when writing
// fails; the old file is then untouched and nothing new is left behind. The
// title is the file name of `path` up to its last full stop. `generator` and
// `author`, when not empty, are added to the header lines.
bool write_cube_lut(const lut_argb_variable& lut, const std::string& path, const std::string& generator,
                    const std::string& author);
bool write_3dl_lut(const lut_argb_variable& lut, const std::string& path, const std::string& generator,
                   const std::string& author);

// The whole text that the writers above put at `path`, for a caller that
// writes it itself; empty when the record is not usable.
std::string cube_lut_file_text(const lut_argb_variable& lut, const std::string& path, const std::string& generator,
                               const std::string& author);
std::string threedl_lut_file_text(const lut_argb_variable& lut, const std::string& path,
                                  const std::string& generator, const std::string& author);

} // namespace hv1
