/*
 * Changes a rental dossier through PUT and checks both halves of the result: the rewritten row in
 * rentals, and the movement of type modification whose note keeps the old row as JSON. Each test
 * arranges dossier 1 in a temporary store, sends the change, then reads the tables back directly
 * or compares whole snapshots where nothing may have been written. The dossier has to be arranged
 * before the request, since the backup note and the figures describe the row as it stood.
 */
#include <gtest/gtest.h>

#include "native/ledger_arrangement.hpp"
#include "native/store_snapshot.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

const json success_body = {{"success", true}};

// Gives the row as an array in the order of the SELECT, so index 10 is is_completed. The [0] needs
// dossier 1 to exist.
json dossier_row(const TempStore& store) {
  const auto db = store.open();
  return query_rows(db,
                    "SELECT client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
                    "paid_days, notes, is_completed, created_at FROM rentals WHERE id = 1")[0];
}

// Sorted by id, so a new movement comes last. The tests index into this column order: 2 is
// client_name, 10 is note.
json movements(const TempStore& store) {
  const auto db = store.open();
  return query_rows(db,
                    "SELECT id, rental_id, client_name, rental_type, movement_date, type, amount, days_count, "
                    "remaining_days, remaining_amount, note, created_at FROM rental_movements ORDER BY id");
}

// The blanks around name and notes must be trimmed, and end_date is absent, which stores an empty
// string.
const json full_change = {{"client_id", 5},          {"name", " Rabe Marie "},    {"brand", "Yamaha"},
                          {"daily_rate", 10000},     {"type", "scooter"},         {"start_date", "2024-01-02"},
                          {"contract_days", 20},     {"notes", " APP_MODE=ONE_TIME "}, {"is_completed", true},
                          {"initial_remaining_days", 3}, {"old_real_start_date", "2023-12-01"}};

// The row as loaded goes into the backup note as compact sorted JSON; the
// movement carries the figures before the change (payment total 40000 on
// 2024-01-10: remaining 200000, 25 days).
TEST(DossierModification, SavesTheRowThenWritesTheNewData) {
  TempStore store(ledger_now);
  arrange_sale_dossier(store);
  arrange_movement(store, 2, "versement", 40000);
  const json answer = expect_answer(store.put("/native/rentals/1", full_change));
  EXPECT_EQ(answer, (json{{"status", 200}, {"body", success_body}}));
  // paid_days (5) and created_at are not in the request and keep their arranged values.
  EXPECT_EQ(dossier_row(store), (json{5, "Rabe Marie", "Yamaha", 10000, "scooter", "2024-01-02", "", 20, 5,
                                      "APP_MODE=ONE_TIME", 1, "2024-01-01 08:00:00"}));
  const json written = movements(store);
  ASSERT_EQ(written.size(), 3u);
  // 30 days at 8000 make 240000; less the 40000 paid, 200000 remain, which is 25 days at 8000.
  EXPECT_EQ(written[2],
            (json{3, 1, "Rakoto Jean", "moto", "2024-01-10", "modification", 0.0, 0, 25, 200000.0,
                  "BACKUP_JSON:{\"brand\":\"Honda\",\"client_id\":4,\"contract_days\":30,\"created_at\":"
                  "\"2024-01-01 08:00:00\",\"daily_rate\":8000,\"end_date\":\"2024-01-31\",\"id\":1,"
                  "\"is_completed\":0,\"name\":\"Rakoto Jean\",\"notes\":\"NOTE=casque\",\"paid_days\":5,"
                  "\"start_date\":\"2024-01-01\",\"type\":\"moto\",\"vehicle_id\":null}",
                  "2024-01-10 12:00:00"}));
}

TEST(DossierModification, CompletedFlagIsSetOnlyByTrueOrAPositiveInteger) {
  struct Case {
    const char* name;
    json flag;  // null: member left out
    int stored;
  };
  // The JSON type counts as well as the value: the text "1" and the floating-point 1.0 both store
  // 0, while the integer 7 stores 1.
  const Case cases[] = {{"true", true, 1},   {"1", 1, 1},         {"7", 7, 1},      {"0", 0, 0},
                        {"false", false, 0}, {"texte 1", "1", 0}, {"1.0", 1.0, 0}, {"-1", -1, 0},
                        {"absent", nullptr, 0}};
  for (const Case& flag : cases) {
    SCOPED_TRACE(flag.name);
    const TempStore store(ledger_now);
    // Starts from the opposite flag, so the expected value can only come from the update.
    arrange_sale_dossier(store, 1 - flag.stored);
    json body = {{"name", "Rakoto Jean"}};
    if (!flag.flag.is_null()) body["is_completed"] = flag.flag;
    ASSERT_EQ(expect_answer(store.put("/api/rentals/1", body))["status"], 200);
    EXPECT_EQ(dossier_row(store)[10], flag.stored);
  }
}

TEST(DossierModification, UnknownIdWritesNothingAndStillSucceeds) {
  const TempStore store(ledger_now);
  arrange_sale_dossier(store);
  const json before = store_snapshot(store);
  EXPECT_EQ(expect_answer(store.put("/api/rentals/2", full_change))["body"], success_body);
  EXPECT_EQ(expect_answer(store.put("/api/rentals/abc", full_change))["body"], success_body);
  EXPECT_EQ(store_snapshot(store), before);
}

TEST(DossierModification, SecondBackupNoteHoldsWhatTheFirstModificationWrote) {
  const TempStore store(ledger_now);
  arrange_sale_dossier(store);
  ASSERT_EQ(expect_answer(store.put("/api/rentals/1", full_change))["status"], 200);
  // A change replaces the row instead of merging into it: with only a name sent, the other
  // editable columns fall back to null, 0 or empty.
  ASSERT_EQ(expect_answer(store.put("/api/rentals/1", {{"name", "Troisième"}}))["status"], 200);
  const json written = movements(store);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[2][2], "Rabe Marie");
  const std::string note = written[2][10];
  // Skips the 12 characters of "BACKUP_JSON:" to reach the JSON.
  const json saved = json::parse(note.substr(12));
  EXPECT_EQ(saved["name"], "Rabe Marie");
  EXPECT_EQ(saved["end_date"], "");
  EXPECT_EQ(saved["is_completed"], 1);
  EXPECT_EQ(dossier_row(store), (json{nullptr, "Troisième", "", 0, "", "", "", 0, 5, "", 0, "2024-01-01 08:00:00"}));
}

// The movement and the update are one transaction: a failure of either
// leaves the dossier and its history exactly as before.
TEST(DossierModification, FailureOfEitherStatementLeavesTheStoreUnchanged) {
  // One trigger fails the insert, the other the update. ABORT undoes only the failing statement,
  // so a statement that ran before it disappears only if the whole transaction is rolled back.
  const char* triggers[] = {
      "CREATE TRIGGER full_disk BEFORE INSERT ON rental_movements BEGIN SELECT RAISE(ABORT, 'disque plein'); END",
      "CREATE TRIGGER full_disk BEFORE UPDATE ON rentals BEGIN SELECT RAISE(ABORT, 'disque plein'); END",
  };
  for (const char* trigger : triggers) {
    SCOPED_TRACE(trigger);
    const TempStore store(ledger_now);
    arrange_sale_dossier(store);
    store.execute(trigger);
    const json before = store_snapshot(store);
    EXPECT_EQ(store.put("/api/rentals/1", full_change), (json{{"failure", "disque plein"}}));
    EXPECT_EQ(store_snapshot(store), before);
  }
}

}  // namespace
}  // namespace vora::testing
