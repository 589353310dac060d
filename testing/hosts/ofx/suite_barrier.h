#pragma once

// Whatever the host's work throws inside a suite's entry point is answered
// with a status, as a host written in C answers it, so that the plug-in meets
// its host's running out as the API reports it. (A host that lets the
// exception out instead is played by the throwing_host tests.)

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
