#pragma once

#include "shared/icomponent.h"
#include "shared/ihost.h"
#include "shared/image.h"

namespace hv1 {

// The modal editor of one instance, run on the calling thread until the
// user closes its window: the component's view in a new native window (a
// child of parent_window, or centred on the main screen without one), and
// a live preview made once from input (the frame under the effect) and
// output (a frame of the same size for the result), rendered again after
// every change. Returns once the view is closed (a connection to the X
// server that breaks closes it as its close box would); writing the values
// back to the host is the caller's. Editor sessions of the process run one
// at a time: a session asked for on another thread waits for this one. Without an editor view it only logs
// "No editor available.".
void run_editor_session(icomponent_v1& component, ihost_v1& host, const image& input, const image& output,
                        void* parent_window);

} // namespace hv1
