#pragma once

// The files that the tools write, written whole or not at all.

#include <cstdint>
#include <span>
#include <string>

namespace hv1::tools {

// Writes bytes as the whole content of the file at path, and says so only
// once every write and the close have succeeded.
//
// A new file, or a regular file that is replaced, is written under a
// temporary name in its folder, flushed to disk and then renamed to its
// name: on any failure the temporary file is removed and whatever was at
// path is left as it was. A symbolic link to a file stays a link: the file
// it points to is replaced, keeping its permissions. Anything else that
// exists at path (a device such as /dev/stdout or /dev/full, a pipe) is
// written in place and never removed.
//
// On failure returns false with "cannot write <path>: <the system's reason>"
// in error.
bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

} // namespace hv1::tools
