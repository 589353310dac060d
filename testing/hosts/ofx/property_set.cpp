/*
 * Stores named, typed, multi-valued properties for a test host and serves them through the
 * property suite, version 1. Each property keeps a type, a declared dimension, its current value
 * slots and a copy of its defined values, which reset restores. Host code uses define_*, get_* and
 * set_*, and get_* and set_* throw std::out_of_range on a bad name, type or index. Suite entries
 * resolve a handle with from and call the suite_* members, which report the same failures as
 * OfxStatus codes. Writing one slot past the end of a variable-dimension property grows it by one.
 */
#include "testing/hosts/ofx/property_set.h"

#include <algorithm>
#include <stdexcept>

#include "testing/hosts/ofx/suite_barrier.h"

namespace hv1::test::ofx {

// Copies the source's properties under the source's lock; the new set has its own mutex.
property_set::property_set(const property_set& other)
{
    const std::lock_guard lock(other.mutex_);
    properties_ = other.properties_;
}

property_set::~property_set()
{
    magic_ = 0;
}

// Redefining an existing name replaces its type, its dimension and its values with dimension empty
// slots, and a dimension of zero or less starts with none. The define_* callers record the
// defaults afterwards.
property_set::property& property_set::define(const std::string& name, prop_type type, int dimension)
{
    const std::lock_guard lock(mutex_);
    property& p = properties_[name];
    p.type = type;
    p.dimension = dimension;
    p.values.assign(dimension > 0 ? static_cast<std::size_t>(dimension) : 0, value_slot{});
    return p;
}

void property_set::define_int(const std::string& name, int dimension, std::initializer_list<int> values)
{
    property& p = define(name, prop_type::integer, dimension);
    // Supplied values may outnumber the declared dimension and then extend it. define_int(name, 2,
    // {7}) gives [7, 0], and three values for dimension 1 give three slots.
    p.values.resize(std::max(p.values.size(), values.size()));
    std::size_t i = 0;
    for (const int v : values)
        p.values[i++].integer = v;
    // These defaults are what suite_reset later restores.
    p.defaults = p.values;
}

void property_set::define_double(const std::string& name, int dimension, std::initializer_list<double> values)
{
    property& p = define(name, prop_type::real, dimension);
    p.values.resize(std::max(p.values.size(), values.size()));
    std::size_t i = 0;
    for (const double v : values)
        p.values[i++].real = v;
    p.defaults = p.values;
}

void property_set::define_string(const std::string& name, int dimension, std::initializer_list<const char*> values)
{
    property& p = define(name, prop_type::string, dimension);
    p.values.resize(std::max(p.values.size(), values.size()));
    std::size_t i = 0;
    // Each text is copied into the slot's own string.
    for (const char* v : values)
        p.values[i++].text = v;
    p.defaults = p.values;
}

void property_set::define_pointer(const std::string& name, int dimension, std::initializer_list<void*> values)
{
    property& p = define(name, prop_type::pointer, dimension);
    p.values.resize(std::max(p.values.size(), values.size()));
    std::size_t i = 0;
    for (void* v : values)
        p.values[i++].pointer = v;
    p.defaults = p.values;
}

bool property_set::has(std::string_view name) const
{
    const std::lock_guard lock(mutex_);
    return properties_.find(name) != properties_.end();
}

void property_set::remove(std::string_view name)
{
    const std::lock_guard lock(mutex_);
    if (const auto it = properties_.find(name); it != properties_.end())
        properties_.erase(it);
}

// Read-only lookup for the getters. A missing name, a different type or an index outside the
// current slots throws std::out_of_range naming the property and the index.
const property_set::property& property_set::find(std::string_view name, prop_type type, int index) const
{
    const auto it = properties_.find(name);
    if (it == properties_.end() || it->second.type != type || index < 0 ||
        static_cast<std::size_t>(index) >= it->second.values.size())
        throw std::out_of_range("no such property value: " + std::string(name) + "[" + std::to_string(index) + "]");
    return it->second;
}

// Writable lookup for the setters. An index equal to the slot count appends one default slot when
// may_append is set and the property has variable_dimension. With two slots, set_int at index 2
// grows the property to three, while index 3 still throws.
property_set::property& property_set::find(std::string_view name, prop_type type, int index, bool may_append)
{
    const auto it = properties_.find(name);
    if (it == properties_.end() || it->second.type != type || index < 0)
        throw std::out_of_range("no such property: " + std::string(name));
    property& p = it->second;
    const auto i = static_cast<std::size_t>(index);
    if (i == p.values.size() && may_append && p.dimension == variable_dimension)
        p.values.emplace_back();
    if (i >= p.values.size())
        throw std::out_of_range("no such property value: " + std::string(name) + "[" + std::to_string(index) + "]");
    return p;
}

int property_set::get_int(std::string_view name, int index) const
{
    const std::lock_guard lock(mutex_);
    return find(name, prop_type::integer, index).values[static_cast<std::size_t>(index)].integer;
}

double property_set::get_double(std::string_view name, int index) const
{
    const std::lock_guard lock(mutex_);
    return find(name, prop_type::real, index).values[static_cast<std::size_t>(index)].real;
}

std::string property_set::get_string(std::string_view name, int index) const
{
    const std::lock_guard lock(mutex_);
    return find(name, prop_type::string, index).values[static_cast<std::size_t>(index)].text;
}

void* property_set::get_pointer(std::string_view name, int index) const
{
    const std::lock_guard lock(mutex_);
    return find(name, prop_type::pointer, index).values[static_cast<std::size_t>(index)].pointer;
}

// Counts the current slots, which can exceed the declared dimension after appends; -1 means there
// is no such property.
int property_set::dimension(std::string_view name) const
{
    const std::lock_guard lock(mutex_);
    const auto it = properties_.find(name);
    return it == properties_.end() ? -1 : static_cast<int>(it->second.values.size());
}

// Throws as find does when the name, the type or the index does not fit.
void property_set::set_int(std::string_view name, int index, int value)
{
    const std::lock_guard lock(mutex_);
    find(name, prop_type::integer, index, true).values[static_cast<std::size_t>(index)].integer = value;
}

void property_set::set_double(std::string_view name, int index, double value)
{
    const std::lock_guard lock(mutex_);
    find(name, prop_type::real, index, true).values[static_cast<std::size_t>(index)].real = value;
}

void property_set::set_string(std::string_view name, int index, std::string value)
{
    const std::lock_guard lock(mutex_);
    find(name, prop_type::string, index, true).values[static_cast<std::size_t>(index)].text = std::move(value);
}

void property_set::set_pointer(std::string_view name, int index, void* value)
{
    const std::lock_guard lock(mutex_);
    find(name, prop_type::pointer, index, true).values[static_cast<std::size_t>(index)].pointer = value;
}

// A handle is accepted only when it is non-null and carries live_magic; the destructor zeroes
// magic_.
property_set* property_set::from(OfxPropertySetHandle handle) noexcept
{
    auto* set = reinterpret_cast<property_set*>(handle);
    return set != nullptr && set->magic_ == live_magic ? set : nullptr;
}

// A null name finds nothing; callers already hold mutex_.
property_set::property* property_set::lookup(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const auto it = properties_.find(std::string_view(name));
    return it == properties_.end() ? nullptr : &it->second;
}

// Tells an unknown name (kOfxStatErrUnknown) apart from a known name of another type
// (kOfxStatErrValue).
OfxStatus property_set::lookup(const char* name, prop_type type, property*& found)
{
    found = lookup(name);
    if (found == nullptr)
        return kOfxStatErrUnknown;
    return found->type == type ? kOfxStatOK : kOfxStatErrValue;
}

// value points at one value of the C type matching type: void*, const char*, double or int. Status
// codes take the place of the exceptions that set_* throws.
OfxStatus property_set::suite_set(const char* name, int index, prop_type type, const void* value)
{
    const std::lock_guard lock(mutex_);
    property* found = nullptr;
    if (const OfxStatus status = lookup(name, type, found); status != kOfxStatOK)
        return status;
    property& p = *found;
    if (index < 0)
        return kOfxStatErrBadIndex;
    const auto i = static_cast<std::size_t>(index);
    // One slot past the end grows a variable-dimension property, as find does; a fixed-dimension
    // property answers kOfxStatErrBadIndex.
    if (i == p.values.size() && p.dimension == variable_dimension)
        p.values.emplace_back();
    if (i >= p.values.size())
        return kOfxStatErrBadIndex;
    value_slot& slot = p.values[i];
    switch (type) {
    case prop_type::pointer:
        slot.pointer = *static_cast<void* const*>(value);
        break;
    case prop_type::string: {
        const char* text = *static_cast<const char* const*>(value);
        if (text == nullptr)
            return kOfxStatErrValue;
        slot.text = text;
        break;
    }
    case prop_type::real:
        slot.real = *static_cast<const double*>(value);
        break;
    case prop_type::integer:
        slot.integer = *static_cast<const int*>(value);
        break;
    }
    return kOfxStatOK;
}

// Checks the name and the out pointer before locking. A negative or too-large index gives
// kOfxStatErrBadIndex, because reads never append.
OfxStatus property_set::suite_get(const char* name, int index, prop_type type, void* value)
{
    if (name == nullptr)
        return kOfxStatErrUnknown;
    if (value == nullptr)
        return kOfxStatErrValue;
    const std::lock_guard lock(mutex_);
    property* found = nullptr;
    if (const OfxStatus status = lookup(name, type, found); status != kOfxStatOK)
        return status;
    property& p = *found;
    if (index < 0 || static_cast<std::size_t>(index) >= p.values.size())
        return kOfxStatErrBadIndex;
    value_slot& slot = p.values[static_cast<std::size_t>(index)];
    switch (type) {
    case prop_type::pointer:
        *static_cast<void**>(value) = slot.pointer;
        break;
    case prop_type::string:
        // Stays valid until the property changes, as the standard promises.
        *static_cast<char**>(value) = slot.text.data();
        break;
    case prop_type::real:
        *static_cast<double*>(value) = slot.real;
        break;
    case prop_type::integer:
        *static_cast<int*>(value) = slot.integer;
        break;
    }
    return kOfxStatOK;
}

// Replaces the values with the defined ones, so a variable-dimension property returns to its
// defined length.
OfxStatus property_set::suite_reset(const char* name)
{
    const std::lock_guard lock(mutex_);
    property* const p = lookup(name);
    if (p == nullptr)
        return kOfxStatErrUnknown;
    p->values = p->defaults;
    return kOfxStatOK;
}

// Reports the current slot count, not the declared dimension.
OfxStatus property_set::suite_dimension(const char* name, int* count)
{
    if (name == nullptr)
        return kOfxStatErrUnknown;
    if (count == nullptr)
        return kOfxStatErrValue;
    const std::lock_guard lock(mutex_);
    const property* const p = lookup(name);
    if (p == nullptr)
        return kOfxStatErrUnknown;
    *count = static_cast<int>(p->values.size());
    return kOfxStatOK;
}

namespace {

// value is taken by copy and its address is handed over, which matches the pointer-to-value
// convention of suite_set.
template <prop_type Type, typename T>
OfxStatus set_one(OfxPropertySetHandle handle, const char* name, int index, T value)
{
    property_set* set = property_set::from(handle);
    return set != nullptr ? set->suite_set(name, index, Type, &value) : kOfxStatErrBadHandle;
}

// The N variants: Access (suite_set or suite_get) on values[0] to
// values[count - 1], stopping at the first failure.
template <auto Access, prop_type Type, typename Value>
OfxStatus each_of_many(OfxPropertySetHandle handle, const char* name, int count, Value* values)
{
    property_set* set = property_set::from(handle);
    if (set == nullptr)
        return kOfxStatErrBadHandle;
    // A count of 0 succeeds even with values null; a negative count fails with kOfxStatErrValue.
    if (count < 0 || (count > 0 && values == nullptr))
        return kOfxStatErrValue;
    // Slots are handled in order. With count 3 and a failure at index 1, values[0] has already
    // been processed when the error is returned.
    for (int i = 0; i < count; ++i)
        if (const OfxStatus status = (set->*Access)(name, i, Type, &values[i]); status != kOfxStatOK)
            return status;
    return kOfxStatOK;
}

// Setters read through const T, while getters write through T.
template <prop_type Type, typename T>
constexpr auto set_many = each_of_many<&property_set::suite_set, Type, const T>;

template <prop_type Type, typename T>
OfxStatus get_one(OfxPropertySetHandle handle, const char* name, int index, T* value)
{
    property_set* set = property_set::from(handle);
    return set != nullptr ? set->suite_get(name, index, Type, value) : kOfxStatErrBadHandle;
}

template <prop_type Type, typename T>
constexpr auto get_many = each_of_many<&property_set::suite_get, Type, T>;

OfxStatus prop_reset(OfxPropertySetHandle handle, const char* name)
{
    property_set* set = property_set::from(handle);
    return set != nullptr ? set->suite_reset(name) : kOfxStatErrBadHandle;
}

OfxStatus prop_dimension(OfxPropertySetHandle handle, const char* name, int* count)
{
    property_set* set = property_set::from(handle);
    return set != nullptr ? set->suite_dimension(name, count) : kOfxStatErrBadHandle;
}

// The order follows OfxPropertySuiteV1: four single setters, four many setters, the matching
// getters, then reset and dimension. The string getters hand out char*.
const OfxPropertySuiteV1 suite_v1 = {
    guarded<set_one<prop_type::pointer, void*>>,
    guarded<set_one<prop_type::string, const char*>>,
    guarded<set_one<prop_type::real, double>>,
    guarded<set_one<prop_type::integer, int>>,
    guarded<set_many<prop_type::pointer, void*>>,
    guarded<set_many<prop_type::string, const char*>>,
    guarded<set_many<prop_type::real, double>>,
    guarded<set_many<prop_type::integer, int>>,
    guarded<get_one<prop_type::pointer, void*>>,
    guarded<get_one<prop_type::string, char*>>,
    guarded<get_one<prop_type::real, double>>,
    guarded<get_one<prop_type::integer, int>>,
    guarded<get_many<prop_type::pointer, void*>>,
    guarded<get_many<prop_type::string, char*>>,
    guarded<get_many<prop_type::real, double>>,
    guarded<get_many<prop_type::integer, int>>,
    guarded<prop_reset>,
    guarded<prop_dimension>,
};

} // namespace

// The table is static, so the reference stays valid for the program's lifetime.
const OfxPropertySuiteV1& property_suite() noexcept
{
    return suite_v1;
}

} // namespace hv1::test::ofx
