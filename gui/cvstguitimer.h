#pragma once

#include <cstdint>
#include <functional>

#include "gui/cbaseobject.h"

namespace hv1 {
class run_loop;
}

namespace VSTGUI {

// A repeating timer on the thread's run loop (platform/irunloop.h). Each
// tick calls the callback, or sends kMsgTimer to the timer object (not
// owned). The timer stays alive through its own tick.
class CVSTGUITimer : public CBaseObject {
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;

    // One address for the whole program: compare the pointer.
    static const IdStringPtr kMsgTimer;

    CVSTGUITimer(CBaseObject* timerObject, std::uint32_t fireTime = 100, bool doStart = false);
    CVSTGUITimer(CallbackFunc callback, std::uint32_t fireTime = 100, bool doStart = true);
    ~CVSTGUITimer() noexcept override;

    CVSTGUITimer(const CVSTGUITimer&) = delete;
    CVSTGUITimer& operator=(const CVSTGUITimer&) = delete;

    // False when already running.
    virtual bool start();
    // False when not running.
    virtual bool stop();
    // A running timer restarts with the new interval (ms).
    virtual bool setFireTime(std::uint32_t newFireTime);
    std::uint32_t getFireTime() const { return fireTime; }
    bool isRunning() const { return loop != nullptr; }

private:
    void fire();

    std::uint32_t fireTime;
    CallbackFunc callbackFunc;
    CBaseObject* timerObject = nullptr;
    hv1::run_loop* loop = nullptr;
    std::uint64_t timerId = 0;
};

} // namespace VSTGUI
