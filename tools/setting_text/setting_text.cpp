#include "setting_text/setting_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace hv1::tools {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<setting_text> split_setting(std::string_view text)
{
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = trimmed(text.substr(0, equals));
    const std::string_view value = trimmed(text.substr(equals + 1));
    if (name.empty() || value.empty())
        return std::nullopt;
    return setting_text{std::string(name), std::string(value)};
}

std::optional<double> number_value(std::string_view text)
{
    // People write a plus sign; from_chars takes only a minus.
    std::string_view digits = text;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('+') || digits.starts_with('-'))
            return std::nullopt;
    }
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, status] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || stop != end || (status != std::errc{} && status != std::errc::result_out_of_range))
        return std::nullopt;
    if (status == std::errc::result_out_of_range) {
        // A number all the same, which from_chars leaves unread: strtod gives
        // the value nearest to it (an infinity, a denormal or zero, by its
        // sign), in the C locale so that the point is a point whatever locale
        // a library has set.
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        value = strtod_l(std::string(digits).c_str(), nullptr, c_locale);
    }
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

std::string number_text(double value)
{
    char text[32];
    // + 0.0 turns -0 into 0: a limit or a value of zero has no sign to show.
    const auto written = std::to_chars(text, text + sizeof text, value + 0.0);
    return std::string(text, written.ptr);
}

limited_number limit_to_range(const setting_text& setting, double number, double min, double max)
{
    const double limited = std::clamp(number, min, max);
    if (limited == number)
        return {number, {}};
    return {limited, "\"" + setting.name + "\" goes from " + number_text(min) + " to " + number_text(max) + ": " +
                         setting.value + " is set as " + number_text(limited)};
}

} // namespace hv1::tools
