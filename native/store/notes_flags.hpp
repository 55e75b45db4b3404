#pragma once
// Flags carried inside a dossier's `notes` text and the backup note of
// modification movements.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vora::store {

inline constexpr std::string_view daily_mode_flag = "APP_MODE=DAILY_SIMPLE";
inline constexpr std::string_view one_time_mode_flag = "APP_MODE=ONE_TIME";
inline constexpr std::string_view takeover_flag = "ANCIEN_CONTRAT_CAHIER";
inline constexpr std::string_view departure_flag = "DEPART=";
inline constexpr std::string_view backup_note_prefix = "BACKUP_JSON:";
inline constexpr std::string_view deletion_suffix = " | dossier supprimé";

// Mode tests: the flag anywhere in the notes, as a plain substring.
bool is_daily_dossier(std::string_view notes);
bool is_one_time_dossier(std::string_view notes);

// The value of the first "|"-segment that begins with "DEPART=" (unchanged, may
// be empty), or the start date when no segment begins so.
std::string departure_date(std::string_view notes, std::string_view start_date);

// Notes stored by the creation of a takeover: the marker, then the departure
// segment when the departure date is not empty.
std::string takeover_notes(std::string_view departure);

// "BACKUP_JSON:" followed by the record as compact JSON, members sorted.
std::string backup_note(const nlohmann::json& dossier_record);

// The backup note test: the note is longer than the prefix and begins with it
// exactly.
bool has_backup_note_prefix(std::string_view note);

// The value saved in a note that passes the test: the JSON text after the
// prefix, whatever its kind (undo restores defaults from a value that is not
// an object), or the parser's message when that text is not JSON.
std::expected<nlohmann::json, std::string> backup_note_value(std::string_view note);

}  // namespace vora::store
