#include "whole_file/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "shared/linux/unique_fd.h"
#include "shared/replace_file.h"

namespace hv1::tools {

namespace {

std::string failure(const std::string& path, int code)
{
    return "cannot write " + path + ": " + std::strerror(code);
}

// A device or a pipe: written in place, every write and the close checked;
// 0 or the errno of the first failure.
int write_in_place(const std::string& path, std::span<const std::uint8_t> bytes)
{
    unique_fd file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return errno;
    int code = 0;
    while (!bytes.empty() && code == 0) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        else if (written == 0)
            code = EIO; // no progress and no reason given
        else if (errno != EINTR)
            code = errno;
    }
    if (::close(file.release()) != 0 && code == 0)
        code = errno;
    return code;
}

} // namespace

bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    struct stat existing {};
    const bool stream = ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
                        !S_ISDIR(existing.st_mode);
    if (stream) {
        const int code = write_in_place(path, bytes);
        if (code != 0)
            error = failure(path, code);
        return code == 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!replace_file(path, text)) {
        error = failure(path, errno);
        return false;
    }
    return true;
}

} // namespace hv1::tools
