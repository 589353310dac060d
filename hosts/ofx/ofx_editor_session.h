#pragma once

// The editor session that "Open GUI" starts from the next render action.

#include <memory>

#include "ofx_pixels.h"
#include "ofx_preview_worker.h"
#include "shared/image.h"

namespace hv1 {

class icomponent_v1;
class ihost_v1;

// The editor's picture format for a host frame of the given depth:
// 8 → RGBA 8-bit, 16 → RGBA 16-bit, 32 → RGBA float; false for any other.
bool editor_format_for_depth(int depth, image_format& format);

// A non-owning image record over the host's source frame, rows in the order
// the host stores them (flipped when row y + 1 lies above row y in memory,
// as OpenFX frames normally do). Null for a depth the editor cannot show.
std::shared_ptr<image> editor_source_image(const ofx_image_view& source);

// Runs the editor for one instance and returns when it has been closed.
//
// It is called synchronously on the render action's own thread, never handed
// to the main thread: the window layer runs a modal session on whichever
// thread calls it, over its own display connection, so a render that runs on
// the main thread, or one whose host keeps the main thread waiting for it,
// can never end up waiting for itself. The render action writes the changed
// parameters and the state back to the host once this returns.
//
// Sessions of the process run one at a time (desktop_session): a render
// thread whose instance asks for its editor while another editor is open
// waits until that one has closed. A connection to the X server that breaks
// closes the editor as its close box would.
//
// The window opens unparented, centred on the main screen, when the host
// offers no window to parent it on (no Linux host does); a host that names
// a window but hands out none ends the session at once. A preview worker
// renders the frame on its own thread while the editor runs here.
void run_editor_session(const std::shared_ptr<icomponent_v1>& component, const std::shared_ptr<ihost_v1>& host,
                        const std::shared_ptr<image>& source_image);

// The same with the worker's thread started by starter (tests make it fail).
void run_editor_session(const std::shared_ptr<icomponent_v1>& component, const std::shared_ptr<ihost_v1>& host,
                        const std::shared_ptr<image>& source_image, const preview_worker::thread_starter& starter);

} // namespace hv1
