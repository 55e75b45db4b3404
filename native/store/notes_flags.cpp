/*
 * Reads and builds the markers kept inside notes text. The mode tests accept a flag anywhere,
 * while departure_date looks only at the start of each segment. Backup notes are a prefix plus
 * JSON text, written by backup_note and parsed by backup_note_value.
 */
#include "store/notes_flags.hpp"

#include "store/json_text_reader.hpp"

namespace vora::store {

bool is_daily_dossier(std::string_view notes) { return notes.find(daily_mode_flag) != std::string_view::npos; }

bool is_one_time_dossier(std::string_view notes) {
  return notes.find(one_time_mode_flag) != std::string_view::npos;
}

std::string departure_date(std::string_view notes, std::string_view start_date) {
  std::size_t begin = 0;
  // For "A|DEPART=2024-01-05" the first segment ends at 1, begin becomes 2 and the second segment
  // yields "2024-01-05". After the last segment begin is size + 1, which ends the loop.
  while (begin <= notes.size()) {
    std::size_t end = notes.find('|', begin);
    if (end == std::string_view::npos) end = notes.size();
    const std::string_view segment = notes.substr(begin, end - begin);
    if (segment.starts_with(departure_flag)) return std::string(segment.substr(departure_flag.size()));
    begin = end + 1;
  }
  return std::string(start_date);
}

std::string takeover_notes(std::string_view departure) {
  std::string notes(takeover_flag);
  if (!departure.empty()) notes += "|" + std::string(departure_flag) + std::string(departure);
  return notes;
}

std::string backup_note(const nlohmann::json& dossier_record) {
  return std::string(backup_note_prefix) +
         dossier_record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool has_backup_note_prefix(std::string_view note) {
  return note.size() > backup_note_prefix.size() && note.starts_with(backup_note_prefix);
}

std::expected<nlohmann::json, std::string> backup_note_value(std::string_view note) {
  if (!note.starts_with(backup_note_prefix)) return std::unexpected("note sans sauvegarde");
  return parse_json_text(note.substr(backup_note_prefix.size()));
}

}  // namespace vora::store
