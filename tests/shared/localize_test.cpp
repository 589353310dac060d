#include <string>

#include <gtest/gtest.h>

#include "shared/localize.h"

namespace hv1 {
namespace {

TEST(Localize, PicksTheWantedLanguage)
{
    const struct {
        std::string text;
        std::string english;
        std::string german;
    } cases[] = {
        {"{en:Export LUT}{de:LUT exportieren}", "Export LUT", "LUT exportieren"},
        // Text around blocks stays in place.
        {"Zone: {en:Shadows}{de:Tiefen}.", "Zone: Shadows.", "Zone: Tiefen."},
        // No blocks, or a brace not followed two characters later by a colon.
        {"plain text", "plain text", "plain text"},
        {"a {b} c", "a {b} c", "a {b} c"},
        {"{en}", "{en}", "{en}"},
        // A balanced pair inside a block does not end it.
        {"{en:a {x} b}{de:c}", "a {x} b", "c"},
        // An unterminated opener is copied from the end of the last complete block on.
        {"{en:A}{de:B}tail {en:open", "Atail {en:open", "Btail {en:open"},
        {"{en:open", "{en:open", "{en:open"},
        // Only a German block: nothing in English.
        {"{de:Nur Deutsch}", "", "Nur Deutsch"},
        // Blocks of other languages are dropped in both.
        {"{fr:Bonjour}{en:Hello}", "Hello", ""},
        // An opener needs room: "{" with ":" at p + 3 inside the text.
        {"x{en", "x{en", "x{en"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localize(language_english, c.text), c.english) << c.text;
        EXPECT_EQ(localize(language_german, c.text), c.german) << c.text;
    }
}

TEST(Localize, EveryLanguageButGermanGetsEnglish)
{
    const std::string text = "{en:Yes}{de:Ja}";
    for (const language_id language : {0, 2, -1, 99})
        EXPECT_EQ(localize(language, text), "Yes") << language;
}

} // namespace
} // namespace hv1
