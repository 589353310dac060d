#pragma once

// Work run in a child process of its own: for what may happen only once per
// process (a pool made, shared data loaded) or may end the process.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace hv1::test {

// What the child sent back, and how it ended.
struct child_outcome {
    bool ended_normally = false;
    std::string ending; // how it ended, when not normally
    std::vector<std::uint8_t> sent;
};

namespace detail {

inline bool read_all(int fd, void* to, std::size_t bytes)
{
    auto* at = static_cast<char*>(to);
    while (bytes > 0) {
        const ssize_t got = ::read(fd, at, bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

inline bool write_all(int fd, const void* from, std::size_t bytes)
{
    const auto* at = static_cast<const char*>(from);
    while (bytes > 0) {
        const ssize_t put = ::write(fd, at, bytes);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
        bytes -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace detail

// Runs work() in a new child and returns the bytes it returned. An exception
// that leaves work ends the child with exit code 2; a signal is named.
inline child_outcome run_in_child(const std::function<std::vector<std::uint8_t>()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {false, "no pipe", {}};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Nothing may leave the child but its report and its exit.
        try {
            ::close(channel[0]);
            const std::vector<std::uint8_t> bytes = work();
            const std::uint64_t size = bytes.size();
            const bool sent =
                detail::write_all(channel[1], &size, sizeof size) && detail::write_all(channel[1], bytes.data(), size);
            std::fflush(nullptr);
            ::_exit(sent ? 0 : 1);
        } catch (...) {
            std::fflush(nullptr);
            ::_exit(2);
        }
    }
    ::close(channel[1]);
    child_outcome outcome;
    std::uint64_t size = 0;
    bool received = false;
    if (child > 0 && detail::read_all(channel[0], &size, sizeof size)) {
        outcome.sent.resize(size);
        received = detail::read_all(channel[0], outcome.sent.data(), size);
    }
    ::close(channel[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (child <= 0)
        outcome.ending = "no child";
    else if (WIFSIGNALED(status))
        outcome.ending = std::string("killed by ") + ::strsignal(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome.ending = "exit code " + std::to_string(WEXITSTATUS(status)) + " (2: an exception left the child)";
    else if (!received)
        outcome.ending = "its report was cut short";
    outcome.ended_normally = outcome.ending.empty();
    if (!received)
        outcome.sent.clear();
    return outcome;
}

} // namespace hv1::test
