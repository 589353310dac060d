// Frames through the effect in both hosts: user changes reach the render,
// 8- and 16-bit pixels convert exactly as promised, bypass passes 8-bit
// codes through, and each depth uses only its own iterator.

#include <gtest/gtest.h>

#include <vector>

#include "ae_test_support.h"

namespace hv1::test {
namespace {

class ae_render : public ::testing::TestWithParam<host_kind> {
protected:
    ae_host host{GetParam()};

    // Every output pixel is the reference effect's answer for its input.
    template <bool Deep>
    void expect_rendered_by_reference(ae_effect& effect, unsigned seed)
    {
        ae_frame input = random_frame(37, 23, Deep, seed, 12);
        ae_frame output(37, 23, Deep, 4);
        ASSERT_TRUE(host.render(effect, input, output).ok());

        reference_effect reference(host);
        reference.take_host_values(effect.params());
        int wrong = 0;
        for (int y = 0; y < input.height(); ++y) {
            for (int x = 0; x < input.width(); ++x) {
                if constexpr (Deep)
                    wrong += reference.render(input.pixel16(x, y)) == output.pixel16(x, y) ? 0 : 1;
                else
                    wrong += reference.render(input.pixel8(x, y)) == output.pixel8(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the effect's own transform";
    }
};

TEST_P(ae_render, user_changes_reach_8_and_16_bit_frames)
{
    ae_effect& effect = host.apply_effect();
    ASSERT_EQ(host.last_result().err, PF_Err_NONE);
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"Master Hue", 200.0}, {"Master Chroma", 45.0}, {"Shadows Lightness", -4.0},
             {"Sky Strength", 60.0}, {"Skin Tone Strength", 30.0}, {"Film Contrast Strength", 25.0}}) {
        const command_result r = host.set_param(effect, name, value);
        EXPECT_EQ(r.err, PF_Err_NONE) << name;
    }
    expect_rendered_by_reference<false>(effect, 1);
    expect_rendered_by_reference<true>(effect, 2);
    // Each depth through its own iterator only.
    EXPECT_EQ(host.iterate8_calls(), 1);
    EXPECT_EQ(host.iterate16_calls(), 1);
    expect_host_clean(host);
}

TEST_P(ae_render, default_look_is_the_effects_own_transform)
{
    ae_effect& effect = host.apply_effect();
    expect_rendered_by_reference<false>(effect, 3);
    expect_rendered_by_reference<true>(effect, 4);
}

TEST_P(ae_render, bypass_passes_every_8_bit_code_through)
{
    ae_effect& effect = host.apply_effect();
    host.set_param(effect, "Master Chroma", 80.0);
    ASSERT_EQ(host.set_param(effect, "Global Bypass", true).err, PF_Err_NONE);

    ae_frame input(256, 4, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto c = static_cast<A_u_char>(x);
            const auto d = static_cast<A_u_char>(255 - x);
            input.pixel8(x, y) = {c, y % 2 == 0 ? c : d, c, d};
        }
    ae_frame output(256, 4, false);
    ASSERT_TRUE(host.render(effect, input, output).ok());
    int changed = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            changed += input.pixel8(x, y) == output.pixel8(x, y) ? 0 : 1;
    EXPECT_EQ(changed, 0);
}

TEST_P(ae_render, bypass_in_16_bit_loses_only_the_truncation)
{
    ae_effect& effect = host.apply_effect();
    ASSERT_EQ(host.set_param(effect, "Global Bypass", true).err, PF_Err_NONE);

    // All 32,769 values of the host's 16-bit range, one per lane.
    constexpr int width = 32769;
    ae_frame input(width, 1, true);
    for (int x = 0; x < width; ++x) {
        const auto v = static_cast<A_u_short>(x);
        input.pixel16(x, 0) = {v, v, v, v};
    }
    ae_frame output(width, 1, true);
    ASSERT_TRUE(host.render(effect, input, output).ok());

    reference_effect reference(host);
    reference.take_host_values(effect.params());
    int alpha_lost = 0;
    for (int x = 0; x < width; ++x) {
        const PF_Pixel16 out = output.pixel16(x, 0);
        ASSERT_EQ(out, reference.render(input.pixel16(x, 0))) << "value " << x;
        // Every lane comes back as it went in, or one lower.
        ASSERT_TRUE(out.red == x || out.red == x - 1) << "value " << x;
        alpha_lost += out.alpha == x ? 0 : 1;
    }
    // Alpha passes the lattice untouched, so it shows the conversion alone:
    // the truncation loses one on 768 values, 513 among them.
    EXPECT_EQ(alpha_lost, 768);
    EXPECT_EQ(output.pixel16(513, 0).alpha, 512);
    EXPECT_EQ(output.pixel16(513, 0).red, 512);
    // 32768 (a float product that rounds to 32768.0) stays in alpha; the
    // lattice holds colours to 1.0, which comes back as 32767.
    EXPECT_EQ(output.pixel16(32768, 0).alpha, 32768);
    EXPECT_EQ(output.pixel16(32768, 0).red, 32767);
}

TEST_P(ae_render, frame_commands_without_an_instance_fail_as_damaged)
{
    ae_effect& effect = host.apply_effect();
    const PF_Handle kept = effect.sequence_data();

    // No sequence data at all, and sequence data naming no instance.
    const std::vector<std::uint8_t> unknown =
        sequence_bytes(sequence_magic_1xea, 0, 0x0123456789abcdefull, {});
    const PF_Handle stranger = host.new_handle(unknown);
    for (const PF_Handle handle : {PF_Handle{nullptr}, stranger}) {
        host.set_sequence_data(effect, handle);
        ae_frame input = random_frame(8, 4, false, 5);
        ae_frame output(8, 4, false);
        const render_result r = host.render(effect, input, output);
        EXPECT_EQ(r.setup, PF_Err_INTERNAL_STRUCT_DAMAGED);
        EXPECT_EQ(r.render, PF_Err_INTERNAL_STRUCT_DAMAGED);
        EXPECT_EQ(r.setdown, PF_Err_INTERNAL_STRUCT_DAMAGED);
        EXPECT_EQ(host.iterate8_calls(), 0);
    }
    host.set_sequence_data(effect, kept);
    host.dispose_handle(stranger);
    expect_host_clean(host);
}

INSTANTIATE_TEST_SUITE_P(hosts, ae_render, ::testing::Values(host_kind::after_effects, host_kind::premiere_pro),
                         host_test_name);

} // namespace
} // namespace hv1::test
