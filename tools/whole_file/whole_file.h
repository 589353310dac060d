#pragma once

// The files that the tools write, written whole or not at all.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hv1::tools {

// Writes bytes as the whole content of the file at path, and says so only
// once every write and the close have succeeded.
//
// A new or regular file is replaced whole, as the plug-in saves its files
// (replace_file: a temporary file renamed over it; a symbolic link keeps
// pointing where it did; on a failure the old file is untouched and nothing
// is left behind). A path that names a descriptor the process holds
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a link to one
// of them) is written through that descriptor at its offset, as a shell
// redirection writes: a file opened for appending keeps what it held, and
// nothing is replaced. Any other device or pipe at path (/dev/full, a FIFO)
// is written in place, as command-line tools do, and never removed.
//
// A file-size limit (ulimit -f) makes the write fail with "File too large"
// instead of ending the process: from the first call on, the process
// ignores the signal the kernel sends for it.
//
// On failure returns false with "cannot write <what> <path>: <the system's
// reason>" in error ("cannot write <path>: ..." when what is empty).
enum class device_output {
    written_in_place, // devices and pipes as described above
    refused,          // only a regular file (or an own descriptor) is written, as the plug-in writes its files:
                      // any other is refused at once, "not a regular file"
};
bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                      std::string_view what = {}, device_output devices = device_output::written_in_place);

// The descriptor number that path names as one of this process's own (see
// write_whole_file), whether or not it is open; empty for any other path.
std::optional<int> own_descriptor(const std::string& path);

// Where a tool reports what it wrote: standard output, or standard error
// when the file at path is itself written to standard output, so that the
// report does not become part of the file.
std::FILE* report_stream(const std::string& path);

} // namespace hv1::tools
