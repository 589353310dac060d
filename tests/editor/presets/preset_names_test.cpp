/*
 * Tests how preset names are taken from file names and which names a save may use. Listing keeps
 * only files ending in lowercase .json, cuts each name at its first .json and sorts the results by
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/presets/preset_names.h"

namespace hv1 {
namespace {

TEST(PresetNames, KeepJsonFilesCutAtTheFirstJsonInByteOrder)
{
    const std::vector<std::string> files{"b.json", "notes.txt", "A.json", "x.json.bak", "a.json",
                                         "a.JSON", "Ä.json",    "_.json", "y.json.json", "json"};
    // "a.JSON", "x.json.bak", "notes.txt" and "json" are dropped. "y.json.json" gives "y". Byte
    // order puts 'A' (0x41) before '_' (0x5F) before lowercase, and the non-ASCII name last.
    const std::vector<std::string> expected{"A", "_", "a", "b", "x", "y", "\xc3\x84"};
    EXPECT_EQ(preset_names_from_files(files), expected);
}

TEST(PresetNames, ValidNamesAreFileNamesInTheFolder)
{
    struct name_case {
        std::string name;
        bool valid;
    };
    const name_case cases[] = {
        {"Warm", true},
        {"Warm evening 2", true},
        {"-", true},
        {"...", true},
        {".hidden", true},
        {"{en:x}", true},
        {"Grün", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        {"../outside", false},
        {std::string("a\0b", 3), false},
        {"look.json", false},
        {"look.json.old", false},
    };
    // The second argument is the folder. A name is valid only as one file name in it: not empty,
    // ".", ".." or containing '/' or NUL, and with no .json inside.
    for (const auto& c : cases)
        EXPECT_EQ(is_valid_preset_name(c.name, "/"), c.valid) << c.name;
}

} // namespace
} // namespace hv1
