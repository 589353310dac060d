#include "ofx_preview_worker.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

#include "ofx_preview_size.h"
#include "shared/exception_record.h"
#include "shared/exception_text.h"
#include "shared/icomponent.h"
#include "shared/ihost.h"
#include "shared/log.h"
#include "shared/transform_image.h"

namespace hv1 {

std::thread preview_worker::start_thread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

preview_worker::preview_worker(std::shared_ptr<icomponent_v1> component, std::shared_ptr<ihost_v1> host,
                               std::shared_ptr<const image> source, set_builder builder)
    : component_(std::move(component)), host_(std::move(host)), source_(std::move(source)), build_(std::move(builder))
{
}

preview_worker::~preview_worker()
{
    stop();
}

bool preview_worker::start(const thread_starter& starter)
{
    try {
        thread_ = starter([this] { run(); });
    } catch (const std::exception&) {
        return false;
    }
    return thread_.joinable();
}

void preview_worker::request_first()
{
    set_request(false, true);
}

void preview_worker::request(bool editing)
{
    set_request(editing, !editing);
}

void preview_worker::set_request(bool editing, bool not_editing)
{
    {
        // Set under the lock, so the worker cannot miss the wake-up between
        // its test and its wait.
        const std::lock_guard lock(request_mutex_);
        editing_ = editing;
        not_editing_ = not_editing;
        request_ = true;
    }
    request_cv_.notify_one();
}

void preview_worker::stop()
{
    {
        const std::lock_guard lock(request_mutex_);
        stop_ = true;
    }
    request_cv_.notify_one();
    if (thread_.joinable())
        thread_.join();
    tasks_.discard();
}

void preview_worker::run()
{
    // Made while there is room: this thread throws where memory runs out.
    make_exception_record();
    // Nothing may leave the thread. A preview that cannot be made (the
    // memory ran out) ends neither the worker nor the session: the editor is
    // told, and the next request tries again, the full set first if it is
    // still missing.
    try {
        build_(*source_, full_, full_preview_side);
    } catch (...) {
        fail();
    }
    serve_requests();
}

void preview_worker::fail() noexcept
{
    log_noexcept("Preview worker error: {0}", current_exception_text("unknown"));
    failed_ = true;
}

void preview_worker::take_up_change() noexcept
{
    // The render set-up clears the component's dirty flag (and rebuilds the
    // lattice, as the render would have).
    try {
        const std::lock_guard lock(component_mutex_);
        host_->notify(event{event_render_setup, invalid_id, {}, {}});
    } catch (...) {
        // Still dirty: the next turn asks again.
    }
}

void preview_worker::serve_requests()
{
    for (;;) {
        {
            std::unique_lock lock(request_mutex_);
            request_cv_.wait(lock, [this] { return request_.load() || stop_.load(); });
            if (stop_)
                return;
        }
        bool made = false;
        try {
            serve_request();
            made = true;
        } catch (...) {
            fail();
        }
        finish_request(made);
    }
}

void preview_worker::finish_request(bool made)
{
    const std::lock_guard lock(request_mutex_);
    request_ = false;
    // A preview that could not be made is not repeated for a held control:
    // the editor's thread asks again at the next change, not at every turn
    // while memory is short.
    if (!made)
        editing_ = false;
}

void preview_worker::serve_request()
{
    // Every attempt takes up the change it is for before it can fail (the
    // render's set-up does, and so does this where the set is still
    // missing): a change made while it runs keeps the component dirty and is
    // asked for again, and one that failed is not asked for at every turn.
    if (!full_.complete()) {
        take_up_change();
        build_(*source_, full_, full_preview_side);
    }
    preview_set* chosen = nullptr;
    if (editing_ && reduced_.complete())
        chosen = &reduced_;
    else if (not_editing_ && full_.complete())
        chosen = &full_;
    if (chosen == nullptr)
        return;

    const auto t0 = std::chrono::steady_clock::now();
    render(*chosen);
    const auto t1 = std::chrono::steady_clock::now();
    post_result(*chosen);
    // The drag set is decided once, from the first full render. One that
    // cannot be made is no missing preview (this one was handed over): it
    // is decided again after the next full render.
    if (chosen == &full_ && !reduced_.complete()) {
        try {
            decide_reduced(t1 - t0);
        } catch (...) {
            log_noexcept("Preview worker: no drag set: {0}", current_exception_text("unknown"));
        }
    }
}

void preview_worker::render(preview_set& chosen)
{
    const image& input = *chosen.input;
    image& output = *chosen.output;
    const std::lock_guard lock(component_mutex_);
    // Through the adapter: clears the component's dirty flag, and the
    // component rebuilds its lattice from the current parameters.
    host_->notify(event{event_render_setup, invalid_id, chosen.input, {}});
    transform_image(*component_, input, output);
}

void preview_worker::post_result(const preview_set& chosen)
{
    // The display image of the set just rendered: the flags may already
    // hold a newer request for the other set.
    std::shared_ptr<image> shown = chosen.display;
    {
        const std::lock_guard lock(tasks_.mutex());
        copy_image(*shown, *chosen.output);
    }
    // Made now: what the editor is handed supersedes a failure before it.
    failed_ = false;
    tasks_.post([host = host_, input = chosen.input, shown, &handover = tasks_.mutex()] {
        log("even render.");
        // The worker does not fill the display image while the view takes
        // its copy of it.
        const std::lock_guard lock(handover);
        host->notify(event{event_render, invalid_id, input, shown});
        host->notify(event{event_render_setdown, invalid_id, {}, {}});
    });
}

void preview_worker::decide_reduced(std::chrono::nanoseconds full_render_time)
{
    const image& full = *full_.input;
    if (const auto side = reduced_preview_side(full.width, full.height, full_render_time))
        build_(*source_, reduced_, *side);
    else
        reduced_ = full_;
}

} // namespace hv1
