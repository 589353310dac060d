/*
 * Tests the message for parameters that cannot be converted, which is built in English or German
 * with the plug-in name in place of $plugin. Also tests copying a message into the host's fixed
 * return buffer, and clip_utf8, which cuts text to a byte limit without splitting a UTF-8
 * character.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "hosts/ae/legacy_message.h"
#include "hosts/ae/return_message.h"

namespace hv1 {
namespace {

TEST(AeLegacyMessage, NamesThePlugInInEitherLanguage)
{
    const std::string english = legacy_message("Velmora", language_english);
    const std::string german = legacy_message("Velmora", language_german);
    EXPECT_EQ(english.size(), 234u);
    EXPECT_EQ(german.size(), 238u);
    EXPECT_EQ(english.find("$plugin"), std::string::npos);
    EXPECT_EQ(german.find("$plugin"), std::string::npos);
    // rfind at position 0 checks that the text starts with the phrase.
    EXPECT_EQ(english.rfind("Parameters from Velmora can't be converted.", 0), 0u);
    EXPECT_NE(english.find("the version of Velmora you used"), std::string::npos);
    EXPECT_EQ(german.rfind("Die Einstellungen der alten Velmora Version", 0), 0u);
}

TEST(AeLegacyMessage, NameIsInsertedAsItIs)
{
    // Replacement patterns of a regular expression mean nothing here.
    const std::string text = legacy_message("A$&B$1", language_english);
    EXPECT_EQ(text.rfind("Parameters from A$&B$1 can't", 0), 0u);
}

TEST(AeReturnMessage, HoldsAtMost255BytesAndATerminator)
{
    PF_OutData out{};
    // Filled with 'x' so the test sees the terminator written after the 255 kept bytes.
    std::memset(out.return_msg, 'x', sizeof out.return_msg);
    const std::string long_name(100, 'N');
    const std::string text = legacy_message(long_name, language_english);
    ASSERT_GT(text.size(), 255u);
    copy_return_message(out, text);
    EXPECT_EQ(std::strlen(out.return_msg), 255u);
    EXPECT_EQ(std::string(out.return_msg), text.substr(0, 255));

    copy_return_message(out, "short");
    EXPECT_STREQ(out.return_msg, "short");
}

TEST(AeReturnMessage, CutKeepsUtf8CharactersWhole)
{
    // 254 ASCII bytes, then a two-byte character that would end at byte 256.
    const std::string text = std::string(254, 'a') + "\xC3\xA4" + "tail";
    // A cut at 255 would end inside the two-byte character, so it is dropped and 254 bytes remain.
    // A character that fits exactly is kept.
    EXPECT_EQ(clip_utf8(text, 255), std::string(254, 'a'));
    EXPECT_EQ(clip_utf8("\xC3\xA4", 2), "\xC3\xA4");
    EXPECT_EQ(clip_utf8("abc", 31), "abc");
    EXPECT_EQ(clip_utf8(std::string(40, 'n'), 31).size(), 31u);
}

} // namespace
} // namespace hv1
