#pragma once

#include <string>

namespace hv1 {

// The whole content of a regular file; false for anything else in its place
// (missing, a folder, a FIFO, a device) and for a read error. Never blocks on
// a FIFO: such a file is opened without waiting and refused.
bool read_regular_file(const std::string& path, std::string& text);

// Whether something at path can be opened for reading, without blocking.
bool can_open_for_reading(const std::string& path);

} // namespace hv1
