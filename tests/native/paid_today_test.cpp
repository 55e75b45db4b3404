// The dossier list with ?paid_today=1: each dossier's payments dated today,
// summed as the page sums them from the movement list.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Every store here runs on this fixed clock, so "today" is 2024-01-10 whatever day the tests run.
constexpr std::string_view now = "2024-01-10 09:30:00";

// The id is also the last digit of `created_at`, so it must stay between 0 and 9. A higher id is
// thus also a later creation, and the tests find the highest id first in the list.
void insert_dossier(const TempStore& store, int id) {
  store.execute("INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, contract_days, created_at) "
                "VALUES (" + std::to_string(id) + ", 'n', 'b', 1000, 'moto', '2024-01-01', 30, '2024-01-0" +
                std::to_string(id) + " 10:00:00')");
}

// The amount goes into the SQL unquoted, so a case can pass `NULL`, `9e999` or a quoted text; the
// other values are put between quotes here.
void insert_movement(const TempStore& store, int rental_id, std::string_view type, std::string_view amount,
                     std::string_view date) {
  store.execute("INSERT INTO rental_movements (rental_id, client_name, movement_date, type, amount, created_at) "
                "VALUES (" + std::to_string(rental_id) + ", 'n', '" + std::string(date) + "', '" + std::string(type) +
                "', " + std::string(amount) + ", '2024-01-10 08:00:00')");
}

// The answer line, byte for byte, as the page receives it.
std::string answer_text(const TempStore& store, std::string_view path) {
  // The request is made here without `store.get`, because parsed JSON would no longer show the
  // order of members or the way numbers are written. The clock must be the same `now`, or "today"
  // would differ from that of the inserted rows.
  CycleSettings settings;
  settings.clock = *store::LocalClock::fixed_at(now);
  settings.initial_pin = std::string(test_pin);
  const auto outcome = native_data_request(database_at(store.path()), NativeRequest{std::string(path)}, settings);
  return outcome ? response_text(*outcome) : "failure: " + outcome.error();
}

json dossier_list(const TempStore& store, std::string_view path) { return expect_answer(store.get(path))["body"]; }

// One movement of dossier 1 and its share in that dossier's sum.
struct PaidTodayCase {
  std::string what;
  std::string type;
  std::string amount;  // SQL
  std::string date;
  double counted;      // what it adds to paid_today
};

// A movement counts when its type is exactly one of the two payment types and its date is exactly
// today's text: `2024-01-10 00:00:00` adds nothing. Amounts that give no finite number add 0 and
// don't spoil the answer; `9e999` overflows to infinity in SQLite.
TEST(PaidToday, SumsTodaysPaymentsOfEachKind) {
  const PaidTodayCase cases[] = {
      {"a payment today", "versement", "14000", "2024-01-10", 14000},
      {"a settling payment today", "paiement_capitaux", "2500.5", "2024-01-10", 2500.5},
      {"a payment yesterday", "versement", "7000", "2024-01-09", 0},
      {"a payment dated tomorrow", "versement", "9000", "2024-01-11", 0},
      {"a date with a time", "versement", "9000", "2024-01-10 00:00:00", 0},
      {"a creation today", "creation", "500", "2024-01-10", 0},
      {"a modification today", "modification", "500", "2024-01-10", 0},
      {"a closure today", "cloture", "500", "2024-01-10", 0},
      {"a type in capitals", "Versement", "500", "2024-01-10", 0},
      {"a NULL amount", "versement", "NULL", "2024-01-10", 0},
      {"a non-finite amount", "versement", "9e999", "2024-01-10", 0},
      {"a text amount", "versement", "'abc'", "2024-01-10", 0},
      {"a numeric text amount, read as the payment total reads it", "versement", "'12'", "2024-01-10", 12},
  };
  for (const PaidTodayCase& movement : cases) {
    const TempStore store(now);
    insert_dossier(store, 1);
    insert_dossier(store, 2);
    insert_movement(store, 1, movement.type, movement.amount, movement.date);
    // This payment must show up in dossier 2 alone: 1000 there, and nothing of it in the sum of
    // dossier 1.
    insert_movement(store, 2, "versement", "1000", "2024-01-10");  // another dossier's payment
    const json dossiers = dossier_list(store, "/api/rentals?paid_today=1");
    ASSERT_EQ(dossiers.size(), 2u) << movement.what;
    EXPECT_EQ(dossiers[1]["id"], 1) << movement.what;
    EXPECT_EQ(dossiers[1]["paid_today"], movement.counted) << movement.what;
    EXPECT_EQ(dossiers[0]["paid_today"], 1000.0) << movement.what;
  }
}

TEST(PaidToday, AddsInTheListOrderHighestIdFirst) {
  const TempStore store(now);
  insert_dossier(store, 1);
  for (const char* amount : {"0.1", "0.2", "0.3"}) insert_movement(store, 1, "versement", amount, "2024-01-10");
  const double page_sum = 0.0 + 0.3 + 0.2 + 0.1;  // the list gives ids 3, 2, 1
  // Without this difference the test would pass for either order and prove nothing.
  ASSERT_NE(page_sum, 0.0 + 0.1 + 0.2 + 0.3);     // the order shows in the last digit
  EXPECT_EQ(dossier_list(store, "/api/rentals?paid_today=1")[0]["paid_today"].get<double>(), page_sum);
}

// Movements whose `rental_id` is NULL are counted for dossier 0 in `paid_today`, together with
// those that really carry the id 0.
TEST(PaidToday, DossierZeroTakesThePaymentsWithoutDossierAsThePageDoes) {
  const TempStore store(now);
  insert_dossier(store, 0);  // only a restore can give this id
  insert_dossier(store, 1);
  insert_movement(store, 0, "versement", "0.1", "2024-01-10");
  // Only the first movement exists yet, so this strips the 0.1 alone of its dossier.
  store.execute("UPDATE rental_movements SET rental_id=NULL");
  insert_movement(store, 0, "versement", "0.2", "2024-01-10");
  insert_movement(store, 1, "versement", "0.3", "2024-01-10");
  // Movement 3 is the 0.3 just inserted for dossier 1. Once its dossier is NULL it moves to the
  // sum of dossier 0, and dossier 1 is left with 0.
  store.execute("UPDATE rental_movements SET rental_id=NULL WHERE id=3");
  const json dossiers = dossier_list(store, "/api/rentals?paid_today=1");
  ASSERT_EQ(dossiers.size(), 2u);
  EXPECT_EQ(dossiers[1]["id"], 0);
  EXPECT_EQ(dossiers[1]["paid_today"].get<double>(), 0.0 + 0.3 + 0.2 + 0.1);
  EXPECT_EQ(dossiers[1]["paid_amount"], 0.2);  // the payment total counts its own movements only
  EXPECT_EQ(dossiers[0]["paid_today"], 0.0);
}

// The deleted dossier's 3000 must neither bring it back into the list nor slip into a neighbour's
// sum. Dossier 1 shows the two totals apart: 5000 paid in all, 0 today.
TEST(PaidToday, DeletedDossiersAndDossiersWithoutPaymentsToday) {
  const TempStore store(now);
  insert_dossier(store, 1);
  insert_dossier(store, 2);
  insert_dossier(store, 3);
  insert_movement(store, 2, "versement", "3000", "2024-01-10");
  insert_movement(store, 3, "versement", "4000", "2024-01-10");
  insert_movement(store, 1, "versement", "5000", "2024-01-02");
  expect_answer(store.del("/api/rentals/2"));  // its movements stay
  const json dossiers = dossier_list(store, "/api/rentals?paid_today=1");
  ASSERT_EQ(dossiers.size(), 2u);
  EXPECT_EQ(dossiers[0]["id"], 3);
  EXPECT_EQ(dossiers[0]["paid_today"], 4000.0);
  EXPECT_EQ(dossiers[1]["id"], 1);
  EXPECT_EQ(dossiers[1]["paid_today"], 0.0);
  EXPECT_EQ(dossiers[1]["paid_amount"], 5000.0);
}

TEST(PaidToday, IsOneMoreMemberInNameOrderAndChangesNothingElse) {
  const TempStore store(now);
  insert_dossier(store, 1);
  insert_movement(store, 1, "versement", "14000", "2024-01-10");
  // An older payment makes the payment total 14000.5, so it can't be mistaken for the 14000 of
  // today.
  insert_movement(store, 1, "versement", "0.5", "2024-01-03");
  const std::string plain = answer_text(store, "/api/rentals");
  const std::string with_paid_today = answer_text(store, "/api/rentals?paid_today=1");
  const std::string member = ",\"paid_today\":14000.0";
  const std::size_t at = with_paid_today.find(member);
  ASSERT_NE(at, std::string::npos) << with_paid_today;
  // Searching backwards from the new member proves that `paid_days` comes before it; the next
  // check wants `remaining_amount` right behind it, in the 20 characters of that text.
  EXPECT_NE(with_paid_today.rfind("\"paid_days\":", at), std::string::npos);
  EXPECT_EQ(with_paid_today.compare(at + member.size(), 20, ",\"remaining_amount\":"), 0) << with_paid_today;
  // With the member cut out, the answer must equal the plain one to the byte.
  EXPECT_EQ(std::string(with_paid_today).erase(at, member.size()), plain);
  // Only the exact value `1` under the exact lower-case name switches the member on; anything else
  // gives the plain answer.
  for (const char* other : {"/api/rentals?paid_today=0", "/api/rentals?paid_today=", "/api/rentals?paid_today=yes",
                            "/api/rentals?paid_today", "/api/rentals?PAID_TODAY=1", "/api/rentals?x=1&paid_today=2"}) {
    EXPECT_EQ(answer_text(store, other), plain) << other;
  }
  // When the parameter is repeated the first value counts, and the `/native/` path gives the same
  // text as `/api/`.
  EXPECT_EQ(answer_text(store, "/native/rentals?x=1&paid_today=1&paid_today=0"), with_paid_today);
}

}  // namespace
}  // namespace vora::testing
