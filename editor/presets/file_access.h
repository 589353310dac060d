#pragma once

#include <cstddef>
#include <string>

namespace hv1 {

// The whole content of a regular file of at most max_size bytes; false for
// anything else in its place (missing, a folder, a FIFO, a device), for a
// read error and for a larger file, which is not read at all (nor one that
// grows past max_size while it is read). Never blocks on a FIFO: such a file
// is opened without waiting and refused.
bool read_regular_file(const std::string& path, std::string& text, std::size_t max_size);

// Whether anything has that name: a file of any kind, a folder, a link (even
// one to nothing), readable or not.
bool has_entry(const std::string& path);

} // namespace hv1
