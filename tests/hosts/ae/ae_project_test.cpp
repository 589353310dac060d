// Projects: saved, reopened in a restarted host with the same look, effects
// copied and pasted within a session, and Premiere Pro's state hash.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ae_test_support.h"

namespace hv1::test {
namespace {

// Each test runs once per host kind and builds a fresh host for that kind, so no effect, handle or
// registry entry carries from one test into the next.
class ae_project : public ::testing::TestWithParam<host_kind> {
protected:
    ae_host host{GetParam()};

    // Copies the input into a local frame so a const frame can be handed to host.render, then
    // renders into an 8-bit output of the same size; a failed render only records a test failure,
    // and whatever the output holds is still returned.
    ae_frame render8(ae_effect& effect, const ae_frame& input)
    {
        ae_frame in = input;
        ae_frame out(input.width(), input.height(), false);
        EXPECT_TRUE(host.render(effect, in, out).ok());
        return out;
    }
};

// Compares at 8 bit over a's width and height only, so b must be at least as large; two frames of
// zero size count as equal.
bool same_pixels(const ae_frame& a, const ae_frame& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel8(x, y) == b.pixel8(x, y)))
                return false;
    return true;
}

TEST_P(ae_project, a_saved_project_reopens_with_the_same_look_after_a_restart)
{
    ae_effect& effect = host.apply_effect();
    host.set_param(effect, "Master Hue", 210.0);
    host.set_param(effect, "Master Chroma", 35.0);
    host.set_param(effect, "Greenery Strength", 50.0);
    const ae_frame input = random_frame(40, 20, false, 11);
    // The render taken before saving is the look that the reopened effect must reproduce after the
    // restart.
    const ae_frame before = render8(effect, input);

    // save_project captures each applied effect's sequence bytes; with one effect there must be
    // one entry, at the full size, with the saved hue readable from its state.
    const saved_project project = host.save_project();
    ASSERT_EQ(project.effects.size(), 1u);
    const std::vector<std::uint8_t>& saved = project.effects.front().sequence_bytes;
    ASSERT_EQ(saved.size(), full_sequence_size);
    EXPECT_EQ(state_value(sequence_state(saved), "Master Hue"), 210.0f);

    // The bundle really leaves the process and comes back with empty statics.
    ASSERT_TRUE(host.restart());
    // Reopening must succeed and show no message, so the stored state is taken as current and not
    // sent down the legacy-conversion path.
    const std::vector<ae_effect*> reopened = host.reopen(project);
    ASSERT_EQ(reopened.size(), 1u);
    ASSERT_EQ(host.last_result().err, PF_Err_NONE);
    EXPECT_EQ(host.last_result().shown_message(), "");
    ae_effect& again = *reopened.front();

    // The stored state came back whole: flattening gives the saved bytes.
    ASSERT_EQ(host.flatten(again).err, PF_Err_NONE);
    // Equal bytes after flatten mean the header, including the stored id, and every state record
    // survived the restart unchanged.
    EXPECT_EQ(*host.handle_bytes(again.sequence_data()), saved);
    EXPECT_TRUE(same_pixels(render8(again, input), before));
    expect_host_clean(host);
}

// Pasting and a parameter change create extra objects before the restart, so the zero handle count
// shows that the restart disposed of all of them.
TEST_P(ae_project, unloading_leaves_no_instance_and_no_host_object_behind)
{
    ae_effect& effect = host.apply_effect();
    host.paste(effect);
    host.set_param(effect, "Sky Strength", 20.0);
    ASSERT_TRUE(host.restart());
    const host_object_counts counts = host.object_counts();
    // After the restart's global set-up only After Effects' lattice worlds exist.
    EXPECT_EQ(counts.handles, 0u);
    // After Effects keeps two worlds from global set-up, while Premiere Pro keeps none.
    EXPECT_EQ(counts.worlds, GetParam() == host_kind::after_effects ? 2u : 0u);
    expect_host_clean(host);
}

TEST_P(ae_project, a_pasted_copy_shares_the_instance)
{
    ae_effect& original = host.apply_effect();
    host.set_param(original, "Shadows Chroma", 50.0);
    host.set_param(original, "Shadows Hue", 40.0);
    ae_effect& copy = host.paste(original);
    ASSERT_EQ(host.last_result().err, PF_Err_NONE);
    // The copy gets its own handle, but both handles carry the same id, so one instance stands
    // behind both effects.
    ASSERT_NE(copy.sequence_data(), original.sequence_data());
    EXPECT_EQ(sequence_id(*host.handle_bytes(copy.sequence_data())),
              sequence_id(*host.handle_bytes(original.sequence_data())));
    EXPECT_EQ(copy.param(host.param_index("Shadows Hue")).u.fs_d.value, 40.0);

    // A change through the copy is the original's state too.
    host.set_param(copy, "Shadows Hue", 300.0);
    // Flattening the original after a change made through the copy shows 300 in the original's
    // state, which proves the state is shared.
    ASSERT_EQ(host.flatten(original).err, PF_Err_NONE);
    EXPECT_EQ(state_value(sequence_state(*host.handle_bytes(original.sequence_data())), "Shadows Hue"), 300.0f);

    // Each frame still renders with its own effect's values.
    const ae_frame input = random_frame(16, 8, false, 12);
    const ae_frame from_copy = render8(copy, input);
    const ae_frame from_original = render8(original, input);
    // The reference takes the original's parameter values, and one pixel of the original's render
    // must match it; the copy's Shadows Hue parameter is 300 while the original's stays 40, so
    // their frames must differ.
    reference_effect reference(host);
    reference.take_host_values(original.params());
    EXPECT_TRUE(reference.render(input.pixel8(3, 3)) == from_original.pixel8(3, 3));
    EXPECT_FALSE(same_pixels(from_copy, from_original));
    expect_host_clean(host);
}

TEST_P(ae_project, a_copy_of_set_down_sequence_data_finds_its_instance)
{
    ae_effect& effect = host.apply_effect();
    host.set_param(effect, "Mids Chroma", 12.0);
    host.flatten(effect);
    const std::vector<std::uint8_t> copy = *host.handle_bytes(effect.sequence_data());
    ASSERT_EQ(host.remove_effect(effect).err, PF_Err_NONE);
    // set_down reports that sequence set-down ran, and the zero handle count shows the host freed
    // the sequence handle when the effect was removed.
    EXPECT_TRUE(effect.set_down());
    EXPECT_EQ(host.object_counts().handles, 0u);

    // A re-set-up from the copied bytes and the old parameter array must rebuild an instance whose
    // flattened bytes equal the copy exactly, id and state alike.
    ae_effect& back = host.resetup_with(&copy, effect.params());
    ASSERT_EQ(host.last_result().err, PF_Err_NONE);
    host.flatten(back);
    EXPECT_EQ(*host.handle_bytes(back.sequence_data()), copy);
    expect_host_clean(host);
}

TEST(ae_project_premiere, user_changes_write_the_state_hash)
{
    ae_host host(host_kind::premiere_pro);
    ae_effect& effect = host.apply_effect();
    const int hash_index = host.param_index("ComponentStateHash");
    ASSERT_EQ(hash_index, 34);

    // Two different hues show that the hash follows each change instead of being written once.
    for (const double hue : {15.0, 250.0}) {
        ASSERT_EQ(host.set_param(effect, "Highlights Hue", hue).err, PF_Err_NONE);
        host.flatten(effect);
        const std::vector<std::uint8_t> state = sequence_state(*host.handle_bytes(effect.sequence_data()));
        // The state bytes are summed as unsigned and only the low 15 bits are kept; a sum of
        // 40000, for example, gives 40000 & 0x7fff = 7232.
        const unsigned sum = std::accumulate(state.begin(), state.end(), 0u);
        EXPECT_EQ(effect.param(hash_index).u.sd.value, static_cast<A_long>(sum & 0x7fff)) << hue;
    }
    // Premiere Pro keeps no AEGP effects: no stream was written.
    EXPECT_TRUE(host.stream_writes().empty());
    expect_host_clean(host);
}

TEST(ae_project_after_effects, user_changes_write_nothing_back_when_nothing_changed_inside)
{
    ae_host host(host_kind::after_effects);
    ae_effect& effect = host.apply_effect();
    // Clearing the records first leaves only what set_param itself writes in stream_writes.
    host.clear_records();
    ASSERT_EQ(host.set_param(effect, "Highlights Hue", 15.0).err, PF_Err_NONE);
    EXPECT_TRUE(host.stream_writes().empty());
    const std::vector<PF_ParamDef> params = effect.params();
    EXPECT_EQ(params.size(), 34u);
    expect_host_clean(host);
}

// host_test_name gives each instantiation a name built from its host kind.
INSTANTIATE_TEST_SUITE_P(hosts, ae_project, ::testing::Values(host_kind::after_effects, host_kind::premiere_pro),
                         host_test_name);

} // namespace
} // namespace hv1::test
