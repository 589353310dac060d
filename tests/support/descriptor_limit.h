#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "soft_limit.h"

namespace hv1::test {

// No file can be opened while it lives: open fails with EMFILE, as in a
// process that has used up its descriptors. Its end lifts the limit.
class descriptor_limit {
public:
    descriptor_limit() : limit_(RLIMIT_NOFILE, lowest_free()) {}

    // Whether the limit could be set.
    bool limited() const { return limit_.limited(); }

private:
    // The lowest descriptor free now (none below it is); -1 when none is.
    static long long lowest_free()
    {
        const int free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (free >= 0)
            ::close(free);
        return free;
    }

    soft_limit limit_;
};

} // namespace hv1::test
