/*
 * Pins down the notes text of a dossier, where flags sit between `|` signs and a whole record can
 * be kept as JSON behind a prefix. The readers are checked on hand-written notes, and the writers
 * by their exact output. `backup_note` is also read back through `backup_note_value`, so both must
 * agree on the format.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/notes_flags.hpp"

namespace vora::store {
namespace {

// A plain, case-sensitive search: the flag counts even inside another segment's value, as in
// `NOTE=APP_MODE=DAILY_SIMPLE`.
TEST(NotesFlags, ModeTestsFindTheFlagAnywhere) {
  EXPECT_TRUE(is_daily_dossier("APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS"));
  EXPECT_TRUE(is_daily_dossier("NOTE=APP_MODE=DAILY_SIMPLE"));
  EXPECT_FALSE(is_daily_dossier("app_mode=daily_simple"));
  EXPECT_TRUE(is_one_time_dossier("NOTE=x|APP_MODE=ONE_TIME"));
  EXPECT_FALSE(is_one_time_dossier(""));
}

// The fallback date serves only when no segment begins with `DEPART=`. An empty value still wins
// over it, and spaces are neither trimmed from the value nor skipped before the key.
TEST(NotesFlags, DepartureDateIsTheFirstSegmentBeginningWithDepart) {
  struct Case {
    const char* notes;
    const char* departure;
  };
  const Case cases[] = {
      {"ANCIEN_CONTRAT_CAHIER|DEPART=2024-03-04|NOTE=a", "2024-03-04"},
      {"NOTE=parti le DEPART=2024-03-04", "2024-01-01"},
      {"ANCIEN_CONTRAT_CAHIER|DEPART=", ""},
      {"DEPART= 2024-3-4 |DEPART=2024-05-06", " 2024-3-4 "},
      {" DEPART=2024-03-04", "2024-01-01"},
      {"ANCIEN_CONTRAT_CAHIER", "2024-01-01"},
      {"", "2024-01-01"},
      {"|", "2024-01-01"},
  };
  for (const Case& notes : cases) {
    EXPECT_EQ(departure_date(notes.notes, "2024-01-01"), notes.departure) << notes.notes;
  }
}

TEST(NotesFlags, TakeoverNotes) {
  EXPECT_EQ(takeover_notes("2023-11-02"), "ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02");
  EXPECT_EQ(takeover_notes(""), "ANCIEN_CONTRAT_CAHIER");
}

TEST(NotesFlags, BackupNoteIsCompactSortedJsonAfterThePrefix) {
  const nlohmann::json record = {{"type", "moto"}, {"name", "Rakoto \"Jo\""}, {"end_date", nullptr}, {"id", 3}};
  const std::string note = backup_note(record);
  EXPECT_EQ(note, R"(BACKUP_JSON:{"end_date":null,"id":3,"name":"Rakoto \"Jo\"","type":"moto"})");
  ASSERT_TRUE(has_backup_note_prefix(note));
  EXPECT_EQ(backup_note_value(note), record);
}

// The prefix needs at least one character after it, JSON or not; damaged JSON comes back as an
// error text, not as an exception.
TEST(NotesFlags, BackupNoteTestAndValue) {
  EXPECT_FALSE(has_backup_note_prefix("BACKUP_JSON:"));
  EXPECT_FALSE(has_backup_note_prefix("backup_json:{}"));
  EXPECT_FALSE(has_backup_note_prefix(" BACKUP_JSON:{}"));
  EXPECT_TRUE(has_backup_note_prefix("BACKUP_JSON:x"));
  EXPECT_EQ(backup_note_value("BACKUP_JSON:[1]"), nlohmann::json::array({1}));
  const auto damaged = backup_note_value("BACKUP_JSON:{\"name\":");
  ASSERT_FALSE(damaged.has_value());
  EXPECT_NE(damaged.error().find("parse error"), std::string::npos) << damaged.error();
}

}  // namespace
}  // namespace vora::store
