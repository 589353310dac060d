/*
 * Implements the shared component base: initialize stores the host, lets the subclass add
 * parameters through init_component and snapshots their values as the default state, and terminate
 * undoes that. The state blob is a header plus one record per parameter holding its value and uid,
 * and set_state applies records by uid rather than by position. Undo positions are integers that
 * keep growing, mapped onto 32 slots; save_state writes snapshots only while a view is open, and
 * undo, redo and jumps restore them through set_state.
 */
#include "shared/ccomponent.h"

#include <algorithm>
#include <utility>

#include "shared/ihost.h"
#include "shared/iparameter.h"
#include "shared/iutils.h"
#include "shared/iview.h"
#include "shared/param_rules.h"

namespace hv1 {

ccomponent_v1::ccomponent_v1()
{
    // Starts with an empty ring, so neither undo nor redo can move from position 0.
    flush_state_stack();
}

ccomponent_v1::~ccomponent_v1() = default;

bool ccomponent_v1::query_interface(const std::string& name, iobject** out)
{
    return query_by_id(this, ifc_id, name, out);
}

std::shared_ptr<iview_v1> ccomponent_v1::create_view() { return {}; }
std::string ccomponent_v1::get_name() const { return "Velmora"; }
std::string ccomponent_v1::get_vendor() const { return "Halvorn"; }
std::string ccomponent_v1::get_com_identifier() const { return "com.halvorn." + get_bundle_name(); }
version_info ccomponent_v1::get_version() const { return framework_version; }
std::shared_ptr<ihost_v1> ccomponent_v1::get_host() { return host_; }
void ccomponent_v1::init_component() {}
std::shared_ptr<iview_v1> ccomponent_v1::get_view() { return view_; }
void ccomponent_v1::notify(event) {}
void ccomponent_v1::transform_pixel(std::int64_t, std::int64_t, const argb_float*, argb_float*) {}
void ccomponent_v1::idle() {}
void ccomponent_v1::save_cancel_state() { cancel_state_ = get_state(); }
bool ccomponent_v1::reset_to_default() { return set_state(initial_state_, false); }

void ccomponent_v1::add_parameter(std::shared_ptr<iparameter_v1> parameter)
{
    parameters_.push_back(std::move(parameter));
}

void ccomponent_v1::keep_view(std::shared_ptr<iview_v1> view) { view_ = std::move(view); }

void ccomponent_v1::initialize(std::shared_ptr<ihost_v1> host)
{
    // A null host is ignored and the component stays uninitialised.
    if (!host)
        return;
    host_ = std::move(host);
    try {
        init_component();
        host_->notify(event{event_initialized, invalid_id, {}, {}});
        // Taken after the subclass has added its parameters and the host has seen the initialised
        // event, so reset_to_default returns to these values.
        initial_state_ = get_state();
    } catch (...) {
        // An initialisation that failed part way (out of memory) leaves the
        // component as it was before, so that it can be initialised again.
        parameters_.clear();
        initial_state_.clear();
        host_.reset();
        throw;
    }
}

void ccomponent_v1::terminate()
{
    // Does nothing when the component was never initialised or is already terminated.
    if (!host_)
        return;
    // The view is released before the host is told.
    view_.reset();
    host_->notify(event{event_terminated, invalid_id, {}, {}});
    while (!parameters_.empty())
        parameters_.erase(parameters_.begin());
    // The host goes last, so the object can be initialised again.
    host_.reset();
}

bool ccomponent_v1::is_state_rejected(const std::vector<std::uint8_t>&, bool, std::string& reason)
{
    // The default accepts every blob and reports an empty reason.
    reason.clear();
    return false;
}

std::vector<std::uint8_t> ccomponent_v1::get_state()
{
    const int n = get_parameter_count();
    // No parameters give an empty blob, not a header alone.
    if (n < 1)
        return {};
    component_state state = make_state(n);
    for (int i = 0; i < n; ++i) {
        const auto& parameter = parameters_[static_cast<std::size_t>(i)];
        // Record i holds parameter i's current value and uid, in the order the parameters were
        // added.
        write_state_record(state, static_cast<std::size_t>(i), {parameter->get_param_value(), parameter->get_uid()});
    }
    return state;
}

std::size_t ccomponent_v1::get_state_size() const
{
    return state_header_size + state_record_size * static_cast<std::size_t>(get_parameter_count());
}

bool ccomponent_v1::set_state(const std::vector<std::uint8_t>& state, bool from_host)
{
    std::int32_t count = 0;
    // Fails with no parameters or an unreadable count; a count of zero or below succeeds without
    // changing anything.
    if (get_parameter_count() <= 0 || !read_state_count(state, count))
        return false;
    if (count <= 0)
        return true;

    // A count larger than the bytes hold applies the complete records only.
    const std::size_t usable = std::min(static_cast<std::size_t>(count), complete_state_records(state));
    // Example: a count of 10 in bytes that hold 3 whole records applies records 0 to 2.
    for (std::size_t i = 0; i < usable; ++i) {
        state_record record = read_state_record(state, i);
        const auto parameter = get_parameter(record.id);
        // A record naming no parameter goes to handle_unknown_parameter, and the records after it
        // are still applied.
        if (!parameter) {
            handle_unknown_parameter(record.id, record.value, from_host);
            continue;
        }
        // Only the kind and the value come from the blob; range and default are live.
        const param_value live = parameter->get_param_value();
        record.value.default_value = live.default_value;
        record.value.min = live.min;
        record.value.max = live.max;
        parameter->set_param_value(record.value, from_host);
    }
    return true;
}

void ccomponent_v1::handle_unknown_parameter(hv1::uid id, const param_value&, bool)
{
    // Without a host the record is dropped without notice.
    if (host_)
        host_->notify(event{event_unknown_parameter, id, {}, {}});
}

// ---- undo ring --------------------------------------------------------------

component_state& ccomponent_v1::slot(int position)
{
    // Positions may be any int, including negative ones; the double modulo maps them onto 0 to 31,
    // e.g. 33 to 1 and -1 to 31.
    return undo_ring_[static_cast<std::size_t>(((position % undo_slots) + undo_slots) % undo_slots)];
}

void ccomponent_v1::flush_state_stack()
{
    top_ = count_ = current_ = 0;
    // Frees slot 0 by swapping it with an empty state; the other slots keep their bytes but lie
    // outside the reachable range.
    component_state().swap(slot(0));
}

int ccomponent_v1::save_state(bool push)
{
    const int entry = current_;
    // Returns the position without saving while no view is open or while undo, redo or a jump is
    // restoring a snapshot.
    if (!view_ || !view_->is_open() || in_undo_ || in_redo_)
        return entry;
    slot(current_) = get_state();
    // A push moves to a new top, dropping any redo positions above the old current one.
    if (push) {
        // Positions kept below the new top, capped at 31 so the oldest reachable slot is never the
        // one the top reuses. Example: top 5, depth 5, current 3 gives 5 − 2 + 1 = 4, so the ring
        // then spans positions 0 to 4.
        const std::int32_t depth = std::min(count_ - (top_ - current_) + 1, undo_slots - 1);
        current_ = current_ + 1;
        top_ = current_;
        count_ = depth;
    }
    return entry;
}

void ccomponent_v1::undo()
{
    in_undo_ = true;
    // Undo stops at top_ − count_, the oldest position still held.
    if (current_ > top_ - count_) {
        current_ = current_ - 1;
        set_state(slot(current_), false);
    }
    in_undo_ = false;
}

void ccomponent_v1::redo()
{
    in_redo_ = true;
    if (current_ < top_) {
        current_ = current_ + 1;
        set_state(slot(current_), false);
    }
    in_redo_ = false;
}

void ccomponent_v1::jump_undo_stack(int position)
{
    // Equal positions do nothing; otherwise the direction flag is raised so save_state records
    // nothing during the restore.
    if (position == current_)
        return;
    (position < current_ ? in_undo_ : in_redo_) = true;
    // Positions outside top_ − count_ to top_ are ignored and current_ stays.
    if (top_ - count_ <= position && position <= top_) {
        set_state(slot(position), false);
        current_ = position;
    }
    in_undo_ = in_redo_ = false;
}

// ---- parameters -------------------------------------------------------------

int ccomponent_v1::get_parameter_count() const { return static_cast<int>(parameters_.size()); }

std::shared_ptr<iparameter_v1> ccomponent_v1::get_parameter(int index)
{
    if (index < 0 || index >= get_parameter_count())
        return {};
    return parameters_[static_cast<std::size_t>(index)];
}

std::shared_ptr<iparameter_v1> ccomponent_v1::get_parameter(hv1::uid id)
{
    for (const auto& parameter : parameters_) {
        if (parameter->get_uid() == id)
            return parameter;
    }
    return {};
}

std::shared_ptr<iparameter_v1> ccomponent_v1::get_parameter(std::string name)
{
    return get_parameter(hv1::uid(name));
}

// ---- bypass, reset, cancel, manual -----------------------------------------

std::shared_ptr<iparameter_v1> ccomponent_v1::bypass_parameter()
{
    for (const auto& parameter : parameters_) {
        // The first parameter flagged as bypass is the one every bypass call uses.
        if (parameter->get_flags() & param_flag_bypass)
            return parameter;
    }
    return {};
}

bool ccomponent_v1::has_bypass() { return bypass_parameter() != nullptr; }

bool ccomponent_v1::get_bypass()
{
    const auto parameter = bypass_parameter();
    // False when there is no bypass parameter.
    return parameter && param_bool(parameter->get_param_value());
}

void ccomponent_v1::set_bypass(bool on)
{
    if (const auto parameter = bypass_parameter()) {
        param_value record = parameter->get_param_value();
        // Only the first value byte changes; the rest of the record stays as the parameter
        // reported it.
        record.value.bytes[0] = on ? 1 : 0;
        parameter->set_param_value(record, false);
    }
}

bool ccomponent_v1::cancel_effect()
{
    if (host_)
        host_->notify(event{event_cancel, invalid_id, {}, {}});
    // Restores the snapshot from the last save_cancel_state, after the host has been told.
    return set_state(cancel_state_, false);
}

void ccomponent_v1::open_manual()
{
    iutils::get_instance()->open_url(manual_url);
}

} // namespace hv1
