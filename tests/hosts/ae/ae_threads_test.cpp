// Threaded rendering: several host threads run frame set-up, render and
// frame set-down of one instance (and of a pasted copy sharing it) while the
// user changes parameters and the project is saved, in both hosts. Meant to
// be clean under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ae_test_support.h"

namespace hv1::test {
namespace {

class ae_threads : public ::testing::TestWithParam<host_kind> {};

TEST_P(ae_threads, renders_on_several_threads_while_parameters_change_and_the_project_is_saved)
{
    ae_host host(GetParam());
    host.set_iterate_threads(3);
    ae_effect& effect = host.apply_effect();
    ae_effect& copy = host.paste(effect);

    std::atomic<bool> failed{false};
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::vector<std::jthread> renderers;
    for (int t = 0; t < 4; ++t) {
        renderers.emplace_back([&, t] {
            const bool deep = t % 2 == 1;
            ae_frame input = random_frame(24, 12, deep, 100 + static_cast<unsigned>(t));
            ae_frame output(24, 12, deep);
            while (!stop) {
                if (!host.render(t < 2 ? effect : copy, input, output).ok())
                    failed = true;
                ++frames;
            }
        });
    }
    // The changes and the saves come while frames are being rendered. A user
    // change reads the state too in Premiere Pro (its hash parameter), a
    // flatten in both hosts.
    while (frames < 4)
        std::this_thread::yield();
    for (int change = 0; change < 24; ++change) {
        ae_effect& target = change % 2 == 0 ? effect : copy;
        const double value = 10.0 + change * 3.0;
        if (host.set_param(target, change % 3 == 0 ? "Sky Strength" : "Master Chroma", value).err != PF_Err_NONE)
            failed = true;
        if (host.flatten(target).err != PF_Err_NONE)
            failed = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    renderers.clear();
    EXPECT_FALSE(failed);
    EXPECT_GE(frames, 4);

    // Afterwards a frame is exactly what the final values give, and the
    // saved state holds them.
    ae_frame input = random_frame(24, 12, false, 200);
    ae_frame output(24, 12, false);
    ASSERT_TRUE(host.render(effect, input, output).ok());
    reference_effect reference(host);
    reference.take_host_values(effect.params());
    EXPECT_TRUE(reference.render(input.pixel8(5, 7)) == output.pixel8(5, 7));
    ASSERT_EQ(host.flatten(effect).err, PF_Err_NONE);
    const std::vector<std::uint8_t> saved = *host.handle_bytes(effect.sequence_data());
    const int master_chroma = host.param_index("Master Chroma");
    ASSERT_GT(master_chroma, 0);
    EXPECT_EQ(state_value(sequence_state(saved), "Master Chroma"),
              static_cast<float>(effect.param(master_chroma).u.fs_d.value));
    expect_host_clean(host);
}

INSTANTIATE_TEST_SUITE_P(hosts, ae_threads, ::testing::Values(host_kind::after_effects, host_kind::premiere_pro),
                         host_test_name);

} // namespace
} // namespace hv1::test
