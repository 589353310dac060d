#pragma once

// The suites' entry points are called from the plug-in's frames, which an
// exception must never unwind (a bundle that carries its own unwinder aborts
// the process instead): whatever the host's work throws inside an entry
// point is answered with a status, as a host written in C answers it.

#include <new>

#include "hosts/ofx/ofx_api/ofx_api.h"

namespace hv1::test::ofx {

template <auto Entry>
struct suite_barrier;

template <typename... Args, OfxStatus (*Entry)(Args...)>
struct suite_barrier<Entry> {
    static OfxStatus call(Args... args) noexcept
    {
        try {
            return Entry(args...);
        } catch (const std::bad_alloc&) {
            return kOfxStatErrMemory;
        } catch (...) {
            return kOfxStatErrUnknown;
        }
    }
};

// The entry point Entry behind the barrier, for a suite's table.
template <auto Entry>
inline constexpr auto guarded = &suite_barrier<Entry>::call;

} // namespace hv1::test::ofx
