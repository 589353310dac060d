#include "shared/linux/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <utility>

#include "shared/linux/x11_screen.h"

namespace hv1 {

namespace {

struct x_freer {
    void operator()(void* data) const noexcept { XFree(data); }
};

// Asks the window manager, when there is one, to give the window the focus.
void ask_for_activation(const x11_display& display, Window window)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = display.atoms().net_active_window;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1; // from an application
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), display.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

} // namespace

window_placement place_window(Display* display, int width, int height, Window parent)
{
    const screen_layout layout = x11_screen_layout(display);
    const std::optional<screen_rect> parent_frame =
        parent != 0 ? x11_window_frame(display, parent) : std::optional<screen_rect>{};
    const screen_rect screen = pick_screen_for_parent(layout.screens, layout.main_screen, parent_frame);
    return {centred_window_frame(screen, width, height), screen};
}

x11_native_window::x11_native_window(std::shared_ptr<x11_display> display, const screen_rect& frame,
                                     const screen_rect& screen, const std::string& title, Window parent, kind role)
    : display_(std::move(display)), frame_(frame), screen_(screen)
{
    Display* x = display_->get();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(x, DefaultScreen(x));
    // Keys too: they reach the top-level when it has the focus and the
    // pointer is outside its content (x11_display::forward_keys).
    attributes.event_mask = StructureNotifyMask | KeyPressMask | KeyReleaseMask;
    window_ = XCreateWindow(x, display_->root(), frame.x, frame.y, static_cast<unsigned>(frame.width),
                            static_cast<unsigned>(frame.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWEventMask, &attributes);
    display_->add_target(window_, window_, this);

    set_title(title);
    Atom protocols[] = {display_->atoms().wm_delete_window};
    XSetWMProtocols(x, window_, protocols, 1);

    // Placed where we say, and not resizable.
    const std::unique_ptr<XSizeHints, x_freer> size(XAllocSizeHints());
    if (size) {
        size->flags = USPosition | PPosition | PSize | PMinSize | PMaxSize;
        size->x = frame.x;
        size->y = frame.y;
        size->width = size->min_width = size->max_width = frame.width;
        size->height = size->min_height = size->max_height = frame.height;
        XSetWMNormalHints(x, window_, size.get());
    }
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(x, window_, &hints);

    if (parent != 0)
        XSetTransientForHint(x, window_, parent);
    if (role == kind::dialog) {
        const Atom type = display_->atoms().net_wm_window_type_dialog;
        XChangeProperty(x, window_, display_->atoms().net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    }

    XFlush(x);
}

void x11_native_window::show()
{
    if (destroyed_)
        return;
    XMapRaised(display_->get(), window_);
    ask_for_activation(*display_, window_);
    XFlush(display_->get());
    visible_ = true;
}

x11_native_window::~x11_native_window()
{
    while (sessions_ > 0)
        end_session();
    if (!destroyed_) {
        // The windows inside (the frame, a dialog's face) learn first that
        // their ids die with this one.
        display_->forget_tree(window_);
        XDestroyWindow(display_->get(), window_);
        XFlush(display_->get());
    }
}

bool x11_native_window::is_visible() const
{
    return visible_ && !destroyed_;
}

void* x11_native_window::content_view() const
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
}

void x11_native_window::center()
{
    if (destroyed_)
        return;
    XMoveWindow(display_->get(), window_, frame_.x, frame_.y);
    XFlush(display_->get());
}

void x11_native_window::begin_session()
{
    display_->begin_session(window_);
    ++sessions_;
}

void x11_native_window::end_session()
{
    if (sessions_ == 0)
        return;
    display_->end_session(window_);
    --sessions_;
}

native_window::session_answer x11_native_window::run_session_once()
{
    display_->dispatch_pending();
    return destroyed_ ? session_answer::stop : session_answer::go_on;
}

void x11_native_window::handle_event(XEvent& event)
{
    switch (event.type) {
    case ClientMessage:
        if (event.xclient.message_type == display_->atoms().wm_protocols
            && static_cast<Atom>(event.xclient.data.l[0]) == display_->atoms().wm_delete_window && visible_) {
            // The close box hides the window; the session notices that it is
            // no longer open.
            XWithdrawWindow(display_->get(), window_, DefaultScreen(display_->get()));
            XFlush(display_->get());
            visible_ = false;
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_) {
            destroyed_ = true;
            sessions_ = 0; // forget_tree drops them
            display_->forget_tree(window_);
        }
        break;
    default:
        break;
    }
}

void x11_native_window::set_title(const std::string& title)
{
    const auto& atoms = display_->atoms();
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    XChangeProperty(display_->get(), window_, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace, bytes, length);
    XChangeProperty(display_->get(), window_, atoms.wm_name, atoms.utf8_string, 8, PropModeReplace, bytes, length);
}

std::shared_ptr<window> window_factory::create_window(rect rect, std::string title, void* parent)
{
    std::unique_ptr<native_window> native;
    if (auto display = x11_display::acquire()) {
        const auto parent_window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
        const window_placement placement = place_window(display->get(), rect.width, rect.height, parent_window);
        auto made = std::make_unique<x11_native_window>(std::move(display), placement.frame, placement.screen, title,
                                                        parent_window, x11_native_window::kind::normal);
        made->show();
        native = std::move(made);
    }
    return std::make_shared<window>(std::move(native));
}

} // namespace hv1
