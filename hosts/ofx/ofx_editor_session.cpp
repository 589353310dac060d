#include "ofx_editor_session.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "shared/desktop_session.h"
#include "shared/icomponent.h"
#include "shared/ihost.h"
#include "shared/iview.h"
#include "shared/log.h"
#include "shared/preview_receiver.h"
#include "shared/window.h"

namespace hv1 {

namespace {

// While it lives, a session turn of the window lets go of the component
// while it sleeps and takes it again before it handles more events.
class pacer_guard {
public:
    pacer_guard(window& paced, std::unique_lock<std::mutex>& held) : window_(paced)
    {
        window_.set_pacer([&held](std::chrono::milliseconds pause) {
            held.unlock();
            std::this_thread::sleep_for(pause);
            held.lock();
        });
    }
    ~pacer_guard() { window_.set_pacer({}); }
    pacer_guard(const pacer_guard&) = delete;
    pacer_guard& operator=(const pacer_guard&) = delete;

private:
    window& window_;
};

} // namespace

bool editor_format_for_depth(int depth, image_format& format)
{
    switch (depth) {
    case ofx_depth_byte:
        format = image_format_rgba8;
        return true;
    case ofx_depth_short:
        format = image_format_rgba16;
        return true;
    case ofx_depth_float:
        format = image_format_rgba_float;
        return true;
    default:
        return false;
    }
}

std::shared_ptr<image> editor_source_image(const ofx_image_view& source)
{
    image_format format = image_format_none;
    if (!editor_format_for_depth(source.depth, format))
        return nullptr;
    auto picture = std::make_shared<image>();
    const std::int64_t width = std::int64_t{source.bounds.x2} - source.bounds.x1;
    const std::int64_t height = std::int64_t{source.bounds.y2} - source.bounds.y1;
    if (source.data == nullptr || width <= 0 || height <= 0) {
        picture->format = format;
        return picture; // no pixels to show
    }
    const std::ptrdiff_t step = source.row_bytes;
    picture->width = static_cast<std::uint64_t>(width);
    picture->height = static_cast<std::uint64_t>(height);
    picture->format = format;
    picture->owns_data = false;
    if (step > 0) {
        // Row y1 (the bottom row) comes first in memory.
        picture->data = source.data;
        picture->row_bytes = static_cast<std::uint64_t>(step);
        picture->flipped = 1;
    } else {
        // Rows run downwards in memory: the top row has the lowest address.
        picture->data = source.data + static_cast<std::ptrdiff_t>(height - 1) * step;
        picture->row_bytes = static_cast<std::uint64_t>(-step);
        picture->flipped = 0;
    }
    return picture;
}

void run_editor_session(const std::shared_ptr<icomponent_v1>& component, const std::shared_ptr<ihost_v1>& host,
                        const std::shared_ptr<image>& source_image)
{
    run_editor_session(component, host, source_image, preview_worker::start_thread);
}

void run_editor_session(const std::shared_ptr<icomponent_v1>& component, const std::shared_ptr<ihost_v1>& host,
                        const std::shared_ptr<image>& source_image, const preview_worker::thread_starter& starter)
{
    const std::string title = component->get_vendor() + " - " + component->get_name();

    void* parent = nullptr;
    if (host->get_host_window(&parent) && parent == nullptr) {
        log("No parent window handle.");
        return;
    }
    // One editor at a time in the process; its windows, on a connection of
    // their own, are gone when this returns.
    const desktop_session session;
    const std::shared_ptr<iview_v1> view = component->create_view();
    if (!view) {
        log("No view window handle.");
        return;
    }
    const view_size size = view->get_rect();
    log("Obtained size: {0}, {1}", size.width, size.height);
    window_factory::get_instance("hv_icon");
    const std::shared_ptr<window> frame_window =
        window_factory::create_window({0, 0, size.width, size.height}, title, parent);
    // Without a display the factory hands out a record that holds no window.
    if (!frame_window || frame_window->content_view() == nullptr) {
        log("No window created.");
        return;
    }

    preview_worker worker(component, host, source_image);
    if (!worker.start(starter)) {
        log("Preview worker cannot start.");
        frame_window->close();
        return;
    }

    {
        // The turns of this thread hold the component while they may change
        // parameters, and give it to the worker while they sleep.
        std::unique_lock turn(worker.component_mutex());
        const pacer_guard pacing(*frame_window, turn);

        log("GUI window: before open.");
        view->open(frame_window);
        log("GUI window: open.");
        frame_window->begin_modal();
        log("GUI window: begin modal.");

        for (bool first = true; view->is_open(); first = false) {
            worker.request_if_due(first, host->component_is_dirty(), [&view] { return view->is_editing(); });
            worker.run_posted_tasks();
            if (worker.take_failure())
                if (preview_receiver* receiver = find_preview_receiver(*view))
                    receiver->show_no_preview();
            component->idle();
            view->idle();
        }
    }

    worker.stop();
    frame_window->end_modal();
    view->close();
}

} // namespace hv1
