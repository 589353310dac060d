#pragma once

#include <sys/resource.h>

namespace hv1::test {

// A resource's soft limit lowered to `value` while it lives; its end puts
// back the one before. A negative value changes nothing (limited is false).
class soft_limit {
public:
    soft_limit(int resource, long long value) : resource_(resource)
    {
        if (value < 0 || ::getrlimit(resource_, &saved_) != 0)
            return;
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(value);
        limited_ = ::setrlimit(resource_, &lowered) == 0;
    }
    ~soft_limit()
    {
        if (limited_)
            ::setrlimit(resource_, &saved_);
    }
    soft_limit(const soft_limit&) = delete;
    soft_limit& operator=(const soft_limit&) = delete;

    // Whether the limit could be set.
    bool limited() const { return limited_; }

private:
    int resource_;
    rlimit saved_{};
    bool limited_ = false;
};

} // namespace hv1::test
