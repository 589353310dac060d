#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/utf8.h"

namespace hv1 {
namespace {

TEST(utf8_of, encodes_characters_and_refuses_what_is_no_character)
{
    struct encoding {
        std::uint32_t code_point;
        std::string bytes;
    };
    const encoding cases[] = {
        {0x61, "a"},
        {0xe4, "\xc3\xa4"},
        {0x20ac, "\xe2\x82\xac"},
        {0x1f600, "\xf0\x9f\x98\x80"},
        {0xd800, ""},   // a surrogate
        {0x110000, ""}, // beyond Unicode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code_point);
        EXPECT_EQ(utf8_of(c.code_point), c.bytes);
    }
}

TEST(utf8_previous_and_next, step_over_whole_characters_and_stop_at_the_ends)
{
    const std::string_view text = "a\xc3\xa4\xe2\x82\xac"; // a, ä, €
    EXPECT_EQ(utf8_next(text, 0), 1U);
    EXPECT_EQ(utf8_next(text, 1), 3U);
    EXPECT_EQ(utf8_next(text, 3), 6U);
    EXPECT_EQ(utf8_next(text, 6), 6U);
    EXPECT_EQ(utf8_previous(text, 6), 3U);
    EXPECT_EQ(utf8_previous(text, 3), 1U);
    EXPECT_EQ(utf8_previous(text, 1), 0U);
    EXPECT_EQ(utf8_previous(text, 0), 0U);

    // Stray continuation bytes go with the character before them, or make
    // one of their own at the start.
    const std::string_view stray = "\x82\x82" "a\x82";
    EXPECT_EQ(utf8_next(stray, 0), 2U);
    EXPECT_EQ(utf8_previous(stray, 2), 0U);
    EXPECT_EQ(utf8_previous(stray, 4), 2U);
}

TEST(utf8_displayable, keeps_valid_text_and_replaces_what_a_renderer_refuses)
{
    const std::string r = "\xef\xbf\xbd"; // U+FFFD
    struct shown_as {
        std::string text;
        std::string shown;
    };
    const shown_as cases[] = {
        {"", ""},
        {"Warm", "Warm"},
        {"a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", "a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80"}, // a, ä, €, 😀
        {"\xef\xbf\xbd", r},                          // U+FFFD itself
        {"\xf4\x8f\xbf\xbd", "\xf4\x8f\xbf\xbd"},        // U+10FFFD, the last character
        {"bad\xff\xfe", "bad" + r + r},                // bytes that start nothing
        {"\x80x", r + "x"},                             // a stray continuation
        {"\xc3", r},                                    // cut at the end
        {"\xe2\x82x", r + "x"},                          // cut before another character: one U+FFFD
        {"\xc0\xaf", r + r},                            // overlong "/"
        {"\xe0\x80\xaf", r + r + r},                    // overlong, three bytes
        {"\xed\xa0\x80", r + r + r},                    // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},             // beyond U+10FFFF
        {"\xef\xbf\xbf", r},                          // U+FFFF, a noncharacter
        {"\xef\xb7\x90", r},                          // U+FDD0
        {"\xf0\x9f\xbf\xbe", r},                      // U+1FFFE
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(utf8_displayable(c.text), c.shown);
    }
}

} // namespace
} // namespace hv1
