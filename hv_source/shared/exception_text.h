#pragma once

#include <exception>

namespace hv1 {

// What the exception being handled says of itself, for a log line: its
// what() text, `unknown` for one that is no std::exception, "no exception"
// outside a handler.
inline const char* current_exception_text(const char* unknown = "unknown exception") noexcept
{
    if (!std::current_exception())
        return "no exception";
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return unknown;
    }
}

} // namespace hv1
