/*
 * Exercises the backup, restore and reset endpoints of the rental module against a fresh temporary
 * store for each case. Tests seed rows through SQL, send a request through the store, then compare
 * the JSON answer, rows read back from the database, or a whole-store snapshot taken just before
 * the request. Two kinds of refusal are kept apart: an answer with a status and an error text, and
 * a "failure" member when the command itself could not be carried out. In both cases the snapshot
 * must come after seeding, so that a difference can only come from the request.
 */
#include <gtest/gtest.h>

#include <set>

#include <string>

#include "native/store_snapshot.hpp"
#include "store/pin_record.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Two clients, two dossiers and four movements with NULLs, non-ASCII text, an
// integer amount and a fractional one, plus settings carried or not.
void arrange_rental_data(const TempStore& store) {
  // The ids are out of order on purpose (rental 9 before 7, movement 14 before 13), so that a
  // listing by id differs from insertion order. Movement 13 points at rental 99, which has no row,
  // and 5 is the highest client id, which the reset test relies on.
  store.execute(R"sql(
    INSERT INTO rental_clients (id, rental_type, nom, prenoms, birth_date, cin, pieces_json, created_at)
      VALUES (3, 'moto', 'Rakoto', 'Jean', NULL, '101 202', '[]', '2025-01-02 08:00:00');
    INSERT INTO rental_clients (id, rental_type, nom, prenoms, birth_date, created_at)
      VALUES (5, 'velo', 'Rabe', 'Marie Élise', '', '2025-01-03 09:00:00');
    INSERT INTO rentals (id, client_id, name, brand, daily_rate, type, start_date, end_date, contract_days,
                         paid_days, notes, is_completed, created_at)
      VALUES (9, NULL, 'Rabe Marie Élise', 'Vélo', 4000, 'velo', '2025-02-01', '2025-02-10', 8, 0,
              'APP_MODE=ONE_TIME', 1, '2025-02-01 10:00:00'),
             (7, 3, 'Rakoto Jean', 'Honda', 8000, 'moto', '2025-01-06', NULL, 30, 2, NULL, 0,
              '2025-01-06 10:00:00');
    INSERT INTO rental_movements (id, rental_id, client_name, rental_type, movement_date, type, amount,
                                  days_count, remaining_days, remaining_amount, note, created_at)
      VALUES (11, 7, 'Rakoto Jean', 'moto', '2025-01-06', 'creation', 0, 0, 30, 240000,
              'Création du dossier location', '2025-01-06 10:00:00'),
             (12, 7, 'Rakoto Jean', 'moto', '2025-01-08', 'versement', 16000.25, 2, 28, 223999.75, NULL,
              '2025-01-08 11:00:00'),
             (14, 9, 'Rabe Marie Élise', NULL, '2025-02-10', 'paiement_capitaux', 32000, 8, 0, 0,
              'Payement des capitaux (dossier cloturé)', NULL),
             (13, 99, 'Ancien', 'moto', '2024-12-01', 'creation', 0, 0, 0, 0, 'abc | dossier supprimé',
              '2024-12-01 09:00:00');
    INSERT INTO settings (key, value) VALUES ('agency_name', 'VORA LOCATION'), ('agency_phone', NULL),
                                             ('theme', 'sombre');
  )sql");
}

// A status other than 200 is recorded but does not stop the test, so the body is still returned
// and the caller's own comparisons run on it.
json backup(const TempStore& store) {
  const json answer = expect_answer(store.get("/api/backup/rentals"));
  EXPECT_EQ(answer["status"], 200);
  return answer["body"];
}

// What a restore gives back for null members: the optional ids stay null,
// every text becomes "".
// A payment's mode and reference stay null: a payment without them is one of
// no known mode, which "" would not say better.
json with_null_texts_as_empty(json document) {
  // Members are matched by name alone in all three record tables. Any other null member turns into
  // "", whatever its column holds, so a new nullable number or id has to be added here if a
  // restore keeps it null.
  const std::set<std::string> kept_null = {"client_id", "rental_id", "payment_method", "payment_reference",
                                          "vehicle_id"};
  for (const char* table : {"rental_clients", "rentals", "rental_movements"}) {
    for (json& record : document[table]) {
      // The binding refers to the member inside the record, so the assignment changes the
      // document. That document is the function's own copy and the caller's stays as it was.
      for (auto& [name, value] : record.items()) {
        if (value.is_null() && !kept_null.contains(name)) value = "";
      }
    }
  }
  // Settings are key and value pairs, so only the value is converted. In the seeded data this
  // concerns agency_phone, stored as NULL.
  for (json& entry : document["settings"]) {
    if (entry["value"].is_null()) entry["value"] = "";
  }
  return document;
}

TEST(Backup, FreshStoreHoldsEmptyListsAndTheDefaultSettings) {
  const TempStore store;
  const json document = backup(store);
  EXPECT_EQ(document["module"], "rentals");
  EXPECT_EQ(document["version"], 1);
  EXPECT_EQ(document["rental_clients"], json::array());
  EXPECT_EQ(document["rentals"], json::array());
  EXPECT_EQ(document["rental_movements"], json::array());
  EXPECT_EQ(document["cash_closes"], json::array());
  EXPECT_EQ(document["rental_deposits"], json::array());
  const json& settings = document["settings"];
  // The size is asserted because the lines below index a const array, where reading past the end
  // is undefined. The positions follow the key order, so a new default setting shifts the ones
  // after it.
  ASSERT_EQ(settings.size(), 8u);
  EXPECT_EQ(settings[0]["key"], "master_password");
  EXPECT_EQ(settings[1], (json{{"key", "rental_bike_rates"}, {"value", "4000"}}));
  EXPECT_EQ(settings[2]["key"], "rental_contract_clauses_daily");
  EXPECT_EQ(settings[3]["key"], "rental_contract_clauses_onetime");
  EXPECT_EQ(settings[4]["key"], "rental_contract_clauses_sale");
  for (const json& clauses : {settings[2], settings[3], settings[4]})
    EXPECT_NE(clauses["value"].get<std::string>().find("sept jours"), std::string::npos) << clauses;
  EXPECT_EQ(settings[5], (json{{"key", "rental_custom_tabs"}, {"value", "[]"}}));
  EXPECT_EQ(settings[6]["key"], "rental_edit_password");
  EXPECT_EQ(settings[7], (json{{"key", "rental_moto_rates"}, {"value", "7000,8000,10000,12000,13000,32000"}}));
  // PINs are kept as records rather than as typed, so they are verified with check_pin instead of
  // being compared with an expected string.
  for (const json& pin_setting : {settings[0], settings[6]}) {
    const std::string value = pin_setting["value"];
    EXPECT_TRUE(store::is_pin_record(value)) << value;
    EXPECT_TRUE(store::check_pin(test_pin, value));
  }
  // The escaped quotes make the search match a complete JSON string only. The same four digits
  // inside a longer record do not count.
  EXPECT_EQ(document.dump().find("\"2749\""), std::string::npos);
}

TEST(Backup, ListsRecordsByIdAndCarriesOnlyTheApplicationSettings) {
  const TempStore store;
  arrange_rental_data(store);
  const json document = backup(store);
  // Rental 7 was inserted after rental 9 and still comes first.
  EXPECT_EQ(document["rentals"][0]["id"], 7);
  EXPECT_EQ(document["rentals"][0]["end_date"], nullptr);
  EXPECT_EQ(document["rentals"][1]["id"], 9);
  // The backup keeps NULL and the empty string distinct: client 3 has a NULL birth date, client 5
  // an empty one. Only a restore merges the two.
  EXPECT_EQ(document["rental_clients"][0]["birth_date"], nullptr);
  EXPECT_EQ(document["rental_clients"][1]["birth_date"], "");
  const json& movements = document["rental_movements"];
  ASSERT_EQ(movements.size(), 4u);
  EXPECT_EQ(movements[1]["id"], 12);
  EXPECT_EQ(movements[1]["amount"], 16000.25);
  // The type is checked apart from the value because the JSON library treats 32000 and 32000.0 as
  // equal. The amount was inserted as an integer and must still come out as a real.
  EXPECT_TRUE(movements[3]["amount"].is_number_float());
  EXPECT_EQ(movements[3]["amount"], 32000.0);
  json keys = json::array();
  for (const json& entry : document["settings"]) keys.push_back(entry["key"]);
  // The whole list is compared, so the seeded "theme" setting would show up here if the backup
  // carried it.
  EXPECT_EQ(keys, (json{"agency_name", "agency_phone", "master_password", "rental_bike_rates",
                        "rental_contract_clauses_daily", "rental_contract_clauses_onetime",
                        "rental_contract_clauses_sale", "rental_custom_tabs", "rental_edit_password",
                        "rental_moto_rates"}));
  EXPECT_EQ(document["settings"][1]["value"], nullptr);
}

TEST(Backup, UnreadableRowIsACommandFailure) {
  const TempStore store;
  // SQLite stores text that it cannot convert even in a numeric column, so this insert succeeds
  // and the bad value is met only when the backup reads the row. One such row makes the whole
  // backup fail instead of being skipped.
  store.execute("INSERT INTO rentals (name, brand, daily_rate, type, start_date) VALUES ('A', 'B', 'huit', 'moto', '')");
  EXPECT_TRUE(store.get("/api/backup/rentals").contains("failure"));
}

// The document is restored into another store, as an object and as the JSON
// text the page reads from a file; a second backup gives the same document
// but for null texts, which come back as "".
TEST(Restore, RoundTripGivesTheSameDocumentButForNullTexts) {
  const TempStore original;
  arrange_rental_data(original);
  const json first = backup(original);
  // The second body is a JSON string whose content is the indented document, while the first is
  // the object itself. The trace shows "object" or "string" to tell which pass failed.
  for (const json& body : {first, json(first.dump(2))}) {
    SCOPED_TRACE(body.type_name());
    const TempStore copy;
    // The target store already holds a rental, so the final equality also proves that a restore
    // replaces the rows and does not merge with them.
    copy.execute("INSERT INTO rentals (name, brand, daily_rate, type, start_date) VALUES ('x', 'y', 1, 'moto', '')");
    EXPECT_EQ(expect_answer(copy.post("/api/restore/rentals", body)), (json{{"status", 200}, {"body", {{"success", true}}}}));
    EXPECT_EQ(backup(copy), with_null_texts_as_empty(first));
  }
}

TEST(Restore, ReadsElementMembersWithTheRequestReadingRules) {
  const TempStore store;
  // Ids accept integers only: 12.0 and "12" both give NULL for client_id. Numbers may come as
  // text, so "8000" gives 8000, but "8000 " with its trailing blank gives 0. Fractions are cut
  // toward zero: 12.9 gives 12 and -2.5 gives -2. Text is trimmed, a number in a text member gives
  // "", and is_completed takes "1" but reads true as 0.
  const json document = {
      {"rentals",
       {
           {{"id", 1}, {"client_id", 12.0}, {"daily_rate", "8000"}, {"name", "  Rakoto  "}, {"contract_days", 12.9},
            {"paid_days", -2.5}, {"notes", 5}},
           {{"id", 2}, {"client_id", "12"}, {"daily_rate", "8000 "}, {"is_completed", true}, {"end_date", nullptr}},
           {{"id", 3}, {"client_id", 12}, {"name", "plus tôt"}},
           {{"id", 3}, {"client_id", 13}, {"name", "plus tard"}, {"is_completed", "1"}},
           {{"name", "sans id"}},
       }},
      {"rental_movements",
       {
           {{"id", 4}, {"rental_id", 7.0}, {"amount", "1500.5"}, {"remaining_amount", "abc"}, {"type", "versement"}},
           {{"id", 5}, {"rental_id", 7}, {"amount", -250}, {"remaining_amount", "1e3"}, {"days_count", "-3"}},
       }},
      {"rental_clients", {42}},
  };
  ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
  const auto db = store.open();
  // The two elements with id 3 leave one row, filled from the later one, so client_id is 13 and
  // not 12. The element without an id is stored under id 0.
  EXPECT_EQ(query_rows(db, "SELECT id, client_id, name, daily_rate, contract_days, paid_days, is_completed, "
                           "end_date, notes FROM rentals ORDER BY id"),
            (json{{0, nullptr, "sans id", 0, 0, 0, 0, "", ""},
                  {1, nullptr, "Rakoto", 8000, 12, -2, 0, "", ""},
                  {2, nullptr, "", 0, 0, 0, 0, "", ""},
                  {3, 13, "plus tard", 0, 0, 0, 1, "", ""}}));
  // An unreadable amount such as "abc" becomes 0.0, while "1e3" is read as 1000. Here too, the
  // rental_id 7.0 becomes NULL and the integer 7 is kept.
  EXPECT_EQ(query_rows(db, "SELECT id, rental_id, amount, remaining_amount, days_count, type "
                           "FROM rental_movements ORDER BY id"),
            (json{{4, nullptr, 1500.5, 0.0, 0, "versement"}, {5, 7, -250.0, 1000.0, -3, ""}}));
  // The list element 42 is not an object, yet it still produces a row, with id 0 and empty texts.
  EXPECT_EQ(query_rows(db, "SELECT id, nom, prenoms, rental_type, birth_date, created_at FROM rental_clients"),
            (json{{0, "", "", "", "", ""}}));
}

TEST(Restore, MissingMembersEmptyTheirTablesAndLeaveOtherSettingsAlone) {
  const TempStore store;
  arrange_rental_data(store);
  // A member of the wrong type counts like a missing one: the text given for rental_clients
  // empties that table, just as the absent rentals and rental_movements do. Settings are merged
  // key by key instead.
  const json document = {{"module", "rentals"},
                         {"rental_clients", "pas une liste"},
                         {"settings", {{{"key", "agency_name"}, {"value", " Vora Antsirabe "}},
                                       {{"key", "rental_bike_rates"}, {"value", nullptr}}}}};
  ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
  const auto db = store.open();
  for (const char* table : {"rentals", "rental_clients", "rental_movements"}) EXPECT_EQ(table_rows(db, table), json::array());
  // Named keys are overwritten, trimmed, and null becomes "", while keys the document does not
  // mention keep their value, even a NULL one. The rows are built with json::array because a
  // braced list of pairs starting with a string would be read as an object.
  EXPECT_EQ(query_rows(db, "SELECT key, value FROM settings WHERE key IN ('agency_name', 'agency_phone', "
                           "'rental_bike_rates', 'rental_moto_rates', 'theme') ORDER BY key"),
            json::array({json::array({"agency_name", "Vora Antsirabe"}),
                         json::array({"agency_phone", nullptr}),
                         json::array({"rental_bike_rates", ""}),
                         json::array({"rental_moto_rates", "7000,8000,10000,12000,13000,32000"}),
                         json::array({"theme", "sombre"})}));
}

TEST(Restore, PlainPinsInTheDocumentBecomeRecords) {
  const TempStore store;
  const std::string kept_record = *store::make_pin_record("4321");
  // One PIN arrives as plain text with blanks around it, the other already as a record. The first
  // has to be trimmed and converted, the second stored unchanged, since converting it again would
  // no longer match its PIN.
  const json document = {{"settings",
                          {{{"key", "rental_edit_password"}, {"value", " 1234 "}},
                           {{"key", "master_password"}, {"value", kept_record}}}}};
  ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
  const auto db = store.open();
  const json stored = query_rows(db, "SELECT key, value FROM settings WHERE key LIKE '%password' ORDER BY key");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], json::array({"master_password", kept_record}));
  const std::string edit_record = stored[1][1];
  EXPECT_TRUE(store::is_pin_record(edit_record)) << edit_record;
  EXPECT_TRUE(store::check_pin("1234", edit_record));
  EXPECT_FALSE(store::check_pin("2749", edit_record));
}

// One refused body, posted as it stands, with the label shown when its case fails.
struct RefusedRestore {
  const char* name;
  json body;
};

// Bodies that are not a backup document, and a document whose last insert
// fails: the answer is a command failure and the store is exactly as before.
TEST(Restore, FailedRestoreLeavesTheStoreUnchanged) {
  // A JSON text is decoded once only: the third body decodes to the text {} and is refused because
  // the result is a string, not an object.
  const RefusedRestore cases[] = {
      {"texte qui n’est pas du JSON", json("{\"rentals\": [")},
      {"texte d’une liste", json("[1, 2]")},
      {"texte d’un texte", json("\"{}\"")},
      {"nombre", json(42)},
      {"corps absent", json(nullptr)},
      {"liste", json::array({json::object()})},
  };
  for (const RefusedRestore& refused : cases) {
    SCOPED_TRACE(refused.name);
    const TempStore store;
    arrange_rental_data(store);
    const json before = store_snapshot(store);
    EXPECT_TRUE(store.post("/api/restore/rentals", refused.body).contains("failure"));
    EXPECT_EQ(store_snapshot(store), before);
  }
}

TEST(Restore, StatementFailureHalfWayRollsEverythingBack) {
  const TempStore store;
  arrange_rental_data(store);
  const json document = backup(store);
  // Movement 14 is the last one in the backup's id order, so the failure strikes when other rows
  // may already have been replaced. The comparison with the snapshot then shows whether the
  // transaction undid them.
  store.execute("CREATE TRIGGER full_disk BEFORE INSERT ON rental_movements WHEN NEW.id = 14 "
                "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
  const json before = store_snapshot(store);
  // The text raised by the trigger reaches the caller unchanged as the failure.
  EXPECT_EQ(store.post("/api/restore/rentals", document), (json{{"failure", "disque plein"}}));
  EXPECT_EQ(store_snapshot(store), before);
}

// The erases flag selects which of the two outcomes the loop below expects.
struct ResetCase {
  const char* name;
  json body;
  bool erases;
};

TEST(Reset, NeedsTheExactPhraseAndKeepsSettingsAndIdCounters) {
  // Blanks are trimmed at both ends, including newline and tab, but the phrase is otherwise
  // compared exactly: letter case matters and so does a doubled blank in the middle. A missing or
  // non-text member is refused like a wrong phrase.
  const ResetCase cases[] = {
      {"phrase exacte", {{"confirm", "ENTDUXLHS IWLN"}}, true},
      {"blancs autour", {{"confirm", "  ENTDUXLHS IWLN\n\t"}}, true},
      {"minuscules", {{"confirm", "entduxlhs iwln"}}, false},
      {"deux blancs au milieu", {{"confirm", "ENTDUXLHS  IWLN"}}, false},
      {"sans confirm", json::object(), false},
      {"confirm non texte", {{"confirm", 1}}, false},
  };
  for (const ResetCase& reset : cases) {
    SCOPED_TRACE(reset.name);
    const TempStore store;
    arrange_rental_data(store);
    const json before = store_snapshot(store);
    const json answer = expect_answer(store.post("/api/reset/all", reset.body));
    if (!reset.erases) {
      EXPECT_EQ(answer, (json{{"status", 400}, {"body", {{"error", "Confirmation invalide."}}}}));
      EXPECT_EQ(store_snapshot(store), before);
      continue;
    }
    EXPECT_EQ(answer, (json{{"status", 200}, {"body", {{"success", true}}}}));
    // The expectation is the earlier snapshot with just three tables emptied, so a change to
    // anything else in the snapshot, settings included, fails the comparison.
    json expected = before;
    for (const char* table : {"rentals", "rental_clients", "rental_movements"}) expected[table] = json::array();
    EXPECT_EQ(store_snapshot(store), expected);
    // The highest seeded client id was 5, so the next one must be 6. A counter restarted by the
    // reset would give 1 and let a new client take the id of an erased one.
    store.execute("INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', 'Nouveau', 'Client')");
    const auto db = store.open();
    EXPECT_EQ(query_rows(db, "SELECT id FROM rental_clients"), (json{{6}}));
  }
}

TEST(Reset, FailingDeletionLeavesEveryTableAsItWas) {
  const TempStore store;
  arrange_rental_data(store);
  // The phrase is right this time and the deletion itself fails, so the answer is a failure and
  // not the 400 of a wrong phrase. Tables emptied before the error must get their rows back.
  store.execute("CREATE TRIGGER full_disk BEFORE DELETE ON rental_movements "
                "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
  const json before = store_snapshot(store);
  EXPECT_EQ(store.post("/api/reset/all", {{"confirm", "ENTDUXLHS IWLN"}}), (json{{"failure", "disque plein"}}));
  EXPECT_EQ(store_snapshot(store), before);
}

}  // namespace
}  // namespace vora::testing
