#pragma once

// The files that the tools write, written whole or not at all.

#include <cstdint>
#include <span>
#include <string>

namespace hv1::tools {

// Writes bytes as the whole content of the file at path, and says so only
// once every write and the close have succeeded.
//
// A new or regular file is replaced whole, as the plug-in saves its files
// (replace_file: a temporary file renamed over it; a symbolic link keeps
// pointing where it did; on a failure the old file is untouched and nothing
// is left behind). A device or a pipe at path (/dev/stdout, /dev/full, a
// FIFO) is written in place, as command-line tools do, and never removed.
//
// On failure returns false with "cannot write <path>: <the system's reason>"
// in error.
bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

} // namespace hv1::tools
