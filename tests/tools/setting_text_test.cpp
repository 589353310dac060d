// How the tools read a setting's number: what a person writes is a number,
// even beyond what a double holds; what is not a number stays refused.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "german_locale.h"
#include "setting_text/setting_text.h"

namespace hv1 {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

struct number_case {
    const char* text;
    std::optional<double> value;
};

void expect_read(const number_case& c)
{
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const std::optional<double> read = tools::number_value(c.text);
    ASSERT_EQ(read.has_value(), c.value.has_value());
    if (!read)
        return;
    EXPECT_EQ(*read, *c.value);
    EXPECT_EQ(std::signbit(*read), std::signbit(*c.value)) << "the sign of " << *read;
}

TEST(SettingText, ANumberIsReadAsWrittenAndNothingElseIs)
{
    const number_case cases[] = {
        {"60", 60.0},
        {"+40", 40.0},
        {"-2.5e3", -2500.0},
        {".5", 0.5},
        {"+inf", infinity},
        // Too large for a double: an infinity of its sign, limited by the tools.
        {"1e400", infinity},
        {"1e+400", infinity},
        {"-1e400", -infinity},
        {"1e99999999999999999999999", infinity},
        // Too near zero: the nearest a double holds.
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"+1e-400", 0.0},
        {"4e-324", std::numeric_limits<double>::denorm_min()},
        // Not numbers.
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1,5", std::nullopt},
        {"6 0", std::nullopt},
        {"nan", std::nullopt},
        {"+nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"+", std::nullopt},
        {"+-4", std::nullopt},
        {"++4", std::nullopt},
    };
    for (const number_case& c : cases)
        expect_read(c);
}

TEST(SettingText, ANumberBeyondADoubleIsReadTheSameInAGermanLocale)
{
    if (!test::use_german_locale())
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    // The decimal comma of the process locale must not cut "1.5" to 1.
    const number_case cases[] = {{"1.5e400", infinity}, {"-1.5e-400", -0.0}, {"1,5e400", std::nullopt}};
    for (const number_case& c : cases)
        expect_read(c);
    test::use_c_locale();
}

} // namespace
} // namespace hv1
