#pragma once

// The copy baselines that a render over all threads is set against: the
// frame copied in large chunks on the framework's worker pool (persistent
// threads; the bundle renders on its own copy of the same pool), once with
// streaming stores that bypass the caches, once with the C library's memcpy.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace hv1::bench {

// The plain memcpy baseline: one chunk per hardware thread.
inline std::size_t memcpy_chunks()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

// The streaming baseline: four chunks per hardware thread (4 MB of the UHD
// float frame at 8 threads, still four times the L2 cache), claimed as the
// threads get free, so that a thread the busy machine holds up does not
// hold up the end of the copy; measurably faster here than one big chunk
// per thread.
inline std::size_t streaming_chunks()
{
    return 4 * memcpy_chunks();
}

// Copies size bytes from `from` to `to` (not overlapping) in `chunks` equal
// chunks, which the caller and the pool's workers claim as dispatch_apply
// hands them out (so as many threads as chunks at most), writing with
// non-temporal stores followed by a store fence.
void streaming_copy(const std::uint8_t* from, std::uint8_t* to, std::size_t size, std::size_t chunks);

// The same chunks copied with std::memcpy.
void memcpy_copy(const std::uint8_t* from, std::uint8_t* to, std::size_t size, std::size_t chunks);

// The stores streaming_copy uses on this processor: "AVX2 32-byte",
// "SSE2 16-byte", or "memcpy" where there are none.
const char* streaming_store_kind() noexcept;

// The size from which this machine's memcpy writes with non-temporal stores
// itself (the C library's tuning, read from the dynamic loader), or 0 when it
// cannot be found out.
std::size_t memcpy_non_temporal_threshold();

} // namespace hv1::bench
