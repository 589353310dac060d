#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace hv1 {

// The system call that writes bytes to a file descriptor; a seam so that
// tests can make a write fail part-way.
using write_call = ssize_t (*)(int fd, const void* data, std::size_t size);

// Puts text into the file at path as one whole: it is written to a new
// temporary file in folder (which must be path's folder), flushed to disk and
// renamed over path. On any failure the temporary file is removed and
// whatever was at path before is left as it was. The temporary file's name
// does not contain ".json", so an interrupted save never shows up as a
// preset.
bool replace_file(const std::string& folder, const std::string& path, std::string_view text,
                  write_call write_bytes);

} // namespace hv1
