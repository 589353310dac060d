/*
 * Picks a language from a locale code by substring search.
 */
#include "shared/language.h"

namespace hv1 {

language_id language_from_code(std::string_view code) noexcept
{
    // This is tested first, so a code holding both gives English.
    if (code.find("en") != std::string_view::npos)
        return language_english;
    if (code.find("de") != std::string_view::npos)
        return language_german;
    return language_english;
}

} // namespace hv1
