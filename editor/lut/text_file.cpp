#include "editor/lut/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace hv1 {

namespace {

bool write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int open_retrying(const std::string& path, int flags)
{
    constexpr mode_t mode = 0666; // narrowed by the process's creation mask
    int fd = -1;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens for writing; `created` tells whether this call made the file. What
// exists already (a file, a device, a link) is opened as it is.
int open_for_writing(const std::string& path, bool& created)
{
    int fd = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = open_retrying(path, O_WRONLY | O_CREAT | O_TRUNC);
    return fd;
}

struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool regular = false;
};

file_identity identity_of(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, S_ISREG(status.st_mode)};
}

// Removes a file this call created, and only while the path still names that
// very regular file.
void remove_created(const std::string& path, const file_identity& ours)
{
    struct stat named {};
    if (ours.regular && ::lstat(path.c_str(), &named) == 0 && named.st_dev == ours.device &&
        named.st_ino == ours.inode)
        ::unlink(path.c_str());
}

} // namespace

bool write_text_file(const std::string& path, std::string_view text)
{
    bool created = false;
    const int fd = open_for_writing(path, created);
    if (fd < 0)
        return false;
    const file_identity ours = identity_of(fd);
    const bool written = write_all(fd, text);
    // close can report a write the kernel could not complete.
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    if (created)
        remove_created(path, ours);
    return false;
}

} // namespace hv1
