/*
 * Takes the process-wide session lock without blocking first, so a waiting session can log why it
 * waits, then blocks, and finally opens the shared desktop connection.
 */
#include "shared/desktop_session.h"

#include "shared/log.h"
#include "shared/window.h"

namespace hv1 {

namespace {

std::recursive_mutex& session_turn()
{
    static std::recursive_mutex turn;
    return turn;
}

} // namespace

desktop_session::desktop_session() : turn_(session_turn(), std::try_to_lock)
{
    if (!turn_.owns_lock()) {
        log("An editor is open already: this one opens when it has closed.");
        turn_.lock();
    }
    desktop_ = window_factory::hold_desktop();
}

desktop_session::~desktop_session() = default;

} // namespace hv1
