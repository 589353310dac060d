#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace hv1::test {

enum class tmpfs_run { passed, failed, not_permitted };

// Runs check() in a child process that sees a tmpfs of `bytes` mounted on
// `folder` (a full disk is then a few writes away), in a mount namespace of
// its own, so the mount ends with the child whatever happens. The child's
// test failures are printed as usual and make the run `failed`. Mounting
// needs root (as CI runs) or a user namespace; without either the run is
// `not_permitted` and the test should skip.
inline tmpfs_run run_on_small_tmpfs(const std::string& folder, std::size_t bytes, const std::function<void()>& check)
{
    constexpr int cannot_mount = 77;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return tmpfs_run::failed;
    if (child == 0) {
        const std::string options = "size=" + std::to_string(bytes);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            std::fprintf(stderr, "cannot mount a tmpfs on %s: %s\n", folder.c_str(), std::strerror(errno));
            std::fflush(nullptr);
            ::_exit(cannot_mount);
        }
        check();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannot_mount)
        return tmpfs_run::not_permitted;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? tmpfs_run::passed : tmpfs_run::failed;
}

// Fills the file system that holds `folder` up to all but about `room`
// bytes, with one file named `name` in it.
inline bool fill_up(const std::string& folder, const std::string& name, std::size_t room)
{
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    long written = 0;
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size())
        written += static_cast<long>(block.size());
    std::fclose(file);
    return ::truncate(path.c_str(), written > static_cast<long>(room) ? written - static_cast<long>(room) : 0) == 0;
}

} // namespace hv1::test
