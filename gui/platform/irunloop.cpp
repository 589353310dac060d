/*
 * Keeps a per-thread override of the timer loop and falls back to the thread's own run_loop while
 * none is installed.
 */
#include "gui/platform/irunloop.h"

#include "shared/run_loop.h"

namespace VSTGUI {

namespace {

thread_local hv1::run_loop* installedLoop = nullptr;

} // namespace

hv1::run_loop& getRunLoop()
{
    return installedLoop ? *installedLoop : hv1::run_loop::current();
}

void setRunLoop(hv1::run_loop* loop)
{
    installedLoop = loop;
}

} // namespace VSTGUI
