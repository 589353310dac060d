/*
 * Drives CVSTGUITimer and idle views from a FakeClock, whose advance fires the timers that are due
 * before it returns, so the counts can be checked right away. Ticks records the sender of each
 * timer message. The tests cover start and stop results, changing the interval while running,
 * callbacks that stop or release their own timer, and idle calls that happen only while a view is
 * attached.
 */
#include <gtest/gtest.h>

#include "gui/gui_test_support.h"

namespace hv1::gui::test {
namespace {

using namespace std::chrono_literals;

class Ticks : public CBaseObject {
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        // The message is compared as a pointer, so only the kMsgTimer constant itself counts, not
        // an equal string.
        if (message == CVSTGUITimer::kMsgTimer)
            senders.push_back(sender);
        return kMessageNotified;
    }
    std::vector<CBaseObject*> senders;
};

TEST(Timer, NotifiesItsObjectEveryIntervalWhileRunning)
{
    FakeClock clock;
    Ticks ticks;
    auto timer = makeOwned<CVSTGUITimer>(&ticks, 1000 / CView::idleRate);
    // 100 ms at 33 ms intervals fires at 33, 66 and 99, which gives the three notifications
    // checked below.
    EXPECT_EQ(timer->getFireTime(), 33u);
    EXPECT_FALSE(timer->isRunning());
    clock.advance(100ms);
    EXPECT_TRUE(ticks.senders.empty()) << "not started";

    EXPECT_TRUE(timer->start());
    // A second start fails because the timer is already running.
    EXPECT_FALSE(timer->start());
    clock.advance(100ms);
    ASSERT_EQ(ticks.senders.size(), 3u);
    EXPECT_EQ(ticks.senders.front(), timer.get());

    timer->setFireTime(10);
    // At the new 10 ms interval, 50 ms adds five ticks to the earlier three.
    clock.advance(50ms);
    EXPECT_EQ(ticks.senders.size(), 8u);
    EXPECT_TRUE(timer->stop());
    EXPECT_FALSE(timer->stop());
    clock.advance(100ms);
    EXPECT_EQ(ticks.senders.size(), 8u);
}

TEST(Timer, ACallbackMayStopOrReleaseItsOwnTimer)
{
    FakeClock clock;
    int calls = 0;
    // This timer fires without a start call; at 10 ms intervals, 100 ms would give ten calls, so
    // the count of 2 shows that stopping from inside the callback takes effect.
    auto stopping = makeOwned<CVSTGUITimer>([&](CVSTGUITimer* t) {
        if (++calls == 2)
            t->stop();
    }, 10);
    clock.advance(100ms);
    EXPECT_EQ(calls, 2);

    int released = 0;
    // The pointer is allocated on the heap so the callback can delete it, dropping the timer's
    // last reference while the timer is ticking; a count of 1 shows no tick followed.
    auto* owner = new SharedPointer<CVSTGUITimer>();
    *owner = makeOwned<CVSTGUITimer>([&](CVSTGUITimer*) {
        ++released;
        delete owner; // drops the last reference from inside the tick
    }, 10);
    clock.advance(100ms);
    EXPECT_EQ(released, 1);
}

TEST(Timer, IdleViewsAreCalledWhileAttached)
{
    FakeClock clock;
    struct Idler : CView {
        using CView::CView;
        void onIdle() override { ++idles; }
        int idles = 0;
    };
    HeadlessFrame frame;
    auto* view = new Idler(CRect(0, 0, 10, 10));
    const SharedPointer<Idler> watch(view);
    view->setWantsIdle(true);
    clock.advance(100ms);
    EXPECT_EQ(view->idles, 0) << "not attached yet";
    frame->addView(view);
    clock.advance(100ms);
    // 100 ms at the 33 ms idle interval gives three calls.
    EXPECT_EQ(view->idles, 3) << "every 1000 / idleRate ms";
    frame->removeView(view);
    clock.advance(100ms);
    EXPECT_EQ(view->idles, 3);
}

} // namespace
} // namespace hv1::gui::test
