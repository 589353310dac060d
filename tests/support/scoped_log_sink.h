#pragma once

#include <utility>

#include "shared/log.h"

namespace hv1::test {

// The log goes to sink while this lives; its end restores the system log
// however the test ends.
struct scoped_log_sink {
    explicit scoped_log_sink(log_sink sink) { set_log_sink(std::move(sink)); }
    ~scoped_log_sink() { set_log_sink({}); }
    scoped_log_sink(const scoped_log_sink&) = delete;
    scoped_log_sink& operator=(const scoped_log_sink&) = delete;
};

} // namespace hv1::test
