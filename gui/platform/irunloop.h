#pragma once

namespace hv1 {
class run_loop;
}

namespace VSTGUI {

// The loop on which timers of this thread (CVSTGUITimer, the idle views)
// are scheduled: the thread's hv1::run_loop, which the editor window's
// message pump runs once per turn. Tests install a loop with a clock of
// their own and run it themselves.
hv1::run_loop& getRunLoop();

// Makes loop the one used by timers started from now on on this thread; a
// timer keeps the loop it was started on. Null restores the thread's own.
// Not owned: it must outlive the timers started on it.
void setRunLoop(hv1::run_loop* loop);

} // namespace VSTGUI
