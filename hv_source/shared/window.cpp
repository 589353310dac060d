#include "shared/window.h"

#include <thread>
#include <utility>

#include "shared/run_loop.h"

namespace hv1 {

namespace {

void sleep_on_this_thread(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

} // namespace

window::window(std::unique_ptr<native_window> native, pacer pause)
    : native_(std::move(native)), pause_(pause ? std::move(pause) : pacer(&sleep_on_this_thread))
{
}

window::~window()
{
    close();
    // A window hidden by its close box is still there: it goes with the record.
    end_modal();
    native_.reset();
}

void window::close()
{
    if (!native_ || !native_->is_visible())
        return;
    // Out of the record first: whatever runs while the window goes sees none.
    std::unique_ptr<native_window> closing = std::move(native_);
    // Closed by a control while the window handles its events: it goes when
    // that turn is over.
    if (in_turn_)
        retired_ = std::move(closing);
}

bool window::is_open() const
{
    return native_ && native_->is_visible();
}

void window::begin_modal()
{
    if (modal_ || !native_)
        return;
    native_->begin_session();
    modal_ = true;
    native_->center();
}

void window::end_modal()
{
    if (!modal_)
        return;
    if (native_)
        native_->end_session();
    modal_ = false;
}

bool window::is_modal() const
{
    return modal_;
}

bool window::pop_pending_messages()
{
    if (modal_) {
        if (native_ && native_->is_visible()) {
            in_turn_ = true;
            const auto answer = native_->run_session_once();
            in_turn_ = false;
            retired_.reset();
            if (answer != native_window::session_answer::go_on)
                end_modal();
        }
        pause_(session_pause);
    }
    run_loop::current().run_once();
    return true;
}

void window::set_pacer(pacer pause)
{
    pause_ = pause ? std::move(pause) : pacer(&sleep_on_this_thread);
}

void* window::content_view() const
{
    return native_ ? native_->content_view() : nullptr;
}

window_factory& window_factory::get_instance(std::string)
{
    // Built on first use, destroyed at process exit.
    static window_factory factory;
    return factory;
}

window_factory::window_factory() = default;

window_factory::~window_factory() = default;

} // namespace hv1
