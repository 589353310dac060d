#pragma once

// The alerts of the editor's actions that have none of their own besides
// a failure, in the editor's two-language markup; each passes through
// localize with the editor's language.

namespace hv1::action_texts {

inline constexpr const char* open_manual_failed =
    "{en:Error opening the manual}{de:Fehler beim Öffnen des Handbuchs}";
inline constexpr const char* undo_failed =
    "{en:Error undoing the last change}{de:Fehler beim Zurücksetzen der letzten Änderung}";
inline constexpr const char* redo_failed =
    "{en:Error redoing the last change}{de:Fehler beim Wiederherstellen der letzten Änderung}";
inline constexpr const char* reset_failed = "{en:Error resetting the look}{de:Fehler beim Zurücksetzen des Looks}";
inline constexpr const char* close_failed =
    "{en:Error restoring the look of the editor's opening}"
    "{de:Fehler beim Wiederherstellen des Looks beim Öffnen des Editors}";
inline constexpr const char* bypass_failed =
    "{en:Error switching the effect on or off}{de:Fehler beim Ein- oder Ausschalten des Effekts}";
inline constexpr const char* random_look_failed =
    "{en:Error making a random look}{de:Fehler beim Erzeugen eines zufälligen Looks}";

} // namespace hv1::action_texts
