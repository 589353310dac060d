/*
 * Implements the shared parameter record: a current and a previous value, an enabled flag and a
 * reset flag, plus text conversion in the classic locale. A set first checks the type, clamps, and
 * drops the value when the parameter is disabled or the value is invalid. An accepted set is
 * reported to the host adapter, and only a change from the previous value reaches the component's
 * view. The owner and the host are held weakly, so either may be gone, and the calls that need
 * them then do nothing.
 */
#include "shared/cparameter.h"

#include <charconv>
#include <cstdio>
#include <locale>
#include <sstream>
#include <utility>

#include "shared/event.h"
#include "shared/icomponent.h"
#include "shared/ihost.h"
#include "shared/iview.h"
#include "shared/param_rules.h"

namespace hv1 {
namespace {

// Reads one value as an input stream does, in the classic locale whatever the
// host set; the target is written only on success.
template <typename T>
bool read_from_text(const std::string& text, T& target, std::ios_base& (*manipulator)(std::ios_base&) = nullptr)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    if (manipulator != nullptr)
        in >> manipulator;
    T parsed{};
    if (!(in >> parsed))
        return false;
    target = parsed;
    return true;
}

std::string color_to_text(const param_argb& c)
{
    // Each lane in 0..1 scales to a byte by truncation: 0.5 gives 127, written as 7f.
    const auto byte = [](float lane) { return static_cast<unsigned>(lane * 255.0f); };
    // Nine characters for #aarrggbb plus the terminator.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.a), byte(c.r), byte(c.g), byte(c.b));
    return text;
}

bool color_from_text(const std::string& text, param_argb& c)
{
    std::string digits;
    for (const char ch : text) {
        // Everything but hex digits is skipped, so "#ff8000ff" and "ff 80 00 ff" read the same.
        if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))
            digits += ch;
    }
    std::uint32_t x = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), x, 16);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return false; // no digits, or more than 32 bits of them
    // Short input fills from the low lane up: "ff" gives alpha, red and green 0 and blue 1.
    c.a = static_cast<float>(x >> 24) / 255.0f;
    c.r = static_cast<float>((x >> 16) & 255u) / 255.0f;
    c.g = static_cast<float>((x >> 8) & 255u) / 255.0f;
    c.b = static_cast<float>(x & 255u) / 255.0f;
    return true;
}

} // namespace

cparameter_v1::cparameter_v1(std::weak_ptr<icomponent_v1> component, std::string name, param_type kind)
    : component_(std::move(component))
    , current_(make_param_value(param_type_none))
    , previous_(make_param_value(param_type_none))
    , name_(std::move(name))
    , id_(name_)
{
    // The host is looked up once here; if the component cannot be locked at this point, host_
    // stays empty and no host event is ever sent.
    if (const auto owner = component_.lock())
        host_ = owner->get_host();
    // Only the type is set here; the typed constructors fill the rest through init_current.
    current_.type = kind;
}

void cparameter_v1::init_current(const param_value& record)
{
    current_ = record;
    // previous_ matches current_, so a fresh parameter is not dirty.
    previous_ = current_;
}

bool cparameter_v1::query_interface(const std::string& name, iobject** out)
{
    return query_by_id(this, ifc_id, name, out);
}

std::string cparameter_v1::get_name() const { return name_; }
hv1::uid cparameter_v1::get_uid() const { return id_; }
param_type cparameter_v1::get_type() const { return current_.type; }
bool cparameter_v1::get_enabled() { return enabled_; }
param_value cparameter_v1::get_param_value() { return current_; }
param_value cparameter_v1::get_previous_param_value() { return previous_; }
bool cparameter_v1::get_is_reset() { return is_reset_; }
std::uint32_t cparameter_v1::get_flags() const { return 0; }

void cparameter_v1::notify_host(std::uint32_t type)
{
    if (const auto host = host_.lock())
        host->notify(event{type, id_, {}, {}});
}

void cparameter_v1::set_enabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    notify_host(event_param_enabled_changed);
}

void cparameter_v1::set_param_value(param_value value, bool from_host)
{
    if (value.type != current_.type)
        return;
    clamp_param_value(value);
    if (!enabled_ || !param_value_is_valid(value))
        return;

    // previous_ holds the value from before the last accepted set, so is_dirty compares only one
    // step back.
    previous_ = current_;
    current_ = value;
    // Setting the default again leaves is_reset_ as it was; only a non-default value clears it.
    if (param_value_differs_from_default(current_))
        is_reset_ = false;

    // The host hears every accepted set, even one equal to the previous value.
    notify_host(from_host ? event_param_changed_by_host : event_param_changed);

    if (!param_values_differ(previous_, current_))
        return;
    const auto owner = component_.lock();
    if (!owner)
        return;
    // self is empty when no shared_ptr owns this parameter, and then the view is not told.
    const auto self = weak_from_this().lock();
    if (const auto view = owner->get_view(); view && self)
        view->set_control_from_parameter(self, from_host);
}

bool cparameter_v1::is_dirty()
{
    return param_values_differ(previous_, current_);
}

bool cparameter_v1::get_is_default()
{
    return !param_value_differs_from_default(current_);
}

void cparameter_v1::reset_to_default()
{
    param_value record = current_;
    record.value = current_.default_value;
    set_param_value(record, false);
    // The flag is raised after the set, because set_param_value never raises it itself.
    is_reset_ = true;
}

bool cparameter_v1::get_string_from_value(param_value value, std::string& text, int precision)
{
    // Types above colour have no text form.
    if (value.type != current_.type || value.type > param_type_color)
        return false;
    if (!param_value_is_valid(value))
        return false;

    // Validity is checked before clamping, so a valid value outside the range prints at its
    // clamped value.
    clamp_param_value(value);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    switch (value.type) {
    case param_type_continuous:
        out.precision(precision);
        out << value.value.f;
        break;
    case param_type_integral:
        out << value.value.i;
        break;
    case param_type_boolean:
        out << (param_bool(value) ? "true" : "false");
        break;
    default:
        out << color_to_text(value.value.argb);
        break;
    }
    // A failed stream reports "invalid" in text as well as returning false.
    if (!out) {
        text = "invalid";
        return false;
    }
    text = out.str();
    return true;
}

bool cparameter_v1::get_value_from_string(std::string text, param_value& value)
{
    // value is both input and output: its type and validity pick the parser, and after a failed
    // parse it is left unchanged.
    if (value.type != current_.type || value.type > param_type_color)
        return false;
    if (!param_value_is_valid(value))
        return false;

    bool parsed = false;
    switch (value.type) {
    case param_type_continuous:
        parsed = read_from_text(text, value.value.f);
        break;
    case param_type_integral:
        parsed = read_from_text(text, value.value.i);
        break;
    case param_type_boolean:
        // With boolalpha only the words "true" and "false" parse, not 0 or 1.
        parsed = read_from_text(text, value.value.b, std::boolalpha);
        break;
    default:
        // Colours return straight from the parser, without clamping.
        return color_from_text(text, value.value.argb);
    }
    if (!parsed)
        return false;
    clamp_param_value(value);
    return true;
}

} // namespace hv1
