/*
 * Reads a whole file through a descriptor that closes itself. The opened file's type and size are
 * checked with fstat, so the check and the read concern the same file. has_entry uses lstat, so a
 * link counts by itself even when its target is missing.
 */
#include "editor/presets/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace hv1 {

namespace {

class open_file {
public:
    // A failed open leaves fd_ negative, and the destructor then closes nothing.
    explicit open_file(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~open_file()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

bool read_regular_file(const std::string& path, std::string& text, std::size_t max_size)
{
    const open_file file(path);
    if (file.fd() < 0)
        return false;
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::uintmax_t>(info.st_size) > max_size)
        return false;
    // One byte beyond the limit tells a file that grew too far.
    const std::size_t room = max_size == SIZE_MAX ? max_size : max_size + 1;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (true) {
        // The buffer grows in 4096-byte steps up to room and never beyond it. With max_size 10, a
        // 10-byte file fills 10, grows to 11, reads end of file and succeeds. A file that has
        // grown to 11 fills room, stops, and fails the size check below.
        if (filled == text.size()) {
            if (filled == room)
                break;
            text.resize(std::min(room, text.size() + 4096)); // the file may have grown
        }
        const ssize_t got = ::read(file.fd(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > max_size)
        return false;
    text.resize(filled);
    return true;
}

bool has_entry(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace hv1
