/*
 * Builds the message shown for a restored state that cannot be converted. A fixed text, holding
 * one entry per language, has every placeholder replaced by the plug-in's name and is then passed
 * to localize with the requested language.
 */
#include "hosts/ae/legacy_message.h"

#include <string_view>

#include "shared/localize.h"

namespace hv1 {

namespace {

constexpr std::string_view legacy_text =
    "{en:Parameters from $plugin can't be converted. Your image could look wrong. Please use the version of "
    "$plugin you used to store the project or put a fresh instance to the clip. You can use the presets in the "
    "GUI to convert your settings.}{de:Die Einstellungen der alten $plugin Version konnten nicht geladen werden. "
    "Bitte nutze die alte Version oder ziehe eine neue Instanz des Plugins auf den Clip. Du kannst die Presets in "
    "der GUI verwenden um die Einstellungen zu konvertieren.}";

constexpr std::string_view placeholder = "$plugin";

} // namespace

std::string legacy_message(const std::string& plugin_name, language_id language)
{
    // A plain replacement: the name is inserted as it is, whatever characters it holds.
    std::string text;
    std::size_t from = 0;
    // Each pass copies the text up to the next placeholder and then the name. from moves past the
    // placeholder, so an inserted name is never searched and a name that itself contains "$plugin"
    // stays as it is.
    for (std::size_t at = legacy_text.find(placeholder); at != std::string_view::npos;
         at = legacy_text.find(placeholder, from)) {
        text.append(legacy_text.substr(from, at - from));
        text.append(plugin_name);
        from = at + placeholder.size();
    }
    // The tail after the last placeholder, or the whole text when there is none, is appended after
    // the loop.
    text.append(legacy_text.substr(from));
    return localize(language, text);
}

} // namespace hv1
