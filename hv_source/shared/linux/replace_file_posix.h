#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace hv1 {

// The system call that writes bytes to a file descriptor; a seam so that
// tests can make writes short or failing.
using write_call = ssize_t (*)(int fd, const void* data, std::size_t size);

// replace_file with the writes made through write_bytes.
bool replace_file(const std::string& path, std::string_view text, write_call write_bytes);

} // namespace hv1
