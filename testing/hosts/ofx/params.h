#pragma once

// Parameters as the host keeps them: definitions made on the descriptor by
// paramDefine, and the instances' parameters made from them, with values and
// animation. The parameter suite, version 1, works on both.
//
// Animation: a parameter is animated while it has at least one key. Between
// keys a double or RGBA parameter is interpolated linearly, an integer,
// boolean or choice parameter holds the value of the last key at or before
// the time; before the first key and after the last the nearest key holds.
// A text (string or custom) parameter is never animated: setting it at a time
// sets its plain value. paramGetValue of an animated parameter reads at the
// instance's current time, and paramSetValue of an animated parameter adds
// or replaces the key at that time; otherwise both use the plain value.

#include <array>
#include <atomic>
#include <cstdarg>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/ofx/ofx_api/ofx_api.h"
#include "testing/hosts/ofx/property_set.h"

namespace hv1::test::ofx {

enum class param_kind { real, integer, boolean, choice, rgba, rgb, string, custom, push_button, group, page };

// The kind of an OpenFX parameter type name, empty for a type the host does
// not offer.
std::optional<param_kind> param_kind_from_type(std::string_view type);

// One value: up to four numbers (a double, an int, a boolean 0 or 1, or r, g,
// b, a) or a text.
struct param_data {
    std::array<double, 4> numbers{};
    std::string text;
};

// A value the plug-in wrote through paramSetValue or paramSetValueAtTime.
struct param_write {
    bool at_time = false; // paramSetValueAtTime
    double time = 0;      // its time (at_time only)
    param_data value;
};

class param_set;

class param_object {
public:
    param_object(param_set& owner, param_kind kind, std::string type, std::string name, bool instance);
    param_object(param_set& owner, const param_object& definition); // an instance of a definition
    ~param_object();
    param_object(const param_object&) = delete;
    param_object& operator=(const param_object&) = delete;

    param_kind kind() const noexcept { return kind_; }
    const std::string& type() const noexcept { return type_; }
    const std::string& name() const noexcept { return name_; }
    bool is_instance() const noexcept { return instance_; }
    property_set& properties() noexcept { return properties_; }
    const property_set& properties() const noexcept { return properties_; }

    OfxParamHandle handle() noexcept { return reinterpret_cast<OfxParamHandle>(this); }
    static param_object* from(OfxParamHandle handle) noexcept;

    // ---- values (host side) ----
    param_data plain_value() const;
    void set_plain_value(param_data value);
    // The value at a time: interpolated between keys when animated, else plain.
    param_data value_at(double time) const;
    void set_key(double time, param_data value);
    std::size_t key_count() const;
    std::vector<double> key_times() const;
    void clear_keys();
    std::vector<param_write> writes() const;
    void clear_writes();

    // ---- the parameter suite's view ----
    OfxStatus suite_get(va_list& args, std::optional<double> time);
    OfxStatus suite_set(va_list& args, std::optional<double> time);
    OfxStatus suite_key_time(unsigned int nth, double* time) const;
    OfxStatus suite_key_index(double time, int direction, int* index) const;
    OfxStatus suite_delete_key(double time);

private:
    bool has_value() const noexcept;
    bool is_text() const noexcept { return kind_ == param_kind::string || kind_ == param_kind::custom; }
    std::size_t number_count() const noexcept;
    param_data value_at_locked(double time) const;
    void set_key_locked(double time, param_data value);
    void update_animating_locked();

    static constexpr std::uint32_t live_magic = 0x6f667072; // "rpfo"
    std::uint32_t magic_ = live_magic;
    param_set& owner_;
    param_kind kind_;
    std::string type_;
    std::string name_;
    bool instance_;
    property_set properties_;

    mutable std::mutex mutex_;
    param_data plain_;
    std::map<double, param_data> keys_;
    std::vector<param_write> writes_;
};

// The parameters of a descriptor or of an instance, in definition order.
class param_set {
public:
    param_set();                                 // a descriptor's set
    explicit param_set(const param_set& descriptor); // an instance's set, values at the defaults
    ~param_set();
    param_set& operator=(const param_set&) = delete;

    bool is_instance() const noexcept { return instance_; }
    property_set& properties() noexcept { return properties_; }

    OfxParamSetHandle handle() noexcept { return reinterpret_cast<OfxParamSetHandle>(this); }
    static param_set* from(OfxParamSetHandle handle) noexcept;

    OfxStatus define(const char* type, const char* name, param_object** defined);
    param_object* find(std::string_view name) const;
    // Drops a parameter, as a host that lost it (the plug-in's handle lookup then fails).
    void remove(std::string_view name);
    std::vector<param_object*> all() const;

    // The time that paramGetValue and paramSetValue use for animated parameters.
    double current_time() const noexcept { return current_time_.load(); }
    void set_current_time(double time) noexcept { current_time_.store(time); }

    // While set, paramSetValue and paramSetValueAtTime fail with
    // kOfxStatFailed and change nothing, as hosts that allow writes only
    // outside a render do.
    bool refusing_writes() const noexcept { return refusing_writes_.load(); }
    void set_refusing_writes(bool refusing) noexcept { refusing_writes_.store(refusing); }

private:
    static constexpr std::uint32_t live_magic = 0x6f667073; // "spfo"
    std::uint32_t magic_ = live_magic;
    bool instance_;
    property_set properties_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<param_object>> params_;
    std::atomic<double> current_time_{0.0};
    std::atomic<bool> refusing_writes_{false};
};

const OfxParameterSuiteV1& parameter_suite() noexcept;

} // namespace hv1::test::ofx
