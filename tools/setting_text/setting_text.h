#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hv1::tools {

// One --set "Name=value" of the tools' command lines.
struct setting_text {
    std::string name;
    std::string value;
};

// Splits "Name=value" at its first equals sign; spaces and tabs around the
// name and around the value are not part of them (no parameter's name
// starts or ends with one). Empty when there is no equals sign or the name
// or the value is empty.
std::optional<setting_text> split_setting(std::string_view text);

// A number as the tools' command lines take it: all of the text, not NaN.
// An infinity is a number beyond every range, limited like any such number.
std::optional<double> number_value(std::string_view text);

} // namespace hv1::tools
