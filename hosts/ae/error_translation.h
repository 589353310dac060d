#pragma once

// Nothing may unwind into the host: the shell's own failures are thrown as
// the host's integer error codes and returned as they are; anything else is
// logged and becomes one.

#include <exception>
#include <new>

#include "ae_api/ae_effect.h"
#include "shared/exception_record.h"
#include "shared/log.h"

namespace hv1 {

// Logging must not turn a reported failure into an escaping one.
inline void log_command_failure(PF_Cmd cmd, const char* what) noexcept
{
    log_noexcept("EntryPointFunc: command {0} failed: {1}", cmd, what);
}

// Runs handler() and returns its result, or the error it threw: an int as
// it is, std::bad_alloc as PF_Err_OUT_OF_MEMORY, anything else as
// PF_Err_INTERNAL_STRUCT_DAMAGED.
template <typename Handler>
PF_Err run_translating_errors(PF_Cmd cmd, Handler&& handler) noexcept
{
    // A host thread's first throw here (out of memory) must find its
    // exception record made.
    make_exception_record();
    try {
        return handler();
    } catch (int error) {
        return error;
    } catch (const std::bad_alloc&) {
        log_command_failure(cmd, "out of memory");
        return PF_Err_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        log_command_failure(cmd, e.what());
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    } catch (...) {
        log_command_failure(cmd, "unknown exception");
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
}

} // namespace hv1
