// JSON forms of stored rows: member order, reading rules, NULL defaults and
// read failures that fail a whole list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/record_forms.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Names come out in the object's own iteration order and are not sorted here, so comparing them
// with a literal list checks their order as well as their presence.
std::vector<std::string> member_names(const json& record) {
  std::vector<std::string> names;
  for (const auto& [name, value] : record.items()) names.push_back(name);
  return names;
}

// GoogleTest builds a new fixture for each TEST_F, so each test has its own store_ and the first
// row it inserts can be expected to have id 1.
class RecordForms : public ::testing::Test {
 protected:
  // Opens its own connection and hands a read failure back as an error instead of reporting it,
  // because some tests expect the list to fail.
  std::expected<json, std::string> list(std::string_view sql, store::RecordForm form) const {
    const auto db = store_.open();
    return store::record_list(db, sql, form);
  }
  // EXPECT is used because ASSERT macros need a function returning void. The text after << is
  // evaluated just when the check fails, so error() is not called on a list that was read. A
  // failed read or a row count other than one gives a null json, which then differs from what the
  // caller expects.
  json only_record(std::string_view sql, store::RecordForm form) const {
    const auto records = list(sql, form);
    EXPECT_TRUE(records.has_value()) << records.error();
    if (!records || records->size() != 1) return nullptr;
    return records->front();
  }

  TempStore store_;
};

TEST_F(RecordForms, ClientRecordListsItsColumnsInAscendingOrder) {
  // birth_date is stored as an empty string while address, cin and others are left out. The
  // expected text below keeps the two apart: "" for the first, null for the others.
  store_.execute(
      "INSERT INTO rental_clients (rental_type, nom, prenoms, birth_date, created_at) "
      "VALUES ('moto', 'Rakoto', 'Jean', '', '2025-03-01 14:05:09')");
  const json client = only_record("SELECT * FROM rental_clients", store::client_form());
  const std::vector<std::string> expected = {"address",   "birth_date", "birth_place",     "cin",
                                             "cin_date",  "cin_place",  "created_at",      "duplicata_date",
                                             "duplicata_place", "id",   "nom",             "phone",
                                             "pieces_json", "prenoms",  "rental_type"};
  EXPECT_EQ(member_names(client), expected);
  // Comparing the whole text pins order, values and the difference between null and an empty
  // string in one check.
  EXPECT_EQ(client.dump(),
            R"({"address":null,"birth_date":"","birth_place":null,"cin":null,"cin_date":null,"cin_place":null,)"
            R"("created_at":"2025-03-01 14:05:09","duplicata_date":null,"duplicata_place":null,"id":1,)"
            R"("nom":"Rakoto","phone":null,"pieces_json":null,"prenoms":"Jean","rental_type":"moto"})");
}

TEST_F(RecordForms, DossierNullsGiveNullOrZeroAsTheFormSays) {
  // The NULLs fall on two sorts of member: client_id, end_date, notes and created_at must come out
  // as null, while contract_days, paid_days and is_completed must come out as 0. The blanks around
  // the name must survive.
  store_.execute(
      "INSERT INTO rentals (client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
      "paid_days, notes, is_completed, created_at) "
      "VALUES (NULL, ' Rakoto ', 'Honda', 7000, 'moto', '2025-03-01', NULL, NULL, NULL, NULL, NULL, NULL)");
  const json dossier = only_record("SELECT * FROM rentals", store::dossier_form());
  EXPECT_EQ(dossier.dump(),
            R"({"brand":"Honda","client_id":null,"contract_days":0,"created_at":null,"daily_rate":7000,)"
            R"("end_date":null,"id":1,"is_completed":0,"name":" Rakoto ","notes":null,"paid_days":0,)"
            R"("start_date":"2025-03-01","type":"moto","vehicle_id":null})");
}

TEST_F(RecordForms, MovementNumbersAreAlwaysFloatingPoint) {
  // The first row has a whole amount (5000) and a fractional one (14000.5); the second has NULL in
  // every number. Amounts must read 5000.0, 14000.5 and 0.0, while day counts stay integers: 1, 2
  // and 0.
  store_.execute(
      "INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, amount, days_count, "
      "remaining_days, remaining_amount, note, created_at) "
      "VALUES (4, 'Rakoto', NULL, '2025-03-01', 'versement', 5000, 1, 2, 14000.5, '', '2025-03-01 14:05:09'), "
      "(NULL, 'Rabe', 'velo', '2025-03-02', 'creation', NULL, NULL, NULL, NULL, NULL, NULL)");
  // The connection is opened here rather than through list() because the prepared statement below
  // needs it too.
  const auto db = store_.open();
  // ORDER BY fixes which movement is at index 0, on which the later checks rely.
  const auto movements = store::record_list(db, "SELECT * FROM rental_movements ORDER BY id", store::movement_form());
  ASSERT_TRUE(movements.has_value()) << movements.error();
  EXPECT_EQ(movements->dump(),
            R"([{"amount":5000.0,"client_name":"Rakoto","created_at":"2025-03-01 14:05:09","days_count":1,"id":1,)"
            R"("movement_date":"2025-03-01","note":"","payment_method":null,"payment_reference":null,)"
            R"("remaining_amount":14000.5,"remaining_days":2,"rental_id":4,)"
            R"("rental_type":null,"type":"versement"},)"
            R"({"amount":0.0,"client_name":"Rabe","created_at":null,"days_count":0,"id":2,)"
            R"("movement_date":"2025-03-02","note":null,"payment_method":null,"payment_reference":null,)"
            R"("remaining_amount":0.0,"remaining_days":0,"rental_id":null,)"
            R"("rental_type":"velo","type":"creation"}])");

  // A value that reaches the form as an INTEGER (a column without REAL
  // affinity, as a copied or older table may have) is still a float.
  constexpr std::string_view as_integers =
      "SELECT id, rental_id, client_name, rental_type, movement_date, type, CAST(amount AS INTEGER) AS amount, "
      "days_count, remaining_days, CAST(remaining_amount AS INTEGER) AS remaining_amount, note, created_at, "
      "payment_method, payment_reference FROM rental_movements WHERE id = 1";
  {
    // Confirms the premise of the next check: if the CAST still delivered a REAL, the float result
    // would prove nothing. The column type has a meaning once step() has reached a row, and
    // value_or(false) makes a step error fail in the same way as a missing row.
    auto typed = db.prepare(as_integers);
    ASSERT_TRUE(typed.has_value());
    ASSERT_TRUE(typed->step().value_or(false));
    ASSERT_EQ(typed->column_type(typed->column_index("amount")), SQLITE_INTEGER);
  }
  const auto integers = store::record_list(db, as_integers, store::movement_form());
  ASSERT_TRUE(integers.has_value()) << integers.error();
  // The CAST cuts 14000.5 to the integer 14000, so "14000.0" shows that the form itself turned an
  // integer into a float.
  EXPECT_EQ((*integers)[0]["remaining_amount"].dump(), "14000.0");
  EXPECT_EQ((*integers)[0]["amount"].dump(), "5000.0");
  EXPECT_TRUE((*movements)[0]["amount"].is_number_float());
}

TEST_F(RecordForms, NothingIsTrimmedOnTheWayOut) {
  // Blanks stand before, after and on both sides of the values, and the C++ escape puts a real tab
  // into the SQL text, so trimming at either end would be noticed.
  store_.execute("INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES (' moto', '  A ', 'B\t')");
  const json client = only_record("SELECT * FROM rental_clients", store::client_form());
  EXPECT_EQ(client["nom"], "  A ");
  EXPECT_EQ(client["prenoms"], "B\t");
  EXPECT_EQ(client["rental_type"], " moto");
}

// value is SQL text pasted into an UPDATE, not a bound parameter. That lets a case name NULL, a
// blob such as X'41' or a quoted string, and it is why text values carry their own quotes.
struct BadValue {
  std::string table;
  std::string column;
  std::string value;
  store::RecordForm form;
};

// Tables without constraints (copied column types, so the same affinities),
// so that every kind of value can be stored in every column.
void make_loose_tables(const TempStore& store) {
  // CREATE TABLE AS copies neither NOT NULL nor CHECK nor the primary key. So id is an ordinary
  // column here and two rows may briefly share id 1, which the copying step of the test below
  // needs. Columns not named in the inserts stay NULL, and these good rows must still read.
  store.execute(
      "CREATE TABLE loose_clients AS SELECT * FROM rental_clients WHERE 0;"
      "CREATE TABLE loose_rentals AS SELECT * FROM rentals WHERE 0;"
      "CREATE TABLE loose_movements AS SELECT * FROM rental_movements WHERE 0;"
      "INSERT INTO loose_clients (id, rental_type, nom, prenoms) VALUES (1, 'moto', 'A', 'B');"
      "INSERT INTO loose_rentals (id, name, brand, daily_rate, type, start_date) "
      "  VALUES (1, 'A', 'Honda', 7000, 'moto', '2025-03-01');"
      "INSERT INTO loose_movements (id, client_name, movement_date, type) VALUES (1, 'A', '2025-03-01', 'creation');");
}

TEST_F(RecordForms, AValueOfTheWrongKindFailsTheWholeList) {
  make_loose_tables(store_);
  // It is the stored kind that counts, not whether the content could be converted: X'41' is the
  // byte of the letter A, yet as a blob it is refused for a text column. Fractions such as 7000.5
  // stay REAL in an integer column, and 'sept mille' stays text. NULL is refused for daily_rate
  // although the dossier form turns a NULL contract_days into 0.
  const BadValue cases[] = {
      {"loose_clients", "nom", "NULL", store::client_form()},
      {"loose_clients", "rental_type", "NULL", store::client_form()},
      {"loose_clients", "prenoms", "X'41'", store::client_form()},
      {"loose_clients", "birth_date", "X'41'", store::client_form()},
      {"loose_clients", "created_at", "20250301", store::client_form()},  // numeric affinity keeps a number
      {"loose_rentals", "daily_rate", "7000.5", store::dossier_form()},
      {"loose_rentals", "daily_rate", "'sept mille'", store::dossier_form()},
      {"loose_rentals", "daily_rate", "NULL", store::dossier_form()},
      {"loose_rentals", "client_id", "'x'", store::dossier_form()},
      {"loose_rentals", "contract_days", "1.5", store::dossier_form()},
      {"loose_rentals", "start_date", "NULL", store::dossier_form()},
      {"loose_rentals", "name", "X'00'", store::dossier_form()},
      {"loose_movements", "amount", "'cinq mille'", store::movement_form()},
      {"loose_movements", "remaining_amount", "X'01'", store::movement_form()},
      {"loose_movements", "days_count", "2.5", store::movement_form()},
      {"loose_movements", "client_name", "NULL", store::movement_form()},
      {"loose_movements", "type", "NULL", store::movement_form()},
  };
  // Each round copies the good row, gives the copy id 2 and then spoils one column. With rowids 1
  // and 2 both holding id 1, max(rowid) picks the copy, so the good row is left alone.
  for (const auto& [table, column, value, form] : cases) {
    // A good row first: the failing row must still fail the whole list.
    store_.execute("INSERT INTO " + table + " SELECT * FROM " + table + " WHERE id = 1;" + "UPDATE " + table +
                   " SET id = 2 WHERE rowid = (SELECT max(rowid) FROM " + table + ");" + "UPDATE " + table +
                   " SET " + column + " = " + value + " WHERE id = 2");
    // ORDER BY id puts the good row before the spoilt one, so the failure comes after a record has
    // already been read.
    const auto records = list("SELECT * FROM " + table + " ORDER BY id", form);
    EXPECT_FALSE(records.has_value()) << table << "." << column << " = " << value;
    // error() may be called just when there is no value, hence the guard. The message has to name
    // the column, otherwise a failure for some other reason would pass for the expected one.
    if (!records) {
      EXPECT_NE(records.error().find(column), std::string::npos) << records.error();
    }
    // Cases share their tables, so the spoilt row must go before the next round. The read that
    // follows shows that the failure came from the changed value and not from the table or the
    // form.
    store_.execute("DELETE FROM " + table + " WHERE id = 2");
    EXPECT_TRUE(list("SELECT * FROM " + table, form).has_value()) << "the good row alone reads";
  }
}

TEST_F(RecordForms, AMissingColumnIsAReadFailure) {
  store_.execute("INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', 'A', 'B')");
  // The row itself is sound; the SELECT leaves out rental_type and others. An absent column must
  // not be taken for a NULL, even where the form accepts NULL.
  EXPECT_FALSE(list("SELECT id, nom, prenoms FROM rental_clients", store::client_form()).has_value());
}

TEST_F(RecordForms, OptionalRecordIsNullWithoutARow) {
  const auto db = store_.open();
  auto statement = db.prepare("SELECT * FROM rentals WHERE id = ?1");
  ASSERT_TRUE(statement.has_value());
  // The store has no rentals, so id 42 finds nothing. The statement is not stepped here:
  // read_optional_record does that itself.
  statement->bind(1, 42);
  const auto record = store::read_optional_record(*statement, store::dossier_form());
  // Two outcomes are kept apart: a read failure would be an error, while a missing row is a
  // success that holds a null json.
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(record->is_null());
}

TEST_F(RecordForms, AnEmptyTableGivesAnEmptyArray) {
  const auto clients = list("SELECT * FROM rental_clients", store::client_form());
  ASSERT_TRUE(clients.has_value());
  // A json that was never made an array would print "null", so the text is checked and not merely
  // the size.
  EXPECT_EQ(clients->dump(), "[]");
}

}  // namespace
}  // namespace vora::testing
