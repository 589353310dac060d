#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shared/linux/dialog_text.h"

namespace hv1 {
namespace {

// Every byte is one unit wide, so "widths" are byte counts.
double bytes_wide(std::string_view text)
{
    return static_cast<double>(text.size());
}

TEST(wrap_text, breaks_between_words_at_newlines_and_inside_long_words)
{
    struct wrap_case {
        const char* what;
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const wrap_case cases[] = {
        {"fits", "Cannot save", 20, {"Cannot save"}},
        {"between words", "Cannot save the preset", 11, {"Cannot save", "the preset"}},
        {"newlines and blank lines", "one\n\ntwo\r\n", 10, {"one", "", "two", ""}},
        {"spaces collapse at breaks", "  a  b  ", 10, {"a b"}},
        {"long word cut, rest goes on", "abcdefgh ij", 5, {"abcde", "fgh", "ij"}},
        {"long word after a word", "ab cdefgh", 4, {"ab", "cdef", "gh"}},
        {"empty", "", 10, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wrap_text(c.text, c.width, bytes_wide), c.lines);
    }
}

TEST(wrap_text, cuts_only_between_utf8_characters)
{
    // "ä" is two bytes: a line of width 3 holds "aä" but not "aäö".
    EXPECT_EQ(wrap_text("a\xc3\xa4\xc3\xb6", 3, bytes_wide), (std::vector<std::string>{"a\xc3\xa4", "\xc3\xb6"}));
    // A character wider than the line still gets a line of its own.
    EXPECT_EQ(wrap_text("\xe2\x82\xac\xe2\x82\xac", 1, bytes_wide),
              (std::vector<std::string>{"\xe2\x82\xac", "\xe2\x82\xac"}));
}

TEST(keysym_character, latin1_and_unicode_keysyms_type_their_character)
{
    EXPECT_EQ(keysym_character(0x61), 0x61U);            // a
    EXPECT_EQ(keysym_character(0xe4), 0xe4U);            // adiaeresis
    EXPECT_EQ(keysym_character(0x10020ac), 0x20acU);     // EuroSign as a Unicode keysym
    EXPECT_EQ(keysym_character(0xff0d), 0U);             // Return
    EXPECT_EQ(keysym_character(0xff51), 0U);             // Left
}

TEST(line_editor, caret_moves_and_erases_whole_characters)
{
    line_editor field("/tmp/a\xc3\xa4");
    EXPECT_EQ(field.caret(), field.text().size());
    field.erase_before();
    EXPECT_EQ(field.text(), "/tmp/a");
    field.insert("\xe2\x82\xac");
    field.left();
    field.left();
    field.insert("x");
    EXPECT_EQ(field.text(), "/tmp/xa\xe2\x82\xac");
    field.erase_after();
    field.right();
    field.right(); // at the end already
    EXPECT_EQ(field.caret(), field.text().size());
    field.home();
    field.erase_before();
    field.erase_after();
    EXPECT_EQ(field.text(), "tmp/x\xe2\x82\xac");
    field.end();
    field.erase_after();
    EXPECT_EQ(field.text(), "tmp/x\xe2\x82\xac");
}

} // namespace
} // namespace hv1
