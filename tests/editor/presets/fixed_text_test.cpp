#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <string>

#include "shared/fixed_text.h"
#include "preset_fixtures.h"

namespace hv1 {
namespace {

// printf's "%f" as the "C" locale writes it: the text std::to_string gives
// in a process that never changed its locale.
std::string c_locale_text(float value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

const float values[] = {
    0.0f, -0.0f, 1.0f, -12.5f, 0.1f, 1.0f / 3.0f, 100.0f, 0.5f,
    0.0078125f,        // 1/128: a tie at the seventh decimal, rounded to even
    0.0234375f,        // 3/128: the other way
    1e-7f, 5e-7f, -5e-7f, 123456.789f, 16777216.0f,
    std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
};

TEST(FloatText, WritesWhatPrintfWritesInTheCLocale)
{
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    for (const float value : values)
        EXPECT_EQ(fixed_text(value, 6), c_locale_text(value)) << value;
    EXPECT_EQ(fixed_text(0.0f, 6), "0.000000");
    EXPECT_EQ(fixed_text(-12.5f, 6), "-12.500000");
    EXPECT_EQ(fixed_text(0.0078125f, 6), "0.007812");
}

TEST(FloatText, MatchesPrintfOverManyBitPatterns)
{
    // A walk through the float bit patterns of all magnitudes.
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 0x00012345u) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        ASSERT_EQ(fixed_text(value, 6), c_locale_text(value)) << bits;
        ASSERT_EQ(fixed_text(-value, 6), c_locale_text(-value)) << bits;
    }
}

// Restores the process's C and C++ locales at the end of a test.
class LocaleGuard : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::locale::global(std::locale::classic());
        test::use_c_locale();
    }
};

TEST_F(LocaleGuard, AGermanProcessLocaleKeepsTheDecimalPoint)
{
    if (!test::use_german_locale())
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    ASSERT_EQ(std::to_string(0.0f), "0,000000"); // what the locale does to printf
    EXPECT_EQ(fixed_text(0.0f, 6), "0.000000");
    EXPECT_EQ(fixed_text(-12.5f, 6), "-12.500000");
}

// A decimal comma in the C++ library's global locale, which streams pick up.
struct comma_numpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(LocaleGuard, ACommaInTheGlobalCppLocaleKeepsTheDecimalPoint)
{
    std::locale::global(std::locale(std::locale::classic(), new comma_numpunct));
    EXPECT_EQ(fixed_text(1234.5f, 6), "1234.500000");
}

} // namespace
} // namespace hv1
