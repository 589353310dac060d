/*
 * Collects every message passed to syslog, __syslog_chk or vsyslog into one process-wide list of
 * formatted strings, which tests can read, count, filter or clear. The priority and flag arguments
 * are dropped. Each message is formatted with vsnprintf and appended under a mutex that every
 * reader also takes, so lines keep the order in which the calls took the lock.
 */
#include "testing/hosts/common/syslog_capture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace hv1::test {

namespace {

struct capture_store {
    std::mutex mutex;
    std::vector<std::string> lines;
};

capture_store& store()
{
    // A function-local static is built on first use, so a log call made during static
    // initialization still finds the store.
    static capture_store instance;
    return instance;
}

void record(const char* format, va_list args)
{
    va_list measure;
    // The measuring vsnprintf consumes its va_list, so it works on a copy and leaves args for the
    // second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A formatting error drops the message instead of recording it.
    if (length < 0)
        return;
    std::string text(static_cast<std::size_t>(length), '\0');
    // vsnprintf writes length characters plus a terminator, and the terminator lands in the
    // string's own terminating slot, hence size + 1.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    auto& s = store();
    const std::lock_guard lock(s.mutex);
    s.lines.push_back(std::move(text));
}

} // namespace

std::vector<std::string> syslog_capture::lines()
{
    auto& s = store();
    const std::lock_guard lock(s.mutex);
    return s.lines;
}

void syslog_capture::clear()
{
    auto& s = store();
    const std::lock_guard lock(s.mutex);
    s.lines.clear();
}

std::size_t syslog_capture::count(std::string_view line)
{
    auto& s = store();
    const std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const auto& l : s.lines)
        n += l == line ? 1 : 0;
    return n;
}

std::vector<std::string> syslog_capture::starting_with(std::string_view prefix)
{
    auto& s = store();
    const std::lock_guard lock(s.mutex);
    std::vector<std::string> found;
    for (const auto& l : s.lines)
        if (l.starts_with(prefix))
            found.push_back(l);
    return found;
}

} // namespace hv1::test

// The C library's entry points, replaced for every module of this process.
extern "C" {

__attribute__((visibility("default"))) void syslog(int /*priority*/, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    hv1::test::record(format, args);
    va_end(args);
}

__attribute__((visibility("default"))) void __syslog_chk(int /*priority*/, int /*flag*/, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    hv1::test::record(format, args);
    va_end(args);
}

__attribute__((visibility("default"))) void vsyslog(int /*priority*/, const char* format, va_list args)
{
    hv1::test::record(format, args);
}

} // extern "C"
