#include "setting_text/setting_text.h"

#include <charconv>
#include <cmath>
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
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    if (text.empty() || status != std::errc{} || stop != end || std::isnan(value))
        return std::nullopt;
    return value;
}

} // namespace hv1::tools
