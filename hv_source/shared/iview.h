#pragma once

#include <cstdint>
#include <memory>

#include "shared/iobject.h"

namespace hv1 {

class iparameter_v1;
class window; // the native window the editor view lives in

struct rect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// The size an editor view asks for.
struct view_size {
    std::int32_t width;
    std::int32_t height;
};

// Told of every real parameter change while the view is open; not owned.
class iparameter_change_listener_v1 {
public:
    virtual void parameter_changed(std::shared_ptr<iparameter_v1> parameter, bool from_host) = 0;

protected:
    ~iparameter_change_listener_v1() = default;
};

// The editor view of a component, shown in a native window of its own.
class iview_v1 : public iobject, public std::enable_shared_from_this<iview_v1> {
public:
    virtual view_size get_rect() const = 0;
    virtual bool open(std::shared_ptr<window> native_window) = 0;
    virtual void close() = 0;
    virtual bool is_open() = 0;
    virtual bool is_editing() = 0;
    virtual bool idle() = 0;
    virtual void init_view() = 0;
    virtual void set_control_from_parameter(std::shared_ptr<iparameter_v1> parameter, bool from_host) = 0;
    virtual void update_controls(bool from_host) = 0;
    virtual void register_parameter_change_listener(iparameter_change_listener_v1* listener) = 0;
    virtual void unregister_parameter_change_listener(iparameter_change_listener_v1* listener) = 0;
};

} // namespace hv1
