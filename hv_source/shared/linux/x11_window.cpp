#include "shared/linux/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdint>
#include <utility>

#include "shared/iutils.h"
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
                                     const screen_rect& screen, const std::string& title, Window parent)
    : display_(std::move(display)), frame_(frame), screen_(screen)
{
    const x11_visual& visual = display_->visual();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = visual.black_pixel();
    // Keys too: they reach the top-level when it has the focus and the
    // pointer is outside its content (x11_display::forward_keys).
    attributes.event_mask = StructureNotifyMask | KeyPressMask | KeyReleaseMask;
    window_ = visual.create_window(display_->root(), frame, CWBackPixel | CWEventMask, attributes);
    try {
        display_->add_target(window_, window_, this);
        set_properties(title, parent);
    } catch (...) {
        // Not made: no window stays behind, and no event finds this object.
        display_->remove_target(window_);
        XDestroyWindow(display_->get(), window_);
        XFlush(display_->get());
        throw;
    }
    XFlush(display_->get());
}

void x11_native_window::set_properties(const std::string& title, Window parent)
{
    Display* x = display_->get();
    const auto& atoms = display_->atoms();

    // Placed where we say, and not resizable.
    const std::unique_ptr<XSizeHints, x_freer> size(XAllocSizeHints());
    if (size) {
        size->flags = USPosition | PPosition | PSize | PMinSize | PMaxSize;
        size->x = frame_.x;
        size->y = frame_.y;
        size->width = size->min_width = size->max_width = frame_.width;
        size->height = size->min_height = size->max_height = frame_.height;
    }
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    // The host's windows and ours are told apart by the bundle's name.
    std::string name = get_bundle_name();
    std::string window_class = "Velmora";
    XClassHint class_hint{name.data(), window_class.data()};
    // WM_NAME and WM_ICON_NAME as ICCCM readers expect them (Latin-1 text, or
    // compound text for what Latin-1 cannot hold), the hints, WM_CLASS, and
    // WM_CLIENT_MACHINE, which gives _NET_WM_PID its meaning.
    Xutf8SetWMProperties(x, window_, title.c_str(), title.c_str(), nullptr, 0, size.get(), &hints, &class_hint);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    XChangeProperty(x, window_, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace, bytes,
                    static_cast<int>(title.size()));
    const long pid = static_cast<long>(::getpid());
    XChangeProperty(x, window_, atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    Atom protocols[] = {atoms.wm_delete_window};
    XSetWMProtocols(x, window_, protocols, 1);

    // A modal dialog of its host: a title bar with a close box only, and
    // nothing but moving and closing.
    enum : long { functions_hint = 1, decorations_hint = 2 };
    enum : long { function_move = 4, function_close = 32 };
    enum : long { decoration_border = 2, decoration_title = 8, decoration_menu = 16 };
    const long motif[5] = {functions_hint | decorations_hint, function_move | function_close,
                           decoration_border | decoration_title | decoration_menu, 0, 0};
    XChangeProperty(x, window_, atoms.motif_wm_hints, atoms.motif_wm_hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    const Atom type = atoms.net_wm_window_type_dialog;
    XChangeProperty(x, window_, atoms.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    // Above the host while the host waits for it: over the host's window
    // when it names one, else over every ordinary window. Read by the window
    // manager when the window is first shown.
    Atom state = atoms.net_wm_state_above;
    if (parent != 0) {
        XSetTransientForHint(x, window_, parent);
        state = atoms.net_wm_state_modal;
    }
    XChangeProperty(x, window_, atoms.net_wm_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&state), 1);
}

void x11_native_window::show()
{
    if (!display_ || destroyed_)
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
    release();
}

void x11_native_window::release()
{
    if (!display_)
        return;
    if (!destroyed_) {
        // The windows inside (the frame, a dialog's face) learn first that
        // their ids die with this one.
        display_->forget_tree(window_);
        XDestroyWindow(display_->get(), window_);
        XFlush(display_->get());
        destroyed_ = true;
    }
    display_.reset();
}

bool x11_native_window::is_visible() const
{
    return display_ && visible_ && !destroyed_ && !display_->lost();
}

void* x11_native_window::content_view() const
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
}

void x11_native_window::center()
{
    if (!display_ || destroyed_)
        return;
    XMoveWindow(display_->get(), window_, frame_.x, frame_.y);
    XFlush(display_->get());
}

void x11_native_window::begin_session()
{
    if (!display_)
        return;
    display_->begin_session(window_);
    ++sessions_;
}

void x11_native_window::end_session()
{
    if (sessions_ > 0) {
        display_->end_session(window_);
        --sessions_;
    }
    if (sessions_ == 0 && !is_visible())
        release();
}

native_window::session_answer x11_native_window::run_session_once()
{
    if (!display_)
        return session_answer::stop;
    display_->dispatch_pending();
    return destroyed_ || display_->lost() ? session_answer::stop : session_answer::go_on;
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

std::shared_ptr<window> window_factory::create_window(rect rect, std::string title, void* parent)
{
    std::unique_ptr<native_window> native;
    if (auto display = x11_display::acquire()) {
        const auto parent_window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
        const window_placement placement = place_window(display->get(), rect.width, rect.height, parent_window);
        auto made = std::make_unique<x11_native_window>(std::move(display), placement.frame, placement.screen, title,
                                                        parent_window);
        made->show();
        native = std::move(made);
    }
    return std::make_shared<window>(std::move(native));
}

std::shared_ptr<void> window_factory::hold_desktop()
{
    return x11_display::acquire();
}

} // namespace hv1
