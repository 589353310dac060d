#pragma once

// The preset flows' alert texts in the editor's two-language markup; each
// passes through localize with the editor's language.

namespace hv1::preset_texts {

inline constexpr const char* error_loading_presets = "{en:Error loading presets}{de:Fehler beim Laden der Presets.}";
inline constexpr const char* cannot_load_preset = "{en:Cannot load preset: }{de:Preset kann nicht geladen werden: }";
inline constexpr const char* error_loading_preset = "{en:Error loading preset}{de:Fehler beim Laden des Presets}";
inline constexpr const char* overwrite_question =
    "{en:Preset exists already. Overwrite file?}{de:Preset existiert bereits. Datei überschreiben?}";
inline constexpr const char* cancel = "{en:Cancel}{de:Abbrechen}";
// The delete question is split around the preset's name, which goes in
// after localising: braces in a name cannot break the language blocks.
inline constexpr const char* delete_question_before =
    "{en:Are you sure you want to delete the selected preset (}{de:Soll das ausgewählte Preset (}";
inline constexpr const char* delete_question_after = "{en:)?}{de:) gelöscht werden?}";
inline constexpr const char* invalid_name =
    "{en:Invalid preset name. A name must not contain \"/\" or \".json\" and must not be \".\" or \"..\".}"
    "{de:Ungültiger Preset-Name. Ein Name darf weder \"/\" noch \".json\" enthalten und nicht \".\" oder \"..\" "
    "sein.}";
inline constexpr const char* delete_failed = "{en:Error deleting preset}{de:Fehler beim Löschen des Presets}";
inline constexpr const char* save_failed =
    "{en:The preset could not be saved.}{de:Das Preset konnte nicht gespeichert werden.}";

} // namespace hv1::preset_texts
