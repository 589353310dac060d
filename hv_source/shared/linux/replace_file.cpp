#include "shared/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "shared/linux/replace_file_posix.h"
#include "shared/linux/unique_fd.h"

namespace hv1 {

namespace {

// As many links as the kernel follows in one path.
constexpr int max_links = 40;

// The folder part of a path, ready to take a file name.
std::string folder_prefix(const std::string& path)
{
    const auto cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool read_link(const std::string& path, std::string& target)
{
    std::string buffer(256, '\0');
    while (true) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            target = std::move(buffer);
            return !target.empty();
        }
        buffer.resize(buffer.size() * 2); // the target may have been cut short
    }
}

// Follows symbolic links from path to the name that receives the text.
// `existing` tells whether something is there; false for a loop or an
// unreadable link.
bool final_name(std::string& path, bool& existing, struct stat& status)
{
    for (int hop = 0; hop <= max_links; ++hop) {
        if (::lstat(path.c_str(), &status) != 0) {
            existing = false;
            return errno == ENOENT; // a new file, or a link to one
        }
        existing = true;
        if (!S_ISLNK(status.st_mode))
            return true;
        std::string target;
        if (!read_link(path, target))
            return false;
        path = target.front() == '/' ? target : folder_prefix(path) + target;
    }
    errno = ELOOP;
    return false;
}

// Whether the user may write the regular file at path: the test the kernel
// makes when it is opened for writing (nothing is written or truncated).
// status receives the file's own status.
bool may_write(const std::string& path, struct stat& status)
{
    const unique_fd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    return fd && ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode);
}

// The folder that holds the file at path, opened to make, rename and remove
// the temporary file relative to it: the folder's own path plus a temporary
// name may be longer than the system takes, although the path is not.
unique_fd open_folder(const std::string& path)
{
    const auto cut = path.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    return unique_fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::string leaf_of(const std::string& path)
{
    const auto cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A name no other save uses: the process id and a counter, retried when a
// leftover of an earlier process holds it.
int create_temporary(int folder, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = ".velmora-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // 0666 under the umask, as for any new file the user saves.
        const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool write_all(int fd, std::string_view text, write_call write_bytes)
{
    while (!text.empty()) {
        const ssize_t written = write_bytes(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO; // no progress and no reason given
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The old file's permissions, and its owner where the process may give it:
// only root or the owner itself may, otherwise the file belongs to the user
// who saved it.
bool keep_attributes(int fd, const struct stat& old)
{
    [[maybe_unused]] const bool same_owner = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    return ::fchmod(fd, old.st_mode & 0777) == 0;
}

} // namespace

bool replace_file(const std::string& path, std::string_view text, write_call write_bytes)
{
    std::string name = path;
    bool existing = false;
    struct stat old {};
    if (name.empty() || !final_name(name, existing, old))
        return false;
    if (existing && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (existing && !may_write(name, old))
        return false;

    const unique_fd folder = open_folder(name);
    if (!folder)
        return false;
    std::string temporary;
    unique_fd fd(create_temporary(folder.get(), temporary));
    if (!fd)
        return false;
    // Flushed before the rename, so that after a crash the name shows either
    // the old file or the whole new one.
    bool done = (!existing || keep_attributes(fd.get(), old)) && write_all(fd.get(), text, write_bytes) &&
                ::fsync(fd.get()) == 0;
    int reason = done ? 0 : errno;
    // close can report a write the kernel could not complete.
    if (::close(fd.release()) != 0 && done) {
        reason = errno;
        done = false;
    }
    if (done && ::renameat(folder.get(), temporary.c_str(), folder.get(), leaf_of(name).c_str()) != 0) {
        reason = errno;
        done = false;
    }
    if (!done) {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        errno = reason;
    }
    return done;
}

bool replace_file(const std::string& path, std::string_view text)
{
    return replace_file(path, text, ::write);
}

} // namespace hv1
