#include "whole_file/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "shared/linux/unique_fd.h"
#include "shared/replace_file.h"

namespace hv1::tools {

namespace {

// As many links as the kernel follows in one path.
constexpr int max_links = 40;

std::string failure(const std::string& path, std::string_view what, std::string_view reason)
{
    std::string text = "cannot write ";
    if (!what.empty())
        text.append(what).append(" ");
    return text.append(path).append(": ").append(reason);
}

std::string failure(const std::string& path, std::string_view what, int code)
{
    return failure(path, what, std::string_view(std::strerror(code)));
}

// Every byte through fd; 0 or the errno of the first failure.
int write_all(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        else if (written == 0)
            return EIO; // no progress and no reason given
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

// A device or a pipe: written in place, every write and the close checked;
// 0 or the errno of the first failure.
int write_in_place(const std::string& path, std::span<const std::uint8_t> bytes)
{
    unique_fd file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return errno;
    int code = write_all(file.get(), bytes);
    if (::close(file.release()) != 0 && code == 0)
        code = errno;
    return code;
}

// The descriptor that is the process's own: written where it stands, and
// left open for the rest of the process. What the standard streams hold is
// written out first, so that the file's bytes follow it in order.
int write_through_descriptor(int fd, std::span<const std::uint8_t> bytes)
{
    if (std::fflush(nullptr) != 0)
        return errno;
    return write_all(fd, bytes);
}

std::string resolved_folder(const std::string& folder)
{
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The folders through which the kernel shows this process's descriptors.
bool is_descriptor_folder(const std::string& real_folder)
{
    if (real_folder.empty())
        return false;
    static const std::string own = resolved_folder("/proc/self/fd");
    static const std::string thread_prefix = resolved_folder("/proc/self") + "/task/";
    if (real_folder == own)
        return true;
    // /proc/thread-self/fd: /proc/<pid>/task/<tid>/fd.
    return real_folder.starts_with(thread_prefix) && real_folder.ends_with("/fd") &&
           real_folder.find('/', thread_prefix.size()) == real_folder.size() - 3;
}

std::optional<int> descriptor_number(std::string_view leaf)
{
    int fd = -1;
    const auto [end, status] = std::from_chars(leaf.data(), leaf.data() + leaf.size(), fd);
    if (leaf.empty() || status != std::errc{} || end != leaf.data() + leaf.size() || fd < 0)
        return std::nullopt;
    return fd;
}

void ignore_file_size_signal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace

std::optional<int> own_descriptor(const std::string& path)
{
    std::string name = path;
    for (int hop = 0; hop <= max_links && !name.empty(); ++hop) {
        const auto cut = name.rfind('/');
        const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : name.substr(0, cut);
        const std::string_view leaf = cut == std::string::npos ? std::string_view(name)
                                                                : std::string_view(name).substr(cut + 1);
        if (const auto fd = descriptor_number(leaf); fd && is_descriptor_folder(resolved_folder(folder)))
            return fd; // written to as it is: one that is not open fails as such
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return std::nullopt;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(name.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            return std::nullopt;
        const std::string next(target, static_cast<std::size_t>(length));
        name = next.front() == '/' || cut == std::string::npos ? next : name.substr(0, cut + 1) + next;
    }
    return std::nullopt;
}

std::FILE* report_stream(const std::string& path)
{
    return own_descriptor(path) == STDOUT_FILENO ? stderr : stdout;
}

bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                      std::string_view what, device_output devices)
{
    ignore_file_size_signal();
    if (const auto fd = own_descriptor(path)) {
        const int code = write_through_descriptor(*fd, bytes);
        if (code != 0)
            error = failure(path, what, code);
        return code == 0;
    }
    struct stat existing {};
    const bool stream =
        ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode);
    if (stream && devices == device_output::refused) {
        error = failure(path, what, "not a regular file");
        return false;
    }
    if (stream) {
        const int code = write_in_place(path, bytes);
        if (code != 0)
            error = failure(path, what, code);
        return code == 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!replace_file(path, text)) {
        error = failure(path, what, errno);
        return false;
    }
    return true;
}

} // namespace hv1::tools
