/*
 * Copies a byte buffer across the worker pool in near-equal chunks. Each chunk is copied either
 * with memcpy or, on x86, with non-temporal vector stores (AVX2 when the CPU has it, else SSE2),
 * with memcpy for the unaligned head and the leftover tail. streaming_store_kind names the
 * streaming variant that runs. memcpy_non_temporal_threshold reads glibc's tunable for the size at
 * which its own memcpy turns to non-temporal stores, or 0 when it cannot be read.
 */
#include "frame_copy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "shared/dispatch.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define HV_BENCH_X86 1
#else
#define HV_BENCH_X86 0
#endif

namespace hv1::bench {

namespace {

using chunk_copy = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t);

#if HV_BENCH_X86

// Four vectors (two cache lines of AVX2, one of SSE2) a step: unaligned
// loads, aligned non-temporal stores; n is a whole number of steps.
__attribute__((target("avx2"))) void stream_steps_avx2(const std::uint8_t* in, std::uint8_t* out, std::size_t n)
{
    // The caller passes an n that is a multiple of 128 and an out that is 32-byte aligned, as
    // _mm256_stream_si256 requires; stream_chunk ensures both.
    for (std::size_t i = 0; i < n; i += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 64));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 96));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), a);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i + 32), b);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i + 64), c);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i + 96), d);
    }
}

void stream_steps_sse2(const std::uint8_t* in, std::uint8_t* out, std::size_t n)
{
    // Same contract with 16-byte alignment and n a multiple of 64.
    for (std::size_t i = 0; i < n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 48), d);
    }
}

// The bytes before the first destination address aligned for the vector
// stores, and those after the last whole step, go through memcpy.
template <std::size_t Align, chunk_copy Steps>
void stream_chunk(const std::uint8_t* from, std::uint8_t* to, std::size_t size)
{
    // With Align 32 and `to` at address % 32 == 20, head is 12. The outer % makes an aligned `to`
    // give 0 rather than 32, and min keeps head within a short chunk.
    const std::size_t head = std::min(size, (Align - reinterpret_cast<std::uintptr_t>(to) % Align) % Align);
    std::memcpy(to, from, head);
    const std::size_t step = 4 * Align;
    // Rounds the rest down to whole steps. For example, size 1000, head 12 and step 128 leave 988,
    // so whole is 896 and 92 bytes go to the tail memcpy.
    const std::size_t whole = (size - head) / step * step;
    Steps(from + head, to + head, whole);
    std::memcpy(to + head + whole, from + head + whole, size - head - whole);
    // Non-temporal stores are weakly ordered; the fence makes them globally visible before the
    // chunk counts as done.
    _mm_sfence();
}

bool has_avx2() noexcept
{
    // The CPU query runs once; a function-local static is initialised thread-safely.
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

#endif

void plain_memcpy(const std::uint8_t* from, std::uint8_t* to, std::size_t size)
{
    std::memcpy(to, from, size);
}

chunk_copy streaming_chunk_copy() noexcept
{
#if HV_BENCH_X86
    return has_avx2() ? &stream_chunk<32, &stream_steps_avx2> : &stream_chunk<16, &stream_steps_sse2>;
#else
    return &plain_memcpy;
#endif
}

void copy_in_chunks(const std::uint8_t* from, std::uint8_t* to, std::size_t size, std::size_t chunks,
                    chunk_copy copy)
{
    // A chunk count of 0 is treated as 1.
    chunks = std::max<std::size_t>(1, chunks);
    // Rounds up so the chunks cover every byte. For example, size 10 over 4 chunks gives part 3,
    // with ranges 0-3, 3-6, 6-9 and 9-10.
    const std::size_t part = (size + chunks - 1) / chunks;
    dispatch_apply(chunks, [=](std::size_t c) {
        // Clamping handles chunks past the end. With size 10 over 6 chunks, part is 2 and chunk 5
        // begins at 10, so it copies 0 bytes.
        const std::size_t begin = std::min(size, part * c);
        const std::size_t end = std::min(size, begin + part);
        copy(from + begin, to + begin, end - begin);
    });
}

} // namespace

void streaming_copy(const std::uint8_t* from, std::uint8_t* to, std::size_t size, std::size_t chunks)
{
    copy_in_chunks(from, to, size, chunks, streaming_chunk_copy());
}

void memcpy_copy(const std::uint8_t* from, std::uint8_t* to, std::size_t size, std::size_t chunks)
{
    copy_in_chunks(from, to, size, chunks, &plain_memcpy);
}

const char* streaming_store_kind() noexcept
{
#if HV_BENCH_X86
    return has_avx2() ? "AVX2 32-byte" : "SSE2 16-byte";
#else
    return "memcpy";
#endif
}

std::size_t memcpy_non_temporal_threshold()
{
    // glibc's loader lists its tunables, this one among them as
    // "glibc.cpu.x86_non_temporal_threshold: 0x7f00000 (min: ..., max: ...)".
    const std::unique_ptr<FILE, int (*)(FILE*)> list(
        ::popen("/lib64/ld-linux-x86-64.so.2 --list-tunables 2>/dev/null", "r"), &::pclose);
    // 0 when the loader cannot be started.
    if (!list)
        return 0;
    char line[256];
    const std::string key = "glibc.cpu.x86_non_temporal_threshold:";
    while (std::fgets(line, sizeof line, list.get()) != nullptr) {
        const std::string text = line;
        // rfind at position 0 is a prefix test.
        if (text.rfind(key, 0) == 0)
            return static_cast<std::size_t>(std::strtoull(text.c_str() + key.size(), nullptr, 0));
    }
    // 0 also when no line carries the key.
    return 0;
}

} // namespace hv1::bench
