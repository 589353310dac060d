/*
 * Keeps OpenFX parameters for a test host and serves them through the parameter suite, version 1.
 * A descriptor's param_set collects definitions through define. Copying that set builds an
 * instance set, whose param_objects start at each definition's kOfxParamPropDefault. Each suite
 * entry resolves its handle with from, which accepts only an object whose magic_ still equals
 * live_magic, and then calls a param_object member. That member locks the parameter's own mutex
 * and reads or writes either the plain value or the time-ordered key map. Accepted plug-in writes
 * are also logged for writes() to return, and the owning set supplies the current time and can
 * refuse writes.
 */
#include "testing/hosts/ofx/params.h"

#include <algorithm>
#include <cmath>

#include "testing/hosts/ofx/hand_out.h"
#include "testing/hosts/ofx/schemas.h"
#include "testing/hosts/ofx/suite_barrier.h"

namespace hv1::test::ofx {

namespace {

// kOfxParamPropIsAnimating; not in every set the plug-in sees, so updated only where defined.
constexpr const char* is_animating = kOfxParamPropIsAnimating;

// Only these kinds blend linearly between keys; every other kind steps, holding the earlier key's
// value.
constexpr bool interpolates(param_kind kind) noexcept
{
    return kind == param_kind::real || kind == param_kind::rgba || kind == param_kind::rgb;
}

} // namespace

std::optional<param_kind> param_kind_from_type(std::string_view type)
{
    // A function-local static, so the table is built once, on the first call, and C++ makes that
    // initialization thread-safe.
    static const std::map<std::string_view, param_kind> kinds = {
        {kOfxParamTypeDouble, param_kind::real},     {kOfxParamTypeInteger, param_kind::integer},
        {kOfxParamTypeBoolean, param_kind::boolean}, {kOfxParamTypeChoice, param_kind::choice},
        {kOfxParamTypeRGBA, param_kind::rgba},       {kOfxParamTypeRGB, param_kind::rgb},
        {kOfxParamTypeString, param_kind::string},   {kOfxParamTypeCustom, param_kind::custom},
        {kOfxParamTypePushButton, param_kind::push_button},
        {kOfxParamTypeGroup, param_kind::group},     {kOfxParamTypePage, param_kind::page},
    };
    const auto it = kinds.find(type);
    // A type name not listed here yields nullopt, which define turns into kOfxStatErrUnknown.
    return it == kinds.end() ? std::nullopt : std::optional(it->second);
}

// ---- param_object -----------------------------------------------------------

param_object::param_object(param_set& owner, param_kind kind, std::string type, std::string name, bool instance)
    : owner_(owner), kind_(kind), type_(std::move(type)), name_(std::move(name)), instance_(instance)
{
    // The property set is filled from the kind, type and name before the plug-in can see or change
    // it.
    define_param_properties(properties_, kind_, type_, name_);
}

// Builds an instance parameter bound to the instance's set. It copies the definition's properties,
// including any defaults the plug-in changed, and fills plain_ from them; keys and the write log
// start empty.
param_object::param_object(param_set& owner, const param_object& definition)
    : owner_(owner),
      kind_(definition.kind_),
      type_(definition.type_),
      name_(definition.name_),
      instance_(true),
      properties_(definition.properties_)
{
    // A new instance starts at the default the plug-in described.
    switch (kind_) {
    case param_kind::real:
        plain_.numbers[0] = properties_.get_double(kOfxParamPropDefault);
        break;
    case param_kind::integer:
    case param_kind::boolean:
    case param_kind::choice:
        // Integer, boolean and choice defaults are stored as doubles in numbers[0]; suite_get
        // rounds them back to int.
        plain_.numbers[0] = properties_.get_int(kOfxParamPropDefault);
        break;
    case param_kind::rgba:
    case param_kind::rgb:
        // RGBA reads four default components and RGB reads three, each by index into the default
        // property.
        for (std::size_t i = 0; i < number_count(); ++i)
            plain_.numbers[i] = properties_.get_double(kOfxParamPropDefault, static_cast<int>(i));
        break;
    case param_kind::string:
    case param_kind::custom:
        plain_.text = properties_.get_string(kOfxParamPropDefault);
        break;
    // Push buttons, groups and pages carry no value, so plain_ stays zeroed.
    default:
        break;
    }
}

param_object::~param_object()
{
    // Zeroed so that the marker no longer equals live_magic.
    magic_ = 0;
}

param_object* param_object::from(OfxParamHandle handle) noexcept
{
    auto* param = reinterpret_cast<param_object*>(handle);
    // A handle is accepted only when it is non-null and its magic_ equals live_magic; otherwise
    // the result is nullptr, which callers report as kOfxStatErrBadHandle.
    return param != nullptr && param->magic_ == live_magic ? param : nullptr;
}

bool param_object::has_value() const noexcept
{
    // Push buttons, groups and pages hold no value, and suite_get and suite_set reject them with
    // kOfxStatErrBadHandle.
    return kind_ != param_kind::push_button && kind_ != param_kind::group && kind_ != param_kind::page;
}

std::size_t param_object::number_count() const noexcept
{
    // Gives how many entries of numbers are in use; text kinds and valueless kinds give 0.
    switch (kind_) {
    case param_kind::rgba:
        return 4;
    case param_kind::rgb:
        return 3;
    case param_kind::real:
    case param_kind::integer:
    case param_kind::boolean:
    case param_kind::choice:
        return 1;
    default:
        return 0;
    }
}

// Host-side read of the unanimated value; keys are ignored here.
param_data param_object::plain_value() const
{
    const std::lock_guard lock(mutex_);
    return plain_;
}

// Replaces the plain value directly. No write is logged, and any existing keys still take
// precedence in value_at.
void param_object::set_plain_value(param_data value)
{
    const std::lock_guard lock(mutex_);
    plain_ = std::move(value);
}

// The caller must hold mutex_. Take a real parameter with keys {0: 10, 10: 30}. Time 2.5 finds
// after = key 10 and at_or_before = key 0, so t = 0.25 and the result is 15. Time -1 returns 10
// and time 12 returns 30, the nearest key in each case.
param_data param_object::value_at_locked(double time) const
{
    // With no keys, or for a text kind, the plain value applies at every time.
    if (keys_.empty() || is_text())
        return plain_;
    const auto after = keys_.upper_bound(time); // first key later than time
    // The time lies before the first key, so the first key's value holds.
    if (after == keys_.begin())
        return after->second;
    const auto at_or_before = std::prev(after);
    // Past the last key, for a stepping kind, or on an exact hit, there is no blending and the
    // earlier key holds. For an integer with keys {0: 1, 10: 5}, time 7 gives 1.
    if (after == keys_.end() || !interpolates(kind_) || at_or_before->first == time)
        return at_or_before->second;
    // The divisor is nonzero: after is strictly later than time, and time is strictly later than
    // at_or_before here, so t lies between 0 and 1.
    const double t = (time - at_or_before->first) / (after->first - at_or_before->first);
    // Starts zeroed, so unused components and the text stay empty in the result.
    param_data value;
    for (std::size_t i = 0; i < number_count(); ++i) {
        const double a = at_or_before->second.numbers[i];
        const double b = after->second.numbers[i];
        value.numbers[i] = a + (b - a) * t;
    }
    return value;
}

// Locking wrapper for host code; suite_get calls the unlocked form because it already holds the
// mutex.
param_data param_object::value_at(double time) const
{
    const std::lock_guard lock(mutex_);
    return value_at_locked(time);
}

void param_object::update_animating_locked()
{
    // Mirrors key presence: the property is 1 while at least one key exists and 0 once the last
    // key is gone.
    if (properties_.has(is_animating))
        properties_.set_int(is_animating, 0, keys_.empty() ? 0 : 1);
}

// The caller must hold mutex_. Text kinds are never keyed, so a timed write replaces their plain
// value. For other kinds, a key at an existing time is overwritten, never duplicated.
void param_object::set_key_locked(double time, param_data value)
{
    if (is_text()) {
        plain_ = std::move(value);
        return;
    }
    keys_[time] = std::move(value);
    update_animating_locked();
}

void param_object::set_key(double time, param_data value)
{
    const std::lock_guard lock(mutex_);
    set_key_locked(time, std::move(value));
}

std::size_t param_object::key_count() const
{
    const std::lock_guard lock(mutex_);
    return keys_.size();
}

// The times come out in ascending order because keys_ is an ordered map.
std::vector<double> param_object::key_times() const
{
    const std::lock_guard lock(mutex_);
    std::vector<double> times;
    for (const auto& key : keys_)
        times.push_back(key.first);
    return times;
}

// After this, value_at falls back to the plain value, which keying never changed.
void param_object::clear_keys()
{
    const std::lock_guard lock(mutex_);
    keys_.clear();
    update_animating_locked();
}

// Returns a copy, so the caller can inspect the log without holding the lock.
std::vector<param_write> param_object::writes() const
{
    const std::lock_guard lock(mutex_);
    return writes_;
}

void param_object::clear_writes()
{
    const std::lock_guard lock(mutex_);
    writes_.clear();
}

// Writes through the pointers the plug-in passed in the va_list. Text takes one const char**;
// integer, boolean and choice take one int*; real, RGB and RGBA take one double* per component.
// Descriptor parameters are rejected.
OfxStatus param_object::suite_get(va_list& args, std::optional<double> time)
{
    if (!instance_ || !has_value())
        return kOfxStatErrBadHandle;
    const std::lock_guard lock(mutex_);
    if (is_text()) {
        // Points into the stored text: valid until the value changes.
        *va_arg(args, const char**) = plain_.text.c_str();
        return kOfxStatOK;
    }
    // Without an explicit time, the owner's current time is used; this matters only when keys
    // exist.
    const param_data value = value_at_locked(time.value_or(owner_.current_time()));
    // Stepping kinds keep whole numbers as doubles, and lround converts them back, so 2.0 is
    // returned as 2.
    if (number_count() == 1 && kind_ != param_kind::real) {
        *va_arg(args, int*) = static_cast<int>(std::lround(value.numbers[0]));
        return kOfxStatOK;
    }
    // Real gives one double, RGB three and RGBA four, in r, g, b, a order.
    for (std::size_t i = 0; i < number_count(); ++i)
        *va_arg(args, double*) = value.numbers[i];
    return kOfxStatOK;
}

// Mirrors suite_get: it reads one const char*, one int, or one double per component by value, and
// all arguments are read before the lock is taken.
OfxStatus param_object::suite_set(va_list& args, std::optional<double> time)
{
    if (!instance_ || !has_value())
        return kOfxStatErrBadHandle;
    // Checked before any argument is read, so a refused write leaves the value, the keys and the
    // log untouched.
    if (owner_.refusing_writes())
        return kOfxStatFailed;
    param_data value;
    if (is_text()) {
        const char* text = va_arg(args, const char*);
        // A null string is rejected and never stored.
        if (text == nullptr)
            return kOfxStatErrValue;
        value.text = text;
    } else if (number_count() == 1 && kind_ != param_kind::real) {
        // Integer, boolean and choice values arrive as int through default argument promotion and
        // are stored widened to double.
        value.numbers[0] = va_arg(args, int);
    } else {
        for (std::size_t i = 0; i < number_count(); ++i)
            value.numbers[i] = va_arg(args, double);
    }

    const std::lock_guard lock(mutex_);
    // Each accepted write is logged before it is applied. The log keeps the explicit time, or
    // at_time false and time 0 when the plug-in gave no time.
    writes_.push_back({time.has_value(), time.value_or(0.0), value});
    // A timed write always keys, or sets the plain value for text. An untimed write keys at the
    // current time only when the parameter is already animated, so it never creates the first key.
    if (time.has_value())
        set_key_locked(*time, std::move(value));
    else if (!keys_.empty())
        set_key_locked(owner_.current_time(), std::move(value));
    else
        plain_ = std::move(value);
    return kOfxStatOK;
}

// nth counts keys in ascending time order. With keys at 1, 3 and 5, nth 1 gives 3 and nth 3 gives
// kOfxStatErrBadIndex.
OfxStatus param_object::suite_key_time(unsigned int nth, double* time) const
{
    const std::lock_guard lock(mutex_);
    if (time == nullptr)
        return kOfxStatErrValue;
    if (nth >= keys_.size())
        return kOfxStatErrBadIndex;
    *time = std::next(keys_.begin(), static_cast<std::ptrdiff_t>(nth))->first;
    return kOfxStatOK;
}

// A direction of 0 asks for a key exactly at time, a negative one for the last key before it, and
// a positive one for the first key after it. With keys at 1, 3 and 5 and time 3, these give
// indexes 1, 0 and 2. Time 6 with a positive direction finds nothing and returns kOfxStatFailed.
OfxStatus param_object::suite_key_index(double time, int direction, int* index) const
{
    const std::lock_guard lock(mutex_);
    if (index == nullptr)
        return kOfxStatErrValue;
    int i = 0;
    int found = -1;
    for (const auto& key : keys_) {
        // A negative search keeps overwriting found, so it ends on the latest key that is still
        // earlier than time.
        if ((direction == 0 && key.first == time) || (direction < 0 && key.first < time))
            found = i;
        // Keys are ascending, so the first later key is the answer and the loop can stop.
        if (direction > 0 && key.first > time) {
            found = i;
            break;
        }
        ++i;
    }
    if (found < 0)
        return kOfxStatFailed;
    *index = found;
    return kOfxStatOK;
}

OfxStatus param_object::suite_delete_key(double time)
{
    const std::lock_guard lock(mutex_);
    // Only an exact time matches; erase returns 0 when no key sits at that time.
    if (keys_.erase(time) == 0)
        return kOfxStatErrBadIndex;
    update_animating_locked();
    return kOfxStatOK;
}

// ---- param_set --------------------------------------------------------------

param_set::param_set() : instance_(false)
{
    // A descriptor's set: instance_ is false, so define is allowed and its parameters carry no
    // value.
    define_param_set_properties(properties_);
}

// Copies the descriptor's properties and makes one instance parameter per definition, in the same
// order. Each parameter refers back to this set for the current time and for write refusal.
param_set::param_set(const param_set& descriptor) : instance_(true), properties_(descriptor.properties_)
{
    // Holding the descriptor's lock keeps definitions from being added or removed while they are
    // copied.
    const std::lock_guard lock(descriptor.mutex_);
    for (const auto& definition : descriptor.params_)
        params_.push_back(std::make_unique<param_object>(*this, *definition));
}

param_set::~param_set()
{
    magic_ = 0;
}

param_set* param_set::from(OfxParamSetHandle handle) noexcept
{
    auto* set = reinterpret_cast<param_set*>(handle);
    return set != nullptr && set->magic_ == live_magic ? set : nullptr;
}

OfxStatus param_set::define(const char* type, const char* name, param_object** defined)
{
    // Only a descriptor set accepts definitions; an instance set reports kOfxStatErrBadHandle.
    if (instance_)
        return kOfxStatErrBadHandle;
    if (type == nullptr || name == nullptr)
        return kOfxStatErrValue;
    const std::optional<param_kind> kind = param_kind_from_type(type);
    if (!kind)
        return kOfxStatErrUnknown;
    const std::lock_guard lock(mutex_);
    // Names are unique within a set: a second definition with the same name fails with
    // kOfxStatErrExists and leaves the first one intact.
    for (const auto& param : params_)
        if (param->name() == name)
            return kOfxStatErrExists;
    // Kept in a unique_ptr, so the param_object's address, and with it its handle, stays fixed as
    // the vector grows.
    params_.push_back(std::make_unique<param_object>(*this, *kind, type, name, false));
    *defined = params_.back().get();
    return kOfxStatOK;
}

// A linear scan in definition order; the set keeps ownership of what is returned.
param_object* param_set::find(std::string_view name) const
{
    const std::lock_guard lock(mutex_);
    for (const auto& param : params_)
        if (param->name() == name)
            return param.get();
    return nullptr;
}

void param_set::remove(std::string_view name)
{
    const std::lock_guard lock(mutex_);
    // Destroys the matching parameter, so a later find or paramGetHandle for that name fails.
    std::erase_if(params_, [name](const auto& param) { return param->name() == name; });
}

// A snapshot of pointers in definition order; the set still owns the objects.
std::vector<param_object*> param_set::all() const
{
    const std::lock_guard lock(mutex_);
    std::vector<param_object*> result;
    for (const auto& param : params_)
        result.push_back(param.get());
    return result;
}

// ---- the suite --------------------------------------------------------------

namespace {

// On success the property handle is filled in only when the caller asked for it, and define's
// status is returned as it came.
OfxStatus param_define(OfxParamSetHandle set_handle, const char* type, const char* name, OfxPropertySetHandle* props)
{
    param_set* set = param_set::from(set_handle);
    if (set == nullptr)
        return kOfxStatErrBadHandle;
    param_object* defined = nullptr;
    const OfxStatus status = set->define(type, name, &defined);
    if (status == kOfxStatOK && props != nullptr)
        *props = defined->properties().handle();
    return status;
}

OfxStatus param_get_handle(OfxParamSetHandle set_handle, const char* name, OfxParamHandle* param,
                           OfxPropertySetHandle* props)
{
    param_set* set = param_set::from(set_handle);
    if (set == nullptr)
        return kOfxStatErrBadHandle;
    // A missing name gives kOfxStatErrUnknown, through hand_out_named.
    return hand_out_named(name, param, props, [set](const char* param_name) { return set->find(param_name); });
}

OfxStatus param_set_get_property_set(OfxParamSetHandle set_handle, OfxPropertySetHandle* props)
{
    return hand_out_properties<param_set>(set_handle, props);
}

OfxStatus param_get_property_set(OfxParamHandle handle, OfxPropertySetHandle* props)
{
    return hand_out_properties<param_object>(handle, props);
}

// The variadic getters and setters: the values in args go to (or come from)
// the parameter behind handle, at time or, without one, at the current time.
using value_access = OfxStatus (param_object::*)(va_list&, std::optional<double>);

// The variadic entry points cannot stand behind suite_barrier: the barrier
// is here instead.
OfxStatus pass_values(OfxParamHandle handle, value_access access, va_list& args, std::optional<double> time) noexcept
{
    try {
        param_object* param = param_object::from(handle);
        // Calls the chosen member through the pointer-to-member, so one exception barrier serves
        // all four variadic entries.
        return param != nullptr ? (param->*access)(args, time) : kOfxStatErrBadHandle;
    } catch (const std::bad_alloc&) {
        return kOfxStatErrMemory;
    } catch (...) {
        return kOfxStatErrUnknown;
    }
}

OfxStatus param_get_value(OfxParamHandle handle, ...)
{
    va_list args;
    // va_start needs the last named parameter, handle here and time in the timed variants. The
    // list is passed by reference so the member reads its arguments in place.
    va_start(args, handle);
    const OfxStatus status = pass_values(handle, &param_object::suite_get, args, std::nullopt);
    va_end(args);
    return status;
}

OfxStatus param_get_value_at_time(OfxParamHandle handle, OfxTime time, ...)
{
    va_list args;
    va_start(args, time);
    const OfxStatus status = pass_values(handle, &param_object::suite_get, args, time);
    va_end(args);
    return status;
}

// Derivatives and integrals are not offered: the shell never asks for them.
OfxStatus param_get_derivative(OfxParamHandle, OfxTime, ...)
{
    return kOfxStatErrUnsupported;
}

OfxStatus param_get_integral(OfxParamHandle, OfxTime, OfxTime, ...)
{
    return kOfxStatErrUnsupported;
}

OfxStatus param_set_value(OfxParamHandle handle, ...)
{
    va_list args;
    va_start(args, handle);
    const OfxStatus status = pass_values(handle, &param_object::suite_set, args, std::nullopt);
    va_end(args);
    return status;
}

OfxStatus param_set_value_at_time(OfxParamHandle handle, OfxTime time, ...)
{
    va_list args;
    va_start(args, time);
    const OfxStatus status = pass_values(handle, &param_object::suite_set, args, time);
    va_end(args);
    return status;
}

// Descriptor parameters have no keys to count and are rejected.
OfxStatus param_get_num_keys(OfxParamHandle handle, unsigned int* count)
{
    param_object* param = param_object::from(handle);
    if (param == nullptr || !param->is_instance())
        return kOfxStatErrBadHandle;
    if (count == nullptr)
        return kOfxStatErrValue;
    *count = static_cast<unsigned int>(param->key_count());
    return kOfxStatOK;
}

OfxStatus param_get_key_time(OfxParamHandle handle, unsigned int nth, OfxTime* time)
{
    param_object* param = param_object::from(handle);
    return param != nullptr ? param->suite_key_time(nth, time) : kOfxStatErrBadHandle;
}

OfxStatus param_get_key_index(OfxParamHandle handle, OfxTime time, int direction, int* index)
{
    param_object* param = param_object::from(handle);
    return param != nullptr ? param->suite_key_index(time, direction, index) : kOfxStatErrBadHandle;
}

OfxStatus param_delete_key(OfxParamHandle handle, OfxTime time)
{
    param_object* param = param_object::from(handle);
    return param != nullptr ? param->suite_delete_key(time) : kOfxStatErrBadHandle;
}

OfxStatus param_delete_all_keys(OfxParamHandle handle)
{
    param_object* param = param_object::from(handle);
    if (param == nullptr)
        return kOfxStatErrBadHandle;
    // Succeeds even when there are no keys; the animating property is updated wherever it is
    // defined.
    param->clear_keys();
    return kOfxStatOK;
}

// Copying between parameters is not offered.
OfxStatus param_copy(OfxParamHandle, OfxParamHandle, OfxTime, const OfxRangeD*)
{
    return kOfxStatErrUnsupported;
}

// The edit brackets only check the set handle; nothing is grouped or deferred.
OfxStatus param_edit_begin(OfxParamSetHandle set_handle, const char*)
{
    return param_set::from(set_handle) != nullptr ? kOfxStatOK : kOfxStatErrBadHandle;
}

OfxStatus param_edit_end(OfxParamSetHandle set_handle)
{
    return param_set::from(set_handle) != nullptr ? kOfxStatOK : kOfxStatErrBadHandle;
}

// Entries follow the member order of OfxParameterSuiteV1. The four variadic value entries are
// listed without guarded because pass_values catches exceptions for them.
const OfxParameterSuiteV1 suite_v1 = {
    guarded<param_define>,
    guarded<param_get_handle>,
    guarded<param_set_get_property_set>,
    guarded<param_get_property_set>,
    param_get_value,
    param_get_value_at_time,
    param_get_derivative,
    param_get_integral,
    param_set_value,
    param_set_value_at_time,
    guarded<param_get_num_keys>,
    guarded<param_get_key_time>,
    guarded<param_get_key_index>,
    guarded<param_delete_key>,
    guarded<param_delete_all_keys>,
    guarded<param_copy>,
    guarded<param_edit_begin>,
    guarded<param_edit_end>,
};

} // namespace

// Returns a reference to the one static table, which stays valid for the program's lifetime.
const OfxParameterSuiteV1& parameter_suite() noexcept
{
    return suite_v1;
}

} // namespace hv1::test::ofx
