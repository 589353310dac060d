#include <syslog.h>

#include <memory>
#include <mutex>
#include <string>

#include "shared/log.h"

namespace hv1 {

namespace {

struct sink_slot {
    std::mutex mutex;
    std::shared_ptr<const log_sink> sink;
};

sink_slot& slot()
{
    static sink_slot instance;
    return instance;
}

} // namespace

void set_log_sink(log_sink sink)
{
    auto replacement = sink ? std::make_shared<const log_sink>(std::move(sink)) : nullptr;
    auto& current = slot();
    const std::lock_guard lock(current.mutex);
    current.sink.swap(replacement);
}

void log_line(std::string_view line)
{
    std::shared_ptr<const log_sink> sink;
    {
        auto& current = slot();
        const std::lock_guard lock(current.mutex);
        sink = current.sink;
    }
    // Called outside the lock, so that a sink may log or swap sinks itself.
    if (sink) {
        (*sink)(line);
        return;
    }
    const std::string text(line); // syslog needs the terminating NUL
    ::syslog(LOG_NOTICE, "%s", text.c_str());
}

} // namespace hv1
