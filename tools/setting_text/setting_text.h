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

// A number as the tools' command lines take it: all of the text, decimal,
// with or without a sign ("+40", "-2.5e3"), not NaN. An infinity is a
// number beyond every range, limited like any such number; so is a number
// too large for a double ("1e400" reads as an infinity of its sign), and
// one too near zero for it reads as the nearest it holds ("1e-400": 0).
std::optional<double> number_value(std::string_view text);

// A number as the tools show it: the shortest text that reads back as it,
// and zero without a sign ("100", "0.25", "0").
std::string number_text(double value);

// A setting's number (read from its text) within the parameter's range,
// limited to it as a host limits it: the value set, and where the number
// lay beyond the range the note that says so, in the words of every tool
// ("\"Sky Strength\" goes from 0 to 100: 1e400 is set as 100"); empty
// otherwise.
struct limited_number {
    double value;
    std::string note;
};
limited_number limit_to_range(const setting_text& setting, double number, double min, double max);

} // namespace hv1::tools
