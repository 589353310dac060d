#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hv1::test {

// The lines a loaded plug-in writes to the system log. The test executable
// defines syslog itself (and exports it, see CMakeLists), so a module opened
// with dlopen binds its log calls here instead of the C library's: tests see
// exactly what a host's system log would receive. Thread-safe.
class syslog_capture {
public:
    static std::vector<std::string> lines();
    static void clear();
    static std::size_t count(std::string_view line);
    static bool contains(std::string_view line) { return count(line) > 0; }
    // Lines that start with prefix.
    static std::vector<std::string> starting_with(std::string_view prefix);
};

} // namespace hv1::test
