#pragma once

// A 17^3 lattice as a ".cube" text file for other colour engines: the
// entries in the file's order (red fastest), each value with nine significant
// digits so that the reader gets back the very same floats.

#include <filesystem>
#include <vector>

#include "shared/argb_float.h"

namespace hv1::bench {

// `lattice` holds 4913 entries, blue fastest (our order). False when it does
// not, or when the file cannot be written.
bool write_cube_file(const std::vector<argb_float>& lattice, const std::filesystem::path& path);

} // namespace hv1::bench
