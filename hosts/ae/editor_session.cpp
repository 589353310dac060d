// The editor session's loop: open the view in a modal window, keep the
// preview current while the window is open, close the view.

#include "hosts/ae/editor_session.h"

#include <memory>
#include <string>

#include "hosts/ae/session_preview.h"
#include "shared/desktop_session.h"
#include "shared/iview.h"
#include "shared/log.h"
#include "shared/preview_receiver.h"
#include "shared/window.h"

namespace hv1 {

void run_editor_session(icomponent_v1& component, ihost_v1& host, const image& input, const image& output,
                        void* parent_window)
{
    const std::string title = component.get_vendor() + " - " + component.get_name();
    // One editor at a time in the process; its windows, on a connection of
    // their own, are gone when this returns.
    const desktop_session session;
    const std::shared_ptr<iview_v1> view = component.create_view();
    if (!view) {
        log("No editor available.");
        return;
    }

    const view_size size = view->get_rect();
    window_factory::get_instance("hv_icon");
    const std::shared_ptr<window> native =
        window_factory::create_window(rect{0, 0, size.width, size.height}, title, parent_window);
    // A view that cannot open is not open: the loop ends at its first test.
    view->open(native);
    native->begin_modal();

    // The first pass renders the preview.
    host.schedule_render();
    session_previews previews(input, output);

    while (view->is_open()) {
        if (render_when_dirty(component, previews) == preview_pass::failed)
            if (preview_receiver* receiver = find_preview_receiver(*view))
                receiver->show_no_preview();
        component.idle();
        view->idle(); // one turn of the modal session, which paces the loop
    }

    native->end_modal();
    view->close();
}

} // namespace hv1
