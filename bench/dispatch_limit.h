#pragma once

// The worker pool capped to a number of threads for as long as this lives
// (0: uncapped), then back to the cap it had.

#include <cstddef>

#include "shared/dispatch.h"

namespace hv1::bench {

class dispatch_limit {
public:
    explicit dispatch_limit(std::size_t threads) : previous_(dispatch_thread_limit())
    {
        set_dispatch_thread_limit(threads);
    }
    ~dispatch_limit() { set_dispatch_thread_limit(previous_); }
    dispatch_limit(const dispatch_limit&) = delete;
    dispatch_limit& operator=(const dispatch_limit&) = delete;

private:
    std::size_t previous_;
};

} // namespace hv1::bench
