#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace hv1::test {

// No file can be opened while it lives: open fails with EMFILE, as in a
// process that has used up its descriptors. Its end lifts the limit.
class descriptor_limit {
public:
    descriptor_limit()
    {
        // The lowest descriptor free now: none below it is.
        const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest_free < 0 || ::getrlimit(RLIMIT_NOFILE, &saved_) != 0) {
            if (lowest_free >= 0)
                ::close(lowest_free);
            return;
        }
        ::close(lowest_free);
        rlimit none = saved_;
        none.rlim_cur = static_cast<rlim_t>(lowest_free);
        limited_ = ::setrlimit(RLIMIT_NOFILE, &none) == 0;
    }
    ~descriptor_limit()
    {
        if (limited_)
            ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    descriptor_limit(const descriptor_limit&) = delete;
    descriptor_limit& operator=(const descriptor_limit&) = delete;

    // Whether the limit could be set.
    bool limited() const { return limited_; }

private:
    rlimit saved_{};
    bool limited_ = false;
};

} // namespace hv1::test
