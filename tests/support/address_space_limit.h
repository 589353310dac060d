#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "soft_limit.h"

namespace hv1::test {

// AddressSanitizer and ThreadSanitizer reserve terabytes of address space
// for their shadow memory: no address-space limit leaves them room to run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool address_space_limit_works = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool address_space_limit_works = false;
#else
inline constexpr bool address_space_limit_works = true;
#endif
#else
inline constexpr bool address_space_limit_works = true;
#endif

// How the child of run_with_address_space_limit ended.
struct limited_run {
    bool exited = false; // normally, by _exit
    int exit_code = 0;   // 0 when its checks passed
    int signal = 0;      // what killed it, when it did not exit
};

// The bytes of address space this process has mapped (VmSize); 0 when
// /proc cannot tell.
inline unsigned long long mapped_bytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024; // in kB
    return 0;
}

// The failures the running test has reported so far.
inline int failures_so_far()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    int failures = 0;
    if (test != nullptr)
        for (int i = 0; i < test->result()->total_part_count(); ++i)
            failures += test->result()->GetTestPartResult(i).failed() ? 1 : 0;
    return failures;
}

// While it lives, the process may map only `room` bytes beyond what it had
// mapped when it was made: an allocation past that fails as on a machine
// out of memory. Its end gives the room back. Meant for a child process:
// what runs out in the middle of its work may leave the allocator's state
// behind.
class address_space_room {
public:
    explicit address_space_room(unsigned long long room) : limit_(RLIMIT_AS, room_beyond_mapped(room)) {}

    // Whether the limit could be set.
    bool limited() const { return limit_.limited(); }

private:
    static long long room_beyond_mapped(unsigned long long room)
    {
        const unsigned long long mapped = mapped_bytes();
        return mapped != 0 ? static_cast<long long>(mapped + room) : -1;
    }

    soft_limit limit_;
};

// Takes, while it lives, what the heap has free but `spare` bytes: under an
// address-space limit an allocation larger than that fails then, even
// where earlier work left the heap room enough. Meant for a child process.
class heap_taken {
public:
    explicit heap_taken(std::size_t spare)
    {
        void* const reserve = std::malloc(spare);
        for (std::size_t size = std::size_t{1} << 20; size >= sizeof(void*); size /= 4)
            while (void* block = std::malloc(size)) {
                *static_cast<void**>(block) = blocks_;
                blocks_ = block;
            }
        std::free(reserve);
    }
    ~heap_taken()
    {
        while (blocks_ != nullptr) {
            void* const next = *static_cast<void**>(blocks_);
            std::free(blocks_);
            blocks_ = next;
        }
    }
    heap_taken(const heap_taken&) = delete;
    heap_taken& operator=(const heap_taken&) = delete;

private:
    void* blocks_ = nullptr; // each holds the one taken before
};

// Runs check() in a child process that may map only `room` bytes beyond
// what it has mapped already (address_space_room). The child's test
// failures are printed as usual and make its exit code 1.
inline limited_run run_with_address_space_limit(unsigned long long room, const std::function<void()>& check)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        const address_space_room limit(room);
        if (!limit.limited()) {
            std::fprintf(stderr, "cannot limit the address space\n");
            std::fflush(nullptr);
            ::_exit(2);
        }
        // Failures the test reported before the fork are the parent's.
        const int before = failures_so_far();
        check();
        std::fflush(nullptr);
        ::_exit(failures_so_far() > before ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return {true, WEXITSTATUS(status), 0};
    return {false, 0, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

} // namespace hv1::test
