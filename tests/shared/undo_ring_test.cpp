/*
 * Tests the component's undo ring with gestures that set the gain and an open view, since states
 * are recorded only while one is open. undo_current and undo_top address the recorded states; undo
 * and redo move within them, jump_undo_stack moves to an index inside them, and a new gesture
 * after undos cuts off the redo branch.
 */
#include <gtest/gtest.h>

#include "fixtures.h"

namespace hv1 {
namespace {

// Gesture k sets the gain to k / 100, so the gain names the gesture it shows.
class UndoRing : public ::testing::Test {
protected:
    test::component_fixture f;
    test::fake_view& view = f.open_view();

    void gestures(int from, int to)
    {
        for (int k = from; k <= to; ++k)
            f.gesture(static_cast<float>(k) / 100.0f);
    }

    // Undoes until nothing changes; returns the number of steps that did.
    int undo_all()
    {
        int steps = 0;
        while (true) {
            // Stops at the first undo that leaves undo_current unchanged, so the count ends at the
            // oldest state kept.
            const int before = f.component->undo_current();
            f.component->undo();
            if (f.component->undo_current() == before)
                return steps;
            ++steps;
        }
    }

    float shown() { return f.component->gain(); }
};

TEST_F(UndoRing, OneGestureUndoesAndRedoes)
{
    gestures(1, 1);
    f.component->undo();
    EXPECT_EQ(shown(), 0.0f);
    f.component->undo();
    EXPECT_EQ(shown(), 0.0f);
    f.component->redo();
    EXPECT_EQ(shown(), 0.01f);
    f.component->redo();
    EXPECT_EQ(shown(), 0.01f);
}

TEST_F(UndoRing, FortyGesturesKeepThirtyOneSteps)
{
    gestures(1, 40);
    // Only the states after gestures 9 to 40 survive, 32 in all, so 31 undos reach gesture 9 and a
    // further undo does nothing.
    EXPECT_EQ(undo_all(), 31);
    EXPECT_EQ(shown(), 0.09f); // the state after gesture 9
    f.component->undo();
    EXPECT_EQ(shown(), 0.09f);
}

TEST_F(UndoRing, NewGestureAfterUndoAbandonsTheRedoBranch)
{
    gestures(1, 40);
    for (int i = 0; i < 20; ++i)
        f.component->undo();
    EXPECT_EQ(shown(), 0.20f);
    f.gesture(0.5f);
    // Twenty undos from gesture 40 reach gesture 20; the new gesture sits above the states of
    // gestures 9 to 20, twelve steps deep, with nothing to redo.
    EXPECT_EQ(f.component->undo_depth(), 12);
    EXPECT_EQ(f.component->undo_top(), f.component->undo_current());

    const float after_new = shown();
    f.component->redo();
    EXPECT_EQ(shown(), after_new);
    EXPECT_EQ(undo_all(), 12);
    EXPECT_EQ(shown(), 0.09f);
}

TEST_F(UndoRing, JumpStaysInsideTheReachableRange)
{
    gestures(1, 5);
    const int top = f.component->undo_top();

    f.component->jump_undo_stack(top - 3);
    EXPECT_EQ(shown(), 0.02f);
    EXPECT_EQ(f.component->undo_current(), top - 3);

    // An index above top, six below it, or negative is ignored, leaving position and gain as they
    // were.
    for (const int outside : {top + 1, top - 6, -1}) {
        f.component->jump_undo_stack(outside);
        EXPECT_EQ(shown(), 0.02f) << outside;
        EXPECT_EQ(f.component->undo_current(), top - 3) << outside;
    }

    f.component->jump_undo_stack(top);
    EXPECT_EQ(shown(), 0.05f);
}

TEST_F(UndoRing, RestoresAreReportedAsPluginChanges)
{
    gestures(1, 1);
    f.host->events.clear();
    f.component->undo();
    // Restoring one gesture's state yields four plain change events and none marked as host
    // changes.
    EXPECT_EQ(f.host->of_type(event_param_changed).size(), 4u);
    EXPECT_TRUE(f.host->of_type(event_param_changed_by_host).empty());
}

TEST_F(UndoRing, RecordsNothingWhileTheViewIsClosed)
{
    view.opened = false;
    // With the view closed save_state returns 0 and neither index moves.
    EXPECT_EQ(f.component->save_state(true), 0);
    EXPECT_EQ(f.component->undo_current(), 0);
    EXPECT_EQ(f.component->undo_top(), 0);
}

TEST_F(UndoRing, FlushStartsANewHistory)
{
    gestures(1, 3);
    f.component->flush_state_stack();
    EXPECT_EQ(f.component->undo_current(), 0);
    f.component->undo();
    EXPECT_EQ(shown(), 0.03f);
    // After the flush the next save starts the history again at index 1.
    EXPECT_EQ(f.component->save_state(true), 0);
    EXPECT_EQ(f.component->undo_current(), 1);
}

} // namespace
} // namespace hv1
