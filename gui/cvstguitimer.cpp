/*
 * Runs a repeating callback on the current thread's run loop, forwarding each tick either to a
 * stored function or, as kMsgTimer, to a notified object. start registers a run-loop timer that
 * calls fire, and stop, also run by the destructor, removes it, so isRunning is just whether a
 * loop is held.
 */
#include "gui/cvstguitimer.h"

#include <chrono>
#include <utility>

#include "gui/platform/irunloop.h"
#include "shared/run_loop.h"

namespace VSTGUI {

const IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* timerObject, std::uint32_t fireTime, bool doStart)
    : fireTime(fireTime), timerObject(timerObject)
{
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(CallbackFunc callback, std::uint32_t fireTime, bool doStart)
    : fireTime(fireTime), callbackFunc(std::move(callback))
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer() noexcept
{
    stop();
}

bool CVSTGUITimer::start()
{
    // The held loop marks a running timer; a second start would add a second run-loop timer.
    if (loop)
        return false;
    loop = &getRunLoop();
    // The callback captures this, so the run-loop timer must be removed before the object goes
    // away, as the destructor does.
    timerId = loop->add_timer(std::chrono::milliseconds(fireTime), [this] { fire(); });
    return true;
}

bool CVSTGUITimer::stop()
{
    if (!loop)
        return false;
    loop->remove_timer(timerId);
    loop = nullptr;
    timerId = 0;
    return true;
}

bool CVSTGUITimer::setFireTime(std::uint32_t newFireTime)
{
    fireTime = newFireTime;
    // A stopped timer only stores the interval for its next start.
    if (loop) {
        stop();
        start();
    }
    return true;
}

void CVSTGUITimer::fire()
{
    // The tick may drop the last other reference to the timer.
    const SharedPointer<CVSTGUITimer> self(this);
    // A callback takes precedence over the timer object.
    if (callbackFunc)
        callbackFunc(this);
    else if (timerObject)
        timerObject->notify(this, kMsgTimer);
}

} // namespace VSTGUI
