/*
 * Checks how language codes and the locale variables map to a language_id: language_from_code is
 * fed single codes, and system_language runs under each combination of LC_ALL, LC_MESSAGES and
 * LANG set through scoped_env.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/language.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

TEST(language_from_code, english_wins_then_german_else_english)
{
    struct rule {
        const char* code;
        language_id expected;
    };
    // The cases pin the rule down: a code containing "en" anywhere is English, else one containing
    // "de" is German, else English, so "deen" and "ende" are English while "xde" is German.
    const rule cases[] = {
        {"en", language_english}, {"de", language_german}, {"fr", language_english},
        {"", language_english},   {"deen", language_english}, {"ende", language_english},
        {"xde", language_german},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(language_from_code(c.code), c.expected);
    }
}

TEST(system_language, follows_the_locale_variables)
{
    using variable = std::optional<std::string>;
    struct locale {
        variable lc_all;
        variable lc_messages;
        variable lang;
        language_id expected;
    };
    const auto unset = std::nullopt;
    // LC_ALL outranks LC_MESSAGES, which outranks LANG; an empty value falls through to the next,
    // and only the leading language part decides, so "de@euro" is German and "fr_FR.de" is not.
    const locale cases[] = {
        {unset, unset, unset, language_english},
        {unset, unset, "de_DE.UTF-8", language_german},
        {unset, unset, "de@euro", language_german},
        {unset, unset, "C", language_english},
        {unset, unset, "POSIX", language_english},
        {unset, unset, "fr_DE.UTF-8", language_english}, // the territory is not the language
        {unset, unset, "fr_FR.de", language_english},    // nor is the codeset
        {unset, "de_AT", "en_US.UTF-8", language_german},
        {"en_GB.UTF-8", "de_DE", "de_DE", language_english},
        {"", "de_CH", "en_US", language_german}, // empty counts as unset
        {"", "", "de_DE", language_german},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lc_all.value_or("-") << " / " << c.lc_messages.value_or("-") << " / "
                                        << c.lang.value_or("-"));
        // Each scoped_env restores its variable when the iteration ends, so no case inherits the
        // previous one's settings.
        const test::scoped_env lc_all("LC_ALL", c.lc_all);
        const test::scoped_env lc_messages("LC_MESSAGES", c.lc_messages);
        const test::scoped_env lang("LANG", c.lang);
        EXPECT_EQ(system_language(), c.expected);
    }
}

} // namespace
} // namespace hv1
