/*
 * Declares the abstract interface one effect instance offers the host shells. It covers identity
 * and version, attaching to a host through initialize and terminate, and state as byte vectors
 * with an undo stack. It also covers parameter lookup, the editor view, event notification, the
 * per-pixel transform and the bypass switch. It derives from iobject for query_interface. It also
 * derives from enable_shared_from_this, so shared_from_this works only on a component already
 * owned by a std::shared_ptr.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/argb_float.h"
#include "shared/event.h"
#include "shared/iobject.h"
#include "shared/uid.h"
#include "shared/value_types.h"

namespace hv1 {

// These are only declared here, because the interface names them solely through std::shared_ptr.
class ihost_v1;
class iparameter_v1;
class iview_v1;

// One effect instance as the host shells see it.
class icomponent_v1 : public iobject, public std::enable_shared_from_this<icomponent_v1> {
public:
    virtual std::shared_ptr<iview_v1> create_view() = 0;
    virtual std::string get_name() const = 0;
    virtual std::string get_vendor() const = 0;
    virtual std::string get_com_identifier() const = 0;
    virtual version_info get_version() const = 0;
    virtual std::shared_ptr<ihost_v1> get_host() = 0;
    virtual void initialize(std::shared_ptr<ihost_v1> host) = 0;
    virtual void terminate() = 0;
    virtual void init_component() = 0;
    // The verdict is the return value, and the explanation comes back through reason.
    virtual bool is_state_rejected(const std::vector<std::uint8_t>& state, bool from_host, std::string& reason) = 0;
    virtual bool set_state(const std::vector<std::uint8_t>& state, bool from_host) = 0;
    virtual std::vector<std::uint8_t> get_state() = 0;
    virtual std::size_t get_state_size() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void save_cancel_state() = 0;
    virtual int save_state(bool push) = 0;
    virtual void jump_undo_stack(int position) = 0;
    virtual void flush_state_stack() = 0;
    // Valid indices run from 0 to count-1, and parameter_index_of walks exactly that range.
    virtual int get_parameter_count() const = 0;
    // This overload can return null; parameter_index_of skips a null entry.
    virtual std::shared_ptr<iparameter_v1> get_parameter(int index) = 0;
    virtual std::shared_ptr<iparameter_v1> get_parameter(hv1::uid id) = 0;
    // The name is taken by value, so a call copies or moves the string.
    virtual std::shared_ptr<iparameter_v1> get_parameter(std::string name) = 0;
    virtual std::shared_ptr<iview_v1> get_view() = 0;
    virtual void notify(event e) = 0;
    // Called from many render threads at once; must not change the component.
    virtual void transform_pixel(std::int64_t x, std::int64_t y, const argb_float* in, argb_float* out) = 0;
    virtual void open_manual() = 0;
    virtual void idle() = 0;
    virtual bool has_bypass() = 0;
    virtual void set_bypass(bool on) = 0;
    virtual bool get_bypass() = 0;
    virtual bool reset_to_default() = 0;
    virtual bool cancel_effect() = 0;
};

} // namespace hv1
