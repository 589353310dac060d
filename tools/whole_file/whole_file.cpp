#include "whole_file/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shared/linux/unique_fd.h"

namespace hv1::tools {

namespace {

std::string failure(const std::string& path, int code)
{
    return "cannot write " + path + ": " + std::strerror(code);
}

// 0, or the errno of the write that failed.
int write_all(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO; // no progress and no reason: never loop on it
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes, optionally flushes to disk, and closes; 0 or the errno of the first
// failure (the close is made and checked in any case).
int write_and_close(unique_fd& file, std::span<const std::uint8_t> bytes, bool flush)
{
    int code = write_all(file.get(), bytes);
    if (code == 0 && flush && ::fsync(file.get()) != 0)
        code = errno;
    if (::close(file.release()) != 0 && code == 0)
        code = errno;
    return code;
}

// A new empty file beside target, under a hidden name that no other file
// has: the process id and a counter, retried past a leftover of an earlier
// process. 0666 under the umask, as any new file.
int create_temporary(const std::filesystem::path& target, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + ".tmp";
        temporary = (target.parent_path() / name).string();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool write_in_place(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    unique_fd file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    const int code = file ? write_and_close(file, bytes, false) : errno;
    if (code != 0)
        error = failure(path, code);
    return code == 0;
}

} // namespace

bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        error = failure(path, errno);
        return false;
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        error = failure(path, EISDIR);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode))
        return write_in_place(path, bytes, error);

    // Through a link, the file it points to is the one replaced.
    std::filesystem::path target = path;
    if (exists) {
        std::error_code unresolved;
        const std::filesystem::path resolved = std::filesystem::canonical(path, unresolved);
        if (!unresolved)
            target = resolved;
    }
    std::string temporary;
    unique_fd file(create_temporary(target, temporary));
    if (!file) {
        error = failure(path, errno);
        return false;
    }
    int code = exists && ::fchmod(file.get(), existing.st_mode & 07777) != 0 ? errno : 0;
    const int written = write_and_close(file, bytes, true);
    if (code == 0)
        code = written;
    if (code == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        error = failure(path, code);
        return false;
    }
    return true;
}

} // namespace hv1::tools
