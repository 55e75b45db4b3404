// Reading and writing one setting, PIN settings included.
#include <gtest/gtest.h>

#include <string>

#include "store/pin_record.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// A write answers success without the stored text, so the tests read the setting back to see what
// was kept.
const json written = {{"status", 200}, {"body", {{"success", true}}}};

json value_answer(const json& value) { return {{"status", 200}, {"body", {{"value", value}}}}; }

// write() itself expects success, so a test of a refused write has to post directly through
// store_.
class SettingsRoutes : public ::testing::Test {
 protected:
  json read(const std::string& key) const { return store_.get("/api/settings/" + key); }
  void write(const json& body) const { EXPECT_EQ(store_.post("/api/settings", body), written) << body.dump(); }

  TempStore store_;
};

// An unknown key is not an error: the status stays 200 and the value is null.
TEST_F(SettingsRoutes, ReadAnswersTheStoredTextOrNull) {
  EXPECT_EQ(read("rental_bike_rates"), value_answer("4000"));
  EXPECT_EQ(read("rental_custom_tabs"), value_answer("[]"));
  EXPECT_EQ(read("agency_nom"), value_answer(nullptr));
  EXPECT_EQ(read("RENTAL_BIKE_RATES"), value_answer(nullptr)) << "keys are compared exactly";
}

// The rows are inserted by SQL because a write trims its key and could not create ' k '. Rewriting
// the path reaches into the key as well: "a/native/b" finds the row 'a/api/b'. A repeated prefix
// is removed, and %20 is not decoded.
TEST_F(SettingsRoutes, ReadTakesTheKeyAsItStands) {
  store_.execute(
      "INSERT INTO settings (key, value) VALUES ('', 'empty key'), ('a/api/b', 'slashes'), ('x', 'x'), "
      "('a%20b', 'encoded'), (' k ', 'blanks')");
  EXPECT_EQ(read(""), value_answer("empty key"));
  EXPECT_EQ(store_.get("/native/settings/a/native/b"), value_answer("slashes"));
  EXPECT_EQ(store_.get("/api/settings//api/settings/x"), value_answer("x"));
  EXPECT_EQ(store_.get("/api/settings/x?y=1"), value_answer("x"));
  EXPECT_EQ(read("a%20b"), value_answer("encoded"));
  EXPECT_EQ(read(" k "), value_answer("blanks"));
  EXPECT_EQ(read("k"), value_answer(nullptr));
}

// A row whose value is NULL differs from a missing row: the first is a failure, the second answers
// null.
TEST_F(SettingsRoutes, AValueThatIsNotTextIsAReadFailure) {
  store_.execute("INSERT INTO settings (key, value) VALUES ('null_value', NULL), ('blob_value', X'34303030')");
  for (const char* key : {"null_value", "blob_value"}) {
    const json answer = read(key);
    EXPECT_TRUE(answer.contains("failure")) << key << " " << answer.dump();
  }
}

// Trimming includes the no-break space. A value that is a number or is missing does not leave the
// old text alone but replaces it with an empty one, so the rates written first are gone after the
// second write.
TEST_F(SettingsRoutes, WriteTrimsAndStoresTextOnly) {
  write({{"key", " rental_bike_rates "}, {"value", "  4000,5000 \u00A0"}});
  EXPECT_EQ(read("rental_bike_rates"), value_answer("4000,5000"));
  write({{"key", "rental_bike_rates"}, {"value", 4000}});
  EXPECT_EQ(read("rental_bike_rates"), value_answer(""));
  write({{"key", "agency_nom"}});
  EXPECT_EQ(read("agency_nom"), value_answer(""));
}

// A null body is accepted like one without members: key and value both become empty, and "orphan"
// is overwritten.
TEST_F(SettingsRoutes, WriteWithoutKeyUsesTheEmptyKey) {
  write({{"value", "orphan"}});
  EXPECT_EQ(store_.get("/api/settings/"), value_answer("orphan"));
  EXPECT_EQ(store_.post("/api/settings", nullptr), written);
  EXPECT_EQ(store_.get("/api/settings/"), value_answer(""));
}

// Counting the rows is needed because a read shows one value and would not reveal an older row
// left beside it.
TEST_F(SettingsRoutes, WriteKeepsOnlyTheLastValue) {
  const std::string tabs = R"([{"id":"tuktuk","label":"Tuk-tuk","mode":"daily"}])";
  write({{"key", "rental_custom_tabs"}, {"value", "\n" + tabs + "  "}});
  EXPECT_EQ(read("rental_custom_tabs"), value_answer(tabs));
  write({{"key", "rental_custom_tabs"}, {"value", "[]"}});
  EXPECT_EQ(read("rental_custom_tabs"), value_answer("[]"));
  const auto db = store_.open();
  const auto rows = store::query_integer(db, "SELECT COUNT(*) FROM settings WHERE key = 'rental_custom_tabs'");
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->value_or(0), 1);
}

// The value is trimmed before the record is made, so the bare PIN matches. check_pin does not
// trim, so the same PIN with its blanks is refused.
TEST_F(SettingsRoutes, PinSettingsAreWrittenAsRecords) {
  write({{"key", "rental_edit_password"}, {"value", " 5831 "}});
  const json first = read("rental_edit_password")["body"]["value"];
  ASSERT_TRUE(first.is_string());
  EXPECT_TRUE(store::is_pin_record(first.get<std::string>()));
  EXPECT_TRUE(store::check_pin("5831", first.get<std::string>()));
  for (const char* other : {"2749", " 5831 "}) EXPECT_FALSE(store::check_pin(other, first.get<std::string>())) << other;

  write({{"key", "rental_edit_password"}, {"value", "5831"}});
  const json second = read("rental_edit_password")["body"]["value"];
  // Equal PINs give different records, so a PIN can be tested only with check_pin, not by
  // comparing stored texts.
  EXPECT_NE(second, first) << "every record has a fresh salt";
  EXPECT_TRUE(store::check_pin("5831", second.get<std::string>()));

  // The second PIN key gets the same treatment; the leading zero counts because a PIN is handled
  // as text.
  write({{"key", "master_password"}, {"value", "0420"}});
  const json master = read("master_password")["body"]["value"];
  EXPECT_TRUE(store::check_pin("0420", master.get<std::string>()));
}

// Blanks alone trim to nothing, and nothing is stored as empty text, not as the record of an empty
// PIN.
TEST_F(SettingsRoutes, AnEmptyPinValueIsStoredEmpty) {
  write({{"key", "rental_edit_password"}, {"value", "   "}});
  EXPECT_EQ(read("rental_edit_password"), value_answer(""));
}

// The key must match as a whole: this one begins with a PIN key's name and is still stored in
// plain text.
TEST_F(SettingsRoutes, OnlyTheTwoPinKeysAreHashed) {
  write({{"key", "rental_edit_password_hint"}, {"value", "1234"}});
  EXPECT_EQ(read("rental_edit_password_hint"), value_answer("1234"));
}

// The trigger makes SQLite refuse the insert for this one key. Its message becomes the "failure"
// member, without status or body, and the read that follows shows that nothing was stored.
TEST_F(SettingsRoutes, AFailedWriteIsACommandFailure) {
  store_.execute(
      "CREATE TRIGGER refuse_k BEFORE INSERT ON settings WHEN NEW.key = 'k' "
      "BEGIN SELECT RAISE(ABORT, 'écriture refusée'); END;");
  EXPECT_EQ(store_.post("/api/settings", {{"key", "k"}, {"value", "v"}}), (json{{"failure", "écriture refusée"}}));
  EXPECT_EQ(read("k"), value_answer(nullptr));
}

}  // namespace
}  // namespace vora::testing
