#include "editor/presets/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace hv1 {

namespace {

// A name no other save uses: the process id and a counter, retried when a
// leftover of an earlier process holds it.
int create_temporary(const std::string& folder, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "/.preset-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // 0666 under the umask, as for any new file the user saves.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

bool replace_file(const std::string& folder, const std::string& path, std::string_view text,
                  write_call write_bytes)
{
    std::string temporary;
    const int fd = create_temporary(folder, temporary);
    if (fd < 0)
        return false;
    // Flushed before the rename, so that after a crash the name shows either
    // the old preset or the whole new one.
    bool done = write_all(fd, text, write_bytes) && ::fsync(fd) == 0;
    done = ::close(fd) == 0 && done;
    done = done && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!done)
        std::remove(temporary.c_str());
    return done;
}

} // namespace hv1
