// Store initialisation: tables, default settings and PIN records, on fresh,
// existing and damaged stores.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "store/pin_record.hpp"
#include "store/schema.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

using Settings = std::map<std::string, std::string>;

// A query that can't be prepared marks the test as failed and gives an empty map, so a later at()
// throws instead of reading a wrong value.
Settings read_settings(const store::Database& db) {
  Settings settings;
  auto statement = db.prepare("SELECT key, value FROM settings");
  EXPECT_TRUE(statement.has_value());
  while (statement && statement->step().value_or(false))
    settings[statement->column_text(0)] = statement->column_text(1);
  return settings;
}

// Gives -1 when the query fails or yields no value, which no real count can equal. The table name
// is joined into the text because SQL parameters can't stand for table names.
std::int64_t count_rows(const store::Database& db, const std::string& table) {
  const auto count = store::query_integer(db, "SELECT COUNT(*) FROM " + table);
  EXPECT_TRUE(count.has_value());
  return count ? count->value_or(-1) : -1;
}

// ASSERT_TRUE leaves only this helper: after a failed initialisation the calling test is marked as
// failed but still runs on.
void initialise(const store::Database& db) {
  const auto done = store::initialise_store(db, test_pin);
  ASSERT_TRUE(done.has_value()) << done.error();
}

TEST(StoreInitialisation, FreshStoreHoldsTheDefaultSettingsAndEmptyTables) {
  const TempFolder folder;
  // Opened by hand in an empty folder, so that the call below is the first initialisation this
  // store sees.
  auto db = store::open_store(folder.path() / "credits.db");
  ASSERT_TRUE(db.has_value());
  initialise(*db);

  const Settings settings = read_settings(*db);
  // Three clause texts, two rate lists, the custom tabs and two PIN records make 8; a new default
  // setting has to be counted here too.
  ASSERT_EQ(settings.size(), 8U);
  for (const char* key : {"rental_contract_clauses_sale", "rental_contract_clauses_daily",
                          "rental_contract_clauses_onetime"})
    EXPECT_NE(settings.at(key).find("sept jours"), std::string::npos) << key;
  EXPECT_EQ(settings.at("rental_moto_rates"), "7000,8000,10000,12000,13000,32000");
  EXPECT_EQ(settings.at("rental_bike_rates"), "4000");
  EXPECT_EQ(settings.at("rental_custom_tabs"), "[]");
  for (const char* key : {"master_password", "rental_edit_password"}) {
    EXPECT_TRUE(store::is_pin_record(settings.at(key))) << key;
    EXPECT_TRUE(store::check_pin(test_pin, settings.at(key))) << key;
  }
  EXPECT_FALSE(store::check_pin("2750", settings.at("rental_edit_password")));
  EXPECT_NE(settings.at("master_password"), settings.at("rental_edit_password")) << "each record has its own salt";
  for (const auto& [key, value] : settings) {
    EXPECT_NE(value, test_pin) << "no row holds the initial PIN in plain text: " << key;
    // The dollar sign ends a field of a PIN record, so this finds the PIN stored as a field of its
    // own. Base64 has no such sign, so a salt or hash that merely contains the same characters
    // does not match.
    EXPECT_EQ(value.find(std::string(test_pin) + "$"), std::string::npos) << key;
  }
  for (const char* table : {"rental_clients", "rentals", "rental_movements", "rental_deposits"})
    EXPECT_EQ(count_rows(*db, table), 0);
}

TEST(StoreInitialisation, AnInitialisedStoreIsLeftExactlyAsItIs) {
  const TempStore store;
  // One default changed, one emptied, one foreign key added and one client row: each would be lost
  // if the initialisation wrote over what it finds.
  store.execute(
      "UPDATE settings SET value = '9000' WHERE key = 'rental_moto_rates';"
      "UPDATE settings SET value = '' WHERE key = 'master_password';"
      "INSERT INTO settings (key, value) VALUES ('agency_nom', 'VORA');"
      "INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', 'A', 'B');");
  const auto db = store.open();
  const Settings before = read_settings(db);
  initialise(db);
  initialise(db);
  // A record made again would get a new salt and so a different text even for the same PIN, which
  // is why comparing texts is enough.
  EXPECT_EQ(read_settings(db), before) << "no PIN record is made again, no value changes";
  EXPECT_EQ(read_settings(db).at("master_password"), "") << "an empty PIN setting stays empty";
  EXPECT_EQ(count_rows(db, "rental_clients"), 1);
}

TEST(StoreInitialisation, DeletedDefaultsComeBackWithTheirInitialValues) {
  const TempStore store;
  // Deletes two rows and changes a third, to show that defaults are restored row by row and not as
  // a whole set.
  store.execute(
      "DELETE FROM settings WHERE key IN ('rental_edit_password', 'rental_bike_rates');"
      "UPDATE settings SET value = '9000' WHERE key = 'rental_moto_rates';");
  const auto db = store.open();
  const Settings before = read_settings(db);
  initialise(db);
  const Settings after = read_settings(db);
  EXPECT_EQ(after.at("rental_bike_rates"), "4000");
  EXPECT_EQ(after.at("rental_moto_rates"), "9000");
  EXPECT_EQ(after.at("master_password"), before.at("master_password"));
  // The restored record has a new salt, so it is checked against the PIN and not against its
  // earlier text.
  EXPECT_TRUE(store::check_pin(test_pin, after.at("rental_edit_password")));
}

TEST(StoreInitialisation, AnyRequestBringsBackADeletedPinRow) {
  const TempStore store;
  store.execute("DELETE FROM settings WHERE key = 'rental_edit_password'");
  // No explicit initialisation here: the request itself has to restore the row before its route
  // reads it.
  const json answer = store.get("/api/settings/rental_edit_password");
  ASSERT_EQ(answer["status"], 200) << answer.dump();
  const std::string record = answer["body"]["value"];
  EXPECT_TRUE(store::check_pin(test_pin, record));
}

TEST(StoreInitialisation, APlainPinBecomesARecordThatAdmitsItAndNothingElse) {
  const TempStore store;
  store.execute(
      "UPDATE settings SET value = '1234' WHERE key = 'rental_edit_password';"
      "UPDATE settings SET value = ' 0000' WHERE key = 'master_password';");
  const auto db = store.open();
  initialise(db);
  const Settings settings = read_settings(db);
  const std::string& edit = settings.at("rental_edit_password");
  EXPECT_TRUE(store::is_pin_record(edit));
  EXPECT_TRUE(store::check_pin("1234", edit));
  // A different PIN, one with a leading space and one that only begins with the right digits: the
  // match must be exact, without trimming or cutting.
  for (const char* other : {"2749", " 1234", "12345"}) EXPECT_FALSE(store::check_pin(other, edit)) << other;
  EXPECT_TRUE(store::check_pin(" 0000", settings.at("master_password"))) << "the stored text is hashed as it stands";
}

TEST(StoreInitialisation, MissingTablesAreCreatedAgain) {
  const TempStore store;
  store.execute("DROP TABLE rental_movements; DROP TABLE rental_clients;");
  const auto db = store.open();
  initialise(db);
  // A count of 0 also proves that the table exists, since a missing one would give -1.
  EXPECT_EQ(count_rows(db, "rental_movements"), 0);
  EXPECT_EQ(count_rows(db, "rental_clients"), 0);
}

TEST(StoreInitialisation, IdsAreNeverGivenTwice) {
  const TempStore store;
  // The two clients take ids 1 and 2 and are then deleted. A plain rowid would start at 1 again in
  // the empty table; the next id must be 3, so that an old reference never points to a new client.
  store.execute(
      "INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', 'A', 'B'), ('moto', 'C', 'D');"
      "DELETE FROM rental_clients;");
  const json created = store.post("/api/rental-clients", {{"nom", "E"}, {"prenoms", "F"}});
  EXPECT_EQ(created["body"]["id"], 3);
}

TEST(StoreInitialisation, AFileThatIsNotADatabaseFailsEveryRequest) {
  const TempFolder folder;
  const auto file = folder.path() / "credits.db";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // request opens the file. An empty file would not do, as SQLite takes it for a new database.
  std::ofstream(file) << "this is not an SQLite database, only some text long enough to be read as a header\n";
  NativeRequest request{"/api/settings/rental_moto_rates", "GET", nullptr};
  CycleSettings settings;
  settings.initial_pin = std::string(test_pin);
  const auto outcome = native_data_request(database_at(file), request, settings);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), "file is not a database");
}

TEST(StoreInitialisation, AMissingFolderIsCreatedByTheNextRequest) {
  const TempFolder folder;
  // Two folder levels are missing, so creating just the last one would not be enough.
  const auto file = folder.path() / "gone" / "deeper" / "credits.db";
  NativeRequest request{"/api/rental-clients", "GET", nullptr};
  CycleSettings settings;
  settings.initial_pin = std::string(test_pin);
  const auto outcome = native_data_request(database_at(file), request, settings);
  ASSERT_TRUE(outcome.has_value()) << outcome.error();
  EXPECT_EQ(outcome->body.value(), json::array());
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(StoreInitialisation, AnUncreatableFolderIsACommandFailure) {
  const TempFolder folder;
  // A regular file stands where the path needs a folder, so neither the folder nor the store can
  // be made.
  std::ofstream(folder.path() / "plain-file") << "x";
  NativeRequest request{"/api/rental-clients", "GET", nullptr};
  const auto outcome =
      native_data_request(database_at(folder.path() / "plain-file" / "credits.db"), request, CycleSettings{});
  ASSERT_FALSE(outcome.has_value());
  EXPECT_FALSE(outcome.error().empty());
}

// One damaged record; the name is printed when check_pin wrongly admits the PIN.
struct RecordCase {
  std::string name;
  std::string record;
};

TEST(PinRecord, HasTheSchemeIterationsSaltAndHash) {
  const auto record = store::make_pin_record("2749");
  ASSERT_TRUE(record.has_value());
  // pbkdf2_sha256$600000$<16 bytes: 24 base64 characters>$<32 bytes: 44 characters>
  ASSERT_EQ(record->size(), std::string("pbkdf2_sha256$600000$").size() + 24 + 1 + 44) << *record;
  EXPECT_TRUE(record->starts_with("pbkdf2_sha256$600000$"));
  // The prefix takes 21 characters and the salt 24, so index 45 holds the separator before the
  // hash.
  EXPECT_EQ((*record)[21 + 24], '$');
  const auto again = store::make_pin_record("2749");
  ASSERT_TRUE(again.has_value());
  EXPECT_NE(*record, *again);
  EXPECT_TRUE(store::check_pin("2749", *again));

  // Salt, separator and hash without the 21-character prefix, so that the cases below can change
  // one part and keep the rest genuine.
  const std::string salt_and_hash = record->substr(21);
  // Each text must be refused although most parts come from a record that admits 2749. The short
  // hash loses its last 4 of 44 characters and is still well-formed base64, but for 30 bytes
  // instead of 32. The cost 6e5 equals 600000 as a number yet is not written in plain digits. The
  // asterisks keep the salt's length of 24 but lie outside the base64 alphabet.
  const RecordCase damaged[] = {
      {"empty", ""},
      {"plain PIN", "2749"},
      {"no hash", "pbkdf2_sha256$600000$" + salt_and_hash.substr(0, 24)},
      {"short hash", record->substr(0, record->size() - 4)},
      {"other cost", "pbkdf2_sha256$600001$" + salt_and_hash},
      {"cost too low", "pbkdf2_sha256$1$" + salt_and_hash},
      {"cost not a number", "pbkdf2_sha256$6e5$" + salt_and_hash},
      {"other scheme", "pbkdf2_sha1$600000$" + salt_and_hash},
      {"bad base64", "pbkdf2_sha256$600000$" + std::string(24, '*') + salt_and_hash.substr(24)},
  };
  for (const auto& [name, text] : damaged) EXPECT_FALSE(store::check_pin("2749", text)) << name;
}

}  // namespace
}  // namespace vora::testing
