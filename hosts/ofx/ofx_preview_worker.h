#pragma once

// The editor session's preview worker: a thread that downscales the host's
// frame once, renders the preview through the component whenever the
// editor's thread asks, and posts each result back to that thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ofx_main_tasks.h"
#include "ofx_preview_set.h"

namespace hv1 {

class icomponent_v1;
class ihost_v1;

class preview_worker {
public:
    // Starts a thread running body; throws std::system_error when it cannot.
    using thread_starter = std::function<std::thread(std::function<void()> body)>;
    static std::thread start_thread(std::function<void()> body);
    // Makes a preview set (build_preview_images); throws std::bad_alloc when
    // the memory runs out.
    using set_builder = std::function<void(const image& source, preview_set& set, std::uint64_t max_side)>;

    // source stays valid and unchanged until the worker has stopped.
    preview_worker(std::shared_ptr<icomponent_v1> component, std::shared_ptr<ihost_v1> host,
                   std::shared_ptr<const image> source, set_builder builder = build_preview_images);
    ~preview_worker();

    preview_worker(const preview_worker&) = delete;
    preview_worker& operator=(const preview_worker&) = delete;

    // False when the thread cannot be started; the worker then does nothing.
    bool start(const thread_starter& starter = start_thread);

    // ---- the editor's thread ----
    // The first render of a session: the full set.
    void request_first();
    // A render for the current parameters: the drag set while editing (a
    // control is under the user's hand), the full set otherwise.
    void request(bool editing);
    // One turn of the editor's thread: asks for the render that is due. The
    // first turn asks for the full render; a later one asks when the
    // component has changed, or when the last request came during a gesture
    // and has been served (a held control keeps rendering with the gesture's
    // current state; the first repeat after it ended asks for the full
    // render). is_editing() is asked only when a request is made. After a
    // preview that could not be made, only the next change asks again.
    // changed is not looked at in the first turn.
    template <typename IsEditing>
    void request_if_due(bool first, bool changed, IsEditing&& is_editing)
    {
        if (first)
            request_first();
        else if (changed || (editing() && !requested()))
            request(is_editing());
    }
    // A request not yet taken up by the worker.
    bool requested() const noexcept { return request_.load(); }
    // The last request was made during a gesture.
    bool editing() const noexcept { return editing_.load(); }
    // Runs the hand-overs posted so far; the number run.
    std::size_t run_posted_tasks() { return tasks_.run_posted(); }
    // Whether a preview could not be made (its set not built, its render or
    // hand-over failed) since the last call and none was made since: the
    // editor then shows that it has no preview. The worker goes on and tries
    // again at the next request.
    bool take_failure() noexcept { return failed_.exchange(false); }

    // Held by the editor's thread while its turn may change parameters, by
    // the worker while it rebuilds the lattice and renders rows: the two
    // never touch the component at once.
    std::mutex& component_mutex() noexcept { return component_mutex_; }

    // Sets stop, wakes the worker and waits for it (a render under way is
    // finished first); hand-overs still queued are dropped. Idempotent.
    void stop();

private:
    void run();
    void serve_requests();
    void serve_request();
    // Logs the exception being handled and tells the editor's thread.
    void fail() noexcept;
    void take_up_change() noexcept;
    // The request has been served (made: its preview handed over).
    void finish_request(bool made);
    void render(preview_set& chosen);
    void post_result(const preview_set& chosen);
    void decide_reduced(std::chrono::nanoseconds full_render_time);
    void set_request(bool editing, bool not_editing);

    std::shared_ptr<icomponent_v1> component_;
    std::shared_ptr<ihost_v1> host_;
    std::shared_ptr<const image> source_;
    set_builder build_;

    preview_set full_;
    preview_set reduced_; // empty until the first full render has been timed

    std::atomic<bool> stop_{false};
    std::atomic<bool> request_{false};
    std::atomic<bool> editing_{false};
    std::atomic<bool> not_editing_{false};
    std::atomic<bool> failed_{false};
    std::mutex request_mutex_;
    std::condition_variable request_cv_;
    std::mutex component_mutex_;
    main_task_queue tasks_;
    std::thread thread_;
};

} // namespace hv1
