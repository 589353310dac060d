// A process that cannot start every thread of its worker pool (threads
// rationed on a render node, an address space too small for another stack)
// renders a look exactly as one with the whole pool: the pool keeps the
// workers that started, the callers run the rest, nothing ends the process,
// and a failed start is not tried again at the next loop.
//
// The pool is made once per process, at its first loop, so every case runs
// in a child process of its own, forked before this program has run a loop.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/velmora.h"
#include "shared/dispatch.h"
#include "shared/fixtures.h"
#include "shared/image.h"
#include "shared/linux/worker_starter.h"
#include "shared/transform_image.h"
#include "support/child_process.h"

namespace hv1 {
namespace {

// How many workers the child's starter lets start; unset: every one.
std::optional<unsigned> threads_allowed;
std::atomic<unsigned> start_attempts{0};
std::atomic<unsigned> threads_started{0};

// Starts threads until the ration is used up, then fails as
// pthread_create does where no more threads may start.
std::thread rationed_start(std::function<void()> body)
{
    start_attempts.fetch_add(1);
    if (threads_allowed && threads_started.load() >= *threads_allowed)
        throw std::system_error(EAGAIN, std::generic_category(), "thread rationed");
    threads_started.fetch_add(1);
    return std::thread(std::move(body));
}

constexpr std::pair<const char*, float> look[] = {
    {"Master Hue", 210.0f},         {"Master Chroma", 40.0f},     {"Mids Chroma", 30.0f},
    {"Sky Strength", 60.0f},        {"Sky Angle", 45.0f},         {"Film Contrast Strength", 50.0f},
    {"Skin Tone Strength", 70.0f},  {"Global Luminance", -8.0f},  {"Highlights Saturation", 25.0f},
};

// Every colour of a coarse cube, row after row: enough rows for the loop to
// be shared out.
constexpr std::uint64_t picture_width = 125;
constexpr std::uint64_t picture_height = 96;

std::vector<float> source_pixels()
{
    std::vector<float> pixels;
    for (std::uint64_t y = 0; y < picture_height; ++y)
        for (std::uint64_t x = 0; x < picture_width; ++x) {
            const std::uint64_t n = (x + y * 7) % 125;
            pixels.insert(pixels.end(), {1.0f, static_cast<float>(n / 25) / 4.0f,
                                         static_cast<float>(n / 5 % 5) / 4.0f, static_cast<float>(n % 5) / 4.0f});
        }
    return pixels;
}

void point_at(image& picture, std::vector<float>& pixels)
{
    picture.data = reinterpret_cast<std::uint8_t*>(pixels.data());
    picture.width = picture_width;
    picture.height = picture_height;
    picture.row_bytes = picture_width * sizeof(argb_float);
    picture.format = image_format_argb_float;
}

// The look composed (a loop over the lattice) and the picture rendered
// through it (a loop over the rows).
std::vector<float> render_look()
{
    const auto effect = std::make_shared<velmora>();
    effect->initialize(std::make_shared<test::recording_host>(effect));
    for (const auto& [name, value] : look) {
        const auto parameter = effect->get_parameter(std::string(name));
        param_value record = parameter->get_param_value();
        record.value.f = value;
        parameter->set_param_value(record, true);
    }
    effect->notify(test::make_event(event_render_setup));

    std::vector<float> in = source_pixels();
    std::vector<float> out(in.size(), -1.0f);
    image input;
    image output;
    point_at(input, in);
    point_at(output, out);
    if (!transform_image(*effect, input, output))
        out.clear();
    return out;
}

// What a child reports: the picture, and the starts tried by the end of the
// first render and of a second one.
struct child_report {
    bool ended_normally = false;
    std::string ending; // how it ended, when not normally
    std::vector<float> picture;
    unsigned attempts_after_first = 0;
    unsigned attempts_after_second = 0;
    unsigned started = 0;
};

// Renders in a new child whose pool may start `allowed` workers (every one
// when unset).
child_report render_in_child(std::optional<unsigned> allowed)
{
    const test::child_outcome outcome = test::run_in_child([allowed] {
        threads_allowed = allowed;
        detail::set_worker_starter(rationed_start);
        const std::vector<float> first = render_look();
        const unsigned after_first = start_attempts.load();
        const std::vector<float> second = render_look();
        const unsigned counts[] = {after_first, start_attempts.load(), threads_started.load()};
        const std::size_t floats = first == second ? first.size() : 0;
        std::vector<std::uint8_t> bytes(sizeof counts + floats * sizeof(float));
        std::memcpy(bytes.data(), counts, sizeof counts);
        std::memcpy(bytes.data() + sizeof counts, first.data(), floats * sizeof(float));
        return bytes;
    });
    child_report report;
    report.ended_normally = outcome.ended_normally;
    report.ending = outcome.ending;
    unsigned counts[3] = {};
    if (outcome.sent.size() >= sizeof counts) {
        std::memcpy(counts, outcome.sent.data(), sizeof counts);
        report.picture.resize((outcome.sent.size() - sizeof counts) / sizeof(float));
        std::memcpy(report.picture.data(), outcome.sent.data() + sizeof counts, report.picture.size() * sizeof(float));
    }
    report.attempts_after_first = counts[0];
    report.attempts_after_second = counts[1];
    report.started = counts[2];
    return report;
}

TEST(RationedPool, ALookRendersAsWithTheWholePoolWhateverThreadsStart)
{
    const child_report whole = render_in_child(std::nullopt);
    ASSERT_TRUE(whole.ended_normally) << whole.ending;
    ASSERT_EQ(whole.picture.size(), picture_width * picture_height * 4) << "the two renders differ, or none was made";
    const unsigned wanted = whole.started;
    ASSERT_GE(wanted, 1U);

    // None at all, one, and all but the last that the pool wants.
    for (const unsigned allowed : {0U, 1U, wanted - 1}) {
        SCOPED_TRACE("workers that may start: " + std::to_string(allowed) + " of " + std::to_string(wanted));
        const child_report rationed = render_in_child(allowed);
        ASSERT_TRUE(rationed.ended_normally) << rationed.ending;
        EXPECT_EQ(rationed.started, allowed);
        EXPECT_EQ(rationed.attempts_after_first, allowed + 1) << "the start that failed is the last one tried";
        EXPECT_EQ(rationed.attempts_after_second, rationed.attempts_after_first) << "a later loop tried again";
        ASSERT_EQ(rationed.picture.size(), whole.picture.size()) << "the two renders differ, or none was made";
        EXPECT_EQ(std::memcmp(rationed.picture.data(), whole.picture.data(), whole.picture.size() * sizeof(float)), 0)
            << "the picture differs from the whole pool's";
    }
}

} // namespace
} // namespace hv1
