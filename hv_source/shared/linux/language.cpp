#include "shared/language.h"

#include <cstdlib>
#include <string_view>

namespace hv1 {

language_id system_language()
{
    // The variables in the order the C library gives them precedence for messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        // "de_DE.UTF-8@euro": the language code ends at the territory, codeset or modifier.
        const std::string_view locale(value);
        return language_from_code(locale.substr(0, locale.find_first_of("_.@")));
    }
    return language_english;
}

} // namespace hv1
