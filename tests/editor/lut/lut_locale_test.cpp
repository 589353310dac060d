// LUT files read the same whatever locale the process has set: a host that
// switched to a decimal-comma locale must not get "0,0625" in a ".cube" file
// (readers then take the whole lattice for zeros).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <system_error>

#include <unistd.h>

#include "editor/lut/lut_writers.h"
#include "german_locale.h"
#include "lut_test_support.h"

namespace hv1::lut_test {
namespace {

constexpr const char* german = "de_DE.UTF-8";

// Puts the process into a decimal-comma locale, C and C++ alike, and back
// into the classic one afterwards.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::use_german_locale())
            GTEST_SKIP() << german << " is neither installed nor compiled by the build";
        try {
            std::locale::global(std::locale(german));
        } catch (const std::runtime_error&) {
            GTEST_SKIP() << "the C++ library does not know " << german;
        }
    }
    void TearDown() override
    {
        test::use_c_locale();
    }
};

// The lines of a ".cube" file of a lattice whose first entry holds fractions.
std::vector<std::string> written_cube_lines(const scratch_folder& folder)
{
    lut_argb_variable lut = identity_record();
    lut.points[0] = argb_float{1.0f, 0.0625f, -0.01f, 1.02f};
    const std::string path = folder.file("look.cube");
    EXPECT_TRUE(write_cube_lut(lut, path, "", ""));
    return lines_of(read_text(path));
}

TEST_F(DecimalCommaLocale, CubeNumbersKeepTheirPoint)
{
    // The locale really is in force: printf would write a comma.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.4f", 0.0625);
    ASSERT_STREQ(probe, "0,0625");

    scratch_folder folder;
    const auto lines = written_cube_lines(folder);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[3], "0.0625 -0.0100 1.0200");
    EXPECT_EQ(lines[4], "0.0625 0.0000 0.0000");
    for (const auto& line : lines)
        ASSERT_EQ(line.find(','), std::string::npos) << line;
}

TEST_F(DecimalCommaLocale, ThreedlNumbersHaveNoGrouping)
{
    lut_argb_variable lut = identity_record();
    lut.points[0] = argb_float{1.0f, 2.5f, 1.02f, 0.0f}; // 2557 would be "2.557" with grouping
    scratch_folder folder;
    ASSERT_TRUE(write_3dl_lut(lut, folder.file("look.3dl"), "", ""));
    EXPECT_EQ(lines_of(read_text(folder.file("look.3dl")))[6], "2557 1043 0");
}

// A C++ locale with a comma for the point and grouping by thousands, made
// here so that this check needs no installed locale.
struct comma_numbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(LutLocale, AGlobalCommaNumberFacetChangesNothing)
{
    std::locale::global(std::locale(std::locale::classic(), new comma_numbers));
    scratch_folder folder;
    const auto lines = written_cube_lines(folder);
    lut_argb_variable lut = identity_record();
    lut.points[0] = argb_float{1.0f, 2.5f, 1.02f, 0.0f};
    const bool threedl_written = write_3dl_lut(lut, folder.file("look.3dl"), "", "");
    std::locale::global(std::locale::classic());

    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[3], "0.0625 -0.0100 1.0200");
    ASSERT_TRUE(threedl_written);
    EXPECT_EQ(lines_of(read_text(folder.file("look.3dl")))[6], "2557 1043 0");
}

} // namespace
} // namespace hv1::lut_test
