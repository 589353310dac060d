#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace hv1 {

// Writes one finished line to the system log (or to the installed sink).
void log_line(std::string_view line);

// Formats with positional placeholders ("{0}") and logs the result.
template <typename... Args>
void log(fmt::format_string<Args...> format, Args&&... args)
{
    log_line(fmt::format(format, std::forward<Args>(args)...));
}

// log() for the places that must not throw, such as the handlers that keep
// exceptions from reaching a host: a failure in formatting or writing the
// line (no memory, a sink that throws) is swallowed, and the line is lost.
template <typename... Args>
void log_noexcept(fmt::format_string<Args...> format, Args&&... args) noexcept
{
    try {
        log(format, std::forward<Args>(args)...);
    } catch (...) {
    }
}

// Replaces the system log by a sink (tests capture lines this way); an empty
// function restores the system log.
using log_sink = std::function<void(std::string_view)>;
void set_log_sink(log_sink sink);

} // namespace hv1
