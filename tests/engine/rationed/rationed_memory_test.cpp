// An effect whose first initialisation in a process runs out of memory,
// wherever it runs out (one of its parameters, the shared resource
// lattices, the state it keeps), is left as it was before: no host, no
// parameters, nothing shared half made. Initialised again once memory is
// back, it grades exactly as an effect that never ran out.
//
// The shared lattices are made once per process, so every case runs in a
// child process of its own, forked before this program has made an effect.
// This program replaces the allocator: its allocation number N, counted
// from when a case arms it, fails once.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/velmora.h"
#include "shared/fixtures.h"
#include "support/child_process.h"

namespace {

// Allocations still to go before the one that fails; negative: none fails.
std::atomic<long> allocations_before_failure{-1};

} // namespace

void* operator new(std::size_t size)
{
    if (allocations_before_failure.load(std::memory_order_relaxed) >= 0 &&
        allocations_before_failure.fetch_sub(1) == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace hv1 {
namespace {

constexpr std::pair<const char*, float> look[] = {
    {"Master Hue", 210.0f},        {"Master Chroma", 40.0f},   {"Sky Strength", 60.0f},
    {"Greenery Strength", 45.0f},  {"Film Contrast Strength", 50.0f},
    {"Skin Tone Strength", 70.0f}, {"Shadows Saturation", -30.0f},
};

// What one child found. Sent back as bytes: the flags, then the lattice.
struct initialisation_report {
    bool first_failed = false;       // the first initialize ran out of memory
    bool left_as_before = false;     // ... and left no host and no parameters
    int parameters = 0;              // after the initialisation that worked
    bool lattices_shared = false;    // the process's resource lattices exist
    std::vector<float> lattice;      // the look's composed lattice
};

std::vector<std::uint8_t> to_bytes(const initialisation_report& r)
{
    const std::int32_t head[] = {r.first_failed, r.left_as_before, r.parameters, r.lattices_shared};
    std::vector<std::uint8_t> bytes(sizeof head + r.lattice.size() * sizeof(float));
    std::memcpy(bytes.data(), head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, r.lattice.data(), r.lattice.size() * sizeof(float));
    return bytes;
}

initialisation_report from_bytes(const std::vector<std::uint8_t>& bytes)
{
    initialisation_report r;
    std::int32_t head[4] = {};
    if (bytes.size() < sizeof head)
        return r;
    std::memcpy(head, bytes.data(), sizeof head);
    r.first_failed = head[0] != 0;
    r.left_as_before = head[1] != 0;
    r.parameters = head[2];
    r.lattices_shared = head[3] != 0;
    r.lattice.resize((bytes.size() - sizeof head) / sizeof(float));
    std::memcpy(r.lattice.data(), bytes.data() + sizeof head, r.lattice.size() * sizeof(float));
    return r;
}

// The first effect of the child is initialised with allocation `failing`
// failing (none when negative), then again if that failed; the look is set
// and composed.
initialisation_report initialise_in_child(long failing)
{
    const auto effect = std::make_shared<velmora>();
    const auto host = std::make_shared<test::recording_host>(effect);
    initialisation_report report;
    allocations_before_failure = failing;
    try {
        effect->initialize(host);
    } catch (const std::bad_alloc&) {
        report.first_failed = true;
    }
    allocations_before_failure = -1;
    if (report.first_failed) {
        report.left_as_before = effect->get_host() == nullptr && effect->get_parameter_count() == 0;
        effect->initialize(host);
    }
    report.parameters = effect->get_parameter_count();
    report.lattices_shared = velmora::lut_init_done.load() && velmora::luts != nullptr;

    for (const auto& [name, value] : look) {
        const auto parameter = effect->get_parameter(std::string(name));
        if (!parameter)
            return report;
        param_value record = parameter->get_param_value();
        record.value.f = value;
        parameter->set_param_value(record, true);
    }
    effect->notify(test::make_event(event_render_setup));
    lut_argb_variable lut;
    if (effect->get_lut(&lut))
        for (const argb_float& point : lut.points)
            report.lattice.insert(report.lattice.end(), {point.a, point.r, point.g, point.b});
    return report;
}

// One thread throughout: ThreadSanitizer has nothing to watch here, and
// each of its two hundred children would start it anew (minutes).
#if defined(__SANITIZE_THREAD__)
constexpr bool under_thread_sanitizer = true;
#else
constexpr bool under_thread_sanitizer = false;
#endif

TEST(RationedMemory, AnInitialisationThatRunsOutLeavesNothingHalfMadeAndTheNextOneGradesAsEver)
{
    if (under_thread_sanitizer)
        GTEST_SKIP() << "one thread: nothing for ThreadSanitizer to check";
    const test::child_outcome whole = test::run_in_child([] { return to_bytes(initialise_in_child(-1)); });
    ASSERT_TRUE(whole.ended_normally) << whole.ending;
    const initialisation_report reference = from_bytes(whole.sent);
    ASSERT_EQ(reference.parameters, 33);
    ASSERT_TRUE(reference.lattices_shared);
    ASSERT_EQ(reference.lattice.size(), 4913u * 4u);

    // Every allocation of the first initialisation in turn, until one
    // initialisation needs no more than those before the failing one.
    long failures = 0;
    for (long failing = 0;; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
        const test::child_outcome run = test::run_in_child([failing] { return to_bytes(initialise_in_child(failing)); });
        ASSERT_TRUE(run.ended_normally) << run.ending;
        const initialisation_report report = from_bytes(run.sent);
        if (!report.first_failed)
            break;
        ++failures;
        EXPECT_TRUE(report.left_as_before) << "the failed initialisation left a host or parameters";
        EXPECT_EQ(report.parameters, 33);
        EXPECT_TRUE(report.lattices_shared) << "the shared lattices were not made again";
        ASSERT_EQ(report.lattice.size(), reference.lattice.size());
        EXPECT_EQ(std::memcmp(report.lattice.data(), reference.lattice.data(), reference.lattice.size() * sizeof(float)), 0)
            << "the look differs from that of an effect that never ran out";
        if (::testing::Test::HasFailure())
            break;
    }
    // The parameters and the 18 lattices alone take well over a hundred.
    EXPECT_GT(failures, 100);
    RecordProperty("failing_allocations", static_cast<int>(failures));
}

} // namespace
} // namespace hv1
