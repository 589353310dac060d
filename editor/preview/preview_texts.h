#pragma once

// What the preview says in place of a picture it could not make, in the
// editor's two-language markup; each passes through localize with the
// editor's language.

namespace hv1::preview_texts {

inline constexpr const char* no_preview_title = "{en:NO PREVIEW}{de:KEINE VORSCHAU}";
inline constexpr const char* no_preview_lines[] = {
    "{en:The preview could not be made.}{de:Die Vorschau konnte nicht erstellt werden.}",
    "{en:It is tried again at your next change.}{de:Bei Ihrer nächsten Änderung wird sie erneut versucht.}",
};

} // namespace hv1::preview_texts
