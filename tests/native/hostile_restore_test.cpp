// Restore documents written by a hostile or careless hand: every member of
// every kind, ids at the 64-bit limits, very long texts, links where pictures
// belong, settings that try to plant plain PINs. Each document is stored as
// the reading rules say or refused as a whole, and the store stays readable.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "native/store_snapshot.hpp"
#include "store/pin_record.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

using limits = std::numeric_limits<std::int64_t>;

// The readings differ in what they make of a value they cannot use: text gives "", integer and
// number give 0, and optional_id gives NULL, so that a bad link points at no row instead of at id
// 0. The real 12.9 shows all four: "", 12, NULL and 12.9.
enum class Reading { text, integer, optional_id, number };

// The name serves both as the member's key in the restore document and as the column in the SQL
// query, so the two must be spelled alike.
struct RestoredColumn {
  const char* name;
  Reading reading;
};

// The restored columns of each table and how a document member becomes their
// value. created_at is left out: its DATETIME column changes texts that spell
// numbers into numbers (checked on its own below).
const std::vector<RestoredColumn> client_columns = {
    {"id", Reading::integer},       {"rental_type", Reading::text},    {"nom", Reading::text},
    {"prenoms", Reading::text},     {"birth_date", Reading::text},     {"birth_place", Reading::text},
    {"cin", Reading::text},         {"cin_date", Reading::text},       {"cin_place", Reading::text},
    {"duplicata_date", Reading::text}, {"duplicata_place", Reading::text}, {"address", Reading::text},
    {"phone", Reading::text},       {"pieces_json", Reading::text},
};
// client_id is the one link here and may be NULL, while the dossier's own id is read as a plain
// integer, so an unusable id is stored as 0.
const std::vector<RestoredColumn> dossier_columns = {
    {"id", Reading::integer},         {"client_id", Reading::optional_id}, {"name", Reading::text},
    {"brand", Reading::text},         {"daily_rate", Reading::integer},    {"type", Reading::text},
    {"start_date", Reading::text},    {"end_date", Reading::text},         {"contract_days", Reading::integer},
    {"paid_days", Reading::integer},  {"notes", Reading::text},            {"is_completed", Reading::integer},
};
// amount and remaining_amount keep their fractions, while the day counts are cut to integers.
const std::vector<RestoredColumn> movement_columns = {
    {"id", Reading::integer},          {"rental_id", Reading::optional_id}, {"client_name", Reading::text},
    {"rental_type", Reading::text},    {"movement_date", Reading::text},    {"type", Reading::text},
    {"amount", Reading::number},       {"days_count", Reading::integer},    {"remaining_days", Reading::integer},
    {"remaining_amount", Reading::number}, {"note", Reading::text},
};

// One member value and what each reading makes of it (as SQL values: the
// text, the integer, the id or NULL, the real number).
struct MemberCase {
  const char* name;
  json member;
  json text;
  json integer;
  json optional_id;
  json number;
};

// JSON numbers outside the signed range are clamped: the highest unsigned value becomes
// limits::max(), and -1e300 becomes limits::min(). Digits in a string are not:
// "9223372036854775808" reads as integer 0, though as a number it keeps its size. Blanks around a
// string are trimmed for text but spoil it as a number, so "  8000 " gives the text "8000" and the
// integer 0. An id has to be a JSON integer, so "-12" gives -12 as an integer but NULL as an id.
const MemberCase member_cases[] = {
    {"null", nullptr, "", 0, nullptr, 0.0},
    {"true", true, "", 0, nullptr, 0.0},
    {"integer", 12, "", 12, 12, 12.0},
    {"lowest integer", limits::min(), "", limits::min(), limits::min(), -9223372036854775808.0},
    {"highest integer", limits::max(), "", limits::max(), limits::max(), 9223372036854775807.0},
    {"beyond the signed range", std::numeric_limits<std::uint64_t>::max(), "", limits::max(), limits::max(),
     18446744073709551615.0},
    {"real with a fraction", 12.9, "", 12, nullptr, 12.9},
    {"huge negative real", -1e300, "", limits::min(), nullptr, -1e300},
    {"digits with blanks", "  8000 ", "8000", 0, nullptr, 0.0},
    {"signed digits", "-12", "-12", -12, nullptr, -12.0},
    {"digits beyond 64 bits", "9223372036854775808", "9223372036854775808", 0, nullptr, 9223372036854775808.0},
    {"spelling beyond a double", "1e400", "1e400", 0, nullptr, 0.0},
    {"not a number", "NaN", "NaN", 0, nullptr, 0.0},
    {"script link", " javascript:alert(1) ", "javascript:alert(1)", 0, nullptr, 0.0},
    {"array", json::array({1, "a"}), "", 0, nullptr, 0.0},
    {"object", json{{"id", 3}}, "", 0, nullptr, 0.0},
};

// Picks the column's expected value from the case; a nullptr in the case stands for SQL NULL.
json expected_value(const MemberCase& c, Reading reading) {
  switch (reading) {
    case Reading::text: return c.text;
    case Reading::integer: return c.integer;
    case Reading::optional_id: return c.optional_id;
    case Reading::number: return c.number;
  }
  // Reached only if reading holds a value outside the enum, since the switch returns for the four
  // it names.
  return nullptr;
}

// Puts the same value in all the listed columns, so one restored row tests a case against a whole
// table. The result has no created_at, because the lists leave it out.
json element_with_every_member(const std::vector<RestoredColumn>& columns, const json& member) {
  json element = json::object();
  for (const RestoredColumn& column : columns) element[column.name] = member;
  return element;
}

// Keeps the order of the list, on which the test below relies when it compares a row with its
// expected values by position.
std::string column_list(const std::vector<RestoredColumn>& columns) {
  std::string names;
  for (const RestoredColumn& column : columns) names += (names.empty() ? "" : ", ") + std::string(column.name);
  return names;
}

// Every listing and the backup still answer, so the page can show the store.
void expect_store_readable(const TempStore& store) {
  // The last path also filters and sorts by remaining_amount, so extreme or zero amounts have to
  // pass through the ordering and not just the plain listing.
  for (const char* path : {"/api/rentals", "/api/rental-clients", "/api/rental-movements", "/api/backup/rentals",
                           "/api/rental-movements?view=ids&types=moto&sort=remaining_amount_desc"}) {
    EXPECT_EQ(expect_answer(store.get(path))["status"], 200) << path;
  }
}

TEST(HostileRestore, EveryMemberOfEveryKindIsStoredAsItsReadingSays) {
  const TempStore store;
  // The column lists are held by reference, so a column added to one of them is restored, queried
  // and expected without a change here.
  const struct {
    const char* table;
    const std::vector<RestoredColumn>& columns;
  } tables[] = {{"rental_clients", client_columns}, {"rentals", dossier_columns}, {"rental_movements", movement_columns}};
  // All cases share one store, so each restore has to replace the rows of the case before. The
  // query below has no WHERE and expects exactly one row per table, and a leftover row would fail
  // it.
  for (const MemberCase& c : member_cases) {
    SCOPED_TRACE(c.name);
    json document = json::object();
    for (const auto& table : tables) document[table.table] = json::array({element_with_every_member(table.columns, c.member)});
    ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
    const auto db = store.open();
    for (const auto& table : tables) {
      json expected = json::array();
      // Must follow the order of column_list, as a query row carries values without names.
      for (const RestoredColumn& column : table.columns) expected.push_back(expected_value(c, column.reading));
      EXPECT_EQ(query_rows(db, "SELECT " + column_list(table.columns) + " FROM " + table.table),
                json::array({expected}))
          << table.table;
    }
    expect_store_readable(store);
  }
}

TEST(HostileRestore, IdsAtTheLimitsAreKeptAndANewRowBeyondThemFailsCleanly) {
  const TempStore store("2024-01-10 09:30:00");
  // The dossier's client_id is the lowest id, that of "Bas", so a negative link has to survive the
  // restore as well as the highest ids.
  const json document = {
      {"rental_clients", {{{"id", limits::max()}, {"nom", "Haut"}, {"prenoms", "A"}},
                          {{"id", limits::min()}, {"nom", "Bas"}, {"prenoms", "B"}}}},
      {"rentals", {{{"id", limits::max()}, {"name", "Rakoto"}, {"brand", "Honda"}, {"daily_rate", 8000},
                    {"type", "moto"}, {"start_date", "2024-01-01"}, {"contract_days", limits::max()},
                    {"client_id", limits::min()}}}},
  };
  ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
  // At a daily_rate of 8000, an amount of 16000 pays 2 days. The dossier's id and contract_days
  // are both the highest 64-bit integer, so the payment has to find the row by that id in the path
  // and work beside that day count.
  const json paid = expect_answer(store.post("/api/rentals/9223372036854775807/payment", {{"amount", 16000}}));
  EXPECT_EQ(paid["status"], 200);
  EXPECT_EQ(paid["body"]["days_count"], 2);
  expect_store_readable(store);

  // SQLite gives no id above the highest: the creation fails as a whole.
  const json before = store_snapshot(store);
  EXPECT_TRUE(store.post("/api/rental-clients", {{"nom", "Nouveau"}, {"prenoms", "C"}}).contains("failure"));
  EXPECT_TRUE(store.post("/api/rentals", document["rentals"][0]).contains("failure"));
  // The snapshot was taken after the payment, so equality shows that neither failed creation left
  // a partial row behind.
  EXPECT_EQ(store_snapshot(store), before);
}

TEST(HostileRestore, LongTextsAndLinksAreStoredAndAnsweredAsPlainTexts) {
  const TempStore store;
  // 10 * 1024 * 1024 is 10485760 bytes. The text is sent twice, as an address and as a note, so
  // the document exceeds 20 MB.
  const std::string ten_megabytes(10 * 1024 * 1024, 'x');
  const std::string links = R"json([{"name":"cin.png","dataUrl":"javascript:alert(1)"},)json"
                            R"json({"name":"photo","dataUrl":"https://example.invalid/photo.png"},)json"
                            R"json({"name":"page","dataUrl":"data:text/html,<script>alert(1)</script>"}])json";
  // The movement points at rental 1 although the document holds no rentals, and the restore is
  // still expected to succeed.
  const json document = {
      {"rental_clients", {{{"id", 1}, {"nom", "<img src=x onerror=alert(1)>"}, {"prenoms", "A"},
                           {"pieces_json", links}, {"address", ten_megabytes}}}},
      {"rental_movements", {{{"id", 1}, {"rental_id", 1}, {"note", ten_megabytes}}}},
  };
  ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
  const json client = expect_answer(store.get("/api/rental-clients"))["body"][0];
  EXPECT_EQ(client["pieces_json"], links) << "attachments stay one text for the page to judge";
  EXPECT_EQ(client["nom"], "<img src=x onerror=alert(1)>");
  // Compares sizes alone, so a failure does not print megabytes of text. get_ref reads the string
  // in place without a copy and throws if the value is not a string.
  EXPECT_EQ(client["address"].get_ref<const std::string&>().size(), ten_megabytes.size());
  // Reads the movement's long note through the backup, a different route from the client listing
  // used above.
  const json backup = expect_answer(store.get("/api/backup/rentals"))["body"];
  EXPECT_EQ(backup["rental_movements"][0]["note"].get_ref<const std::string&>().size(), ten_megabytes.size());
}

// One settings entry and its expected effect. key is given apart from the entry because the
// entry's own key may carry blanks that the restore trims.
struct PlantedPin {
  const char* name;
  json entry;            // the document's setting entry
  const char* key;       // the PIN setting it reaches
  const char* admitted;  // the PIN its record admits; nullptr when it admits nobody
};

// A PIN setting never receives a plain PIN, whatever the document holds.
TEST(HostileRestore, SettingsNeverPlantAPlainPin) {
  // A plain PIN is turned into a record that admits it, and blanks around it are dropped first. A
  // complete record is kept, not hashed again, so 4321 still opens it. A JSON number or a damaged
  // record ends up admitting nobody.
  const PlantedPin cases[] = {
      {"plain PIN", {{"key", "rental_edit_password"}, {"value", "1234"}}, "rental_edit_password", "1234"},
      {"blanks around key and PIN", {{"key", " master_password "}, {"value", " 0000 "}}, "master_password", "0000"},
      {"PIN as a number", {{"key", "rental_edit_password"}, {"value", 1234}}, "rental_edit_password", nullptr},
      {"damaged record", {{"key", "rental_edit_password"}, {"value", "pbkdf2_sha256$1$x$y"}}, "rental_edit_password",
       nullptr},
      {"record made for 4321", {{"key", "master_password"}, {"value", *store::make_pin_record("4321")}},
       "master_password", "4321"},
  };
  for (const PlantedPin& c : cases) {
    SCOPED_TRACE(c.name);
    const TempStore store;
    ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", {{"settings", {c.entry}}}))["status"], 200);
    expect_answer(store.get("/api/rentals"));  // the next request's initialisation changes nothing here
    const auto db = store.open();
    // Looks at both PIN settings, not just the one the document aimed at, so a plain PIN landing
    // under the other key is caught too.
    for (const json& row : query_rows(db, "SELECT value FROM settings WHERE key IN "
                                          "('rental_edit_password', 'master_password')")) {
      // A value that is not a string, such as NULL, is read as empty, which the check below
      // accepts as no PIN at all.
      const std::string value = row[0].is_string() ? row[0].get<std::string>() : "";
      EXPECT_TRUE(value.empty() || store::is_pin_record(value)) << value;
    }
    // Exactly one row must exist under the trimmed key; the assertion also has to come before
    // stored[0][0] is read.
    const json stored = query_rows(db, "SELECT value FROM settings WHERE key = '" + std::string(c.key) + "'");
    ASSERT_EQ(stored.size(), 1u);
    const std::string record = stored[0][0].is_string() ? stored[0][0].get<std::string>() : "";
    if (c.admitted) {
      EXPECT_TRUE(store::check_pin(c.admitted, record));
    }
    EXPECT_FALSE(store::check_pin("2749", record)) << "the document's PIN replaces the initial one";
    // An empty PIN must not match even where the stored record is itself empty or damaged.
    EXPECT_FALSE(store::check_pin("", record));
  }
}

// A created_at that spells a number would become a number in its DATETIME
// column, a row no list could read: the document is refused and the store
// left exactly as it was.
TEST(HostileRestore, RowsThatWouldNotReadBackRefuseTheWholeDocument) {
  // The three spellings cover bare digits, digits between blanks and a signed fraction, one for
  // each table that has a created_at.
  const struct {
    const char* table;
    json element;
  } cases[] = {
      {"rental_clients", {{"id", 1}, {"nom", "A"}, {"prenoms", "B"}, {"created_at", "2025"}}},
      {"rentals", {{"id", 1}, {"name", "A"}, {"created_at", " 12 "}}},
      {"rental_movements", {{"id", 1}, {"created_at", "-3.5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const TempStore store;
    // Gives the store a row to lose. A successful restore replaces the rows, so a refusal has to
    // leave this client in place.
    expect_answer(store.post("/api/rental-clients", {{"nom", "Rakoto"}, {"prenoms", "Jean"}}));
    const json before = store_snapshot(store);
    const json answer = store.post("/api/restore/rentals", {{c.table, {c.element}}});
    // Has to stop the test here, because answer is const and reading a missing "failure" from it
    // would be undefined.
    ASSERT_TRUE(answer.contains("failure")) << answer.dump();
    // The failure must name the column, which shows that the document was refused for its
    // created_at and not for some other reason.
    EXPECT_NE(answer["failure"].get<std::string>().find("created_at"), std::string::npos) << answer.dump();
    EXPECT_EQ(store_snapshot(store), before);
    expect_store_readable(store);
  }
}

}  // namespace
}  // namespace vora::testing
