#pragma once

// The host's property sets: named, typed, indexed values as the property
// suite hands them to a plug-in. Every set knows the properties it may hold
// (its schema, defined by the host); the suite answers with the standard's
// status codes: an unknown name gives kOfxStatErrUnknown, an index past the
// value count kOfxStatErrBadIndex, a value of the wrong type kOfxStatErrValue.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/ofx/ofx_api/ofx_api.h"

namespace hv1::test::ofx {

enum class prop_type { pointer, string, real, integer };

// A property holds a fixed number of values, or a variable number: setting
// the value just past the end of a variable property appends it.
inline constexpr int variable_dimension = -1;

class property_set {
public:
    property_set() = default;
    property_set(const property_set& other);
    property_set& operator=(const property_set&) = delete;
    virtual ~property_set();

    // ---- schema (host side) ----
    void define_int(const std::string& name, int dimension, std::initializer_list<int> values = {});
    void define_double(const std::string& name, int dimension, std::initializer_list<double> values = {});
    void define_string(const std::string& name, int dimension, std::initializer_list<const char*> values = {});
    void define_pointer(const std::string& name, int dimension, std::initializer_list<void*> values = {});
    bool has(std::string_view name) const;
    // Removes a property from the set (a host that does not offer it).
    void remove(std::string_view name);

    // ---- values (host side); throw std::out_of_range for a missing value ----
    int get_int(std::string_view name, int index = 0) const;
    double get_double(std::string_view name, int index = 0) const;
    std::string get_string(std::string_view name, int index = 0) const;
    void* get_pointer(std::string_view name, int index = 0) const;
    // The number of values the property holds now; -1 when there is no such property.
    int dimension(std::string_view name) const;
    void set_int(std::string_view name, int index, int value);
    void set_double(std::string_view name, int index, double value);
    void set_string(std::string_view name, int index, std::string value);
    void set_pointer(std::string_view name, int index, void* value);

    // ---- the property suite's view ----
    OfxPropertySetHandle handle() noexcept { return reinterpret_cast<OfxPropertySetHandle>(this); }
    // The set behind a handle, null for a null or foreign handle.
    static property_set* from(OfxPropertySetHandle handle) noexcept;

    OfxStatus suite_set(const char* name, int index, prop_type type, const void* value);
    OfxStatus suite_get(const char* name, int index, prop_type type, void* value);
    OfxStatus suite_reset(const char* name);
    OfxStatus suite_dimension(const char* name, int* count);

private:
    struct value_slot {
        void* pointer = nullptr;
        std::string text;
        double real = 0;
        int integer = 0;
    };
    struct property {
        prop_type type;
        int dimension;
        std::vector<value_slot> values;
        std::vector<value_slot> defaults;
    };

    property& define(const std::string& name, prop_type type, int dimension);
    const property& find(std::string_view name, prop_type type, int index) const;
    property& find(std::string_view name, prop_type type, int index, bool may_append);
    // The named property for a suite call, with mutex_ held; null for a null
    // or unknown name.
    property* lookup(const char* name);
    // The same for a typed read or write: kOfxStatErrUnknown for a null or
    // unknown name, kOfxStatErrValue for a property of another type.
    OfxStatus lookup(const char* name, prop_type type, property*& found);

    static constexpr std::uint32_t live_magic = 0x6f667870; // "pxfo"
    std::uint32_t magic_ = live_magic;
    mutable std::mutex mutex_;
    std::map<std::string, property, std::less<>> properties_;
};

// The property suite, version 1, over property_set.
const OfxPropertySuiteV1& property_suite() noexcept;

} // namespace hv1::test::ofx
