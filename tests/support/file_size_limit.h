#pragma once

#include <sys/resource.h>

#include <csignal>

namespace hv1::test {

// Files may grow to `limit` bytes while it lives; beyond, writes fail with
// EFBIG (after a short write up to the limit) instead of the process getting
// SIGXFSZ: a disk that fills up part-way, for any user.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~file_size_limit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

} // namespace hv1::test
