#pragma once
// Flags carried inside a dossier's `notes` text and the backup note of
// modification movements.

#include <optional>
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

// The saved record of a backup note: the note must be longer than the prefix,
// begin with it exactly, and the rest must parse as a JSON object.
std::optional<nlohmann::json> read_backup_note(std::string_view note);

// True when the note passes the backup note test (prefix and length only).
bool has_backup_note_prefix(std::string_view note);

// A movement note after its dossier's deletion; an absent note becomes the suffix alone.
std::string note_after_deletion(std::optional<std::string_view> note);

}  // namespace vora::store
