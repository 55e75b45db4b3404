/*
 * Checks what a payment on a rental dossier answers, records and changes. A test opens a new store
 * whose current time is fixed, creates a dossier through the rentals route, posts payments, then
 * compares the JSON answer with the listings and the database row. The expected figures come from
 * the daily rate, the contract days and the days billed up to the current date. The dossier has to
 * be created before paying, and its creation movement takes index 0, so payments start at index 1.
 * SQL on id 1 relies on that dossier being the first in its store.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Wednesday 2024-01-10; 2024-01-01 is a Monday.
constexpr std::string_view now = "2024-01-10 09:30:00";

// With the default start, 9 days are billed on 2024-01-10: the span holds 10 calendar days, one of
// them a Sunday. The contract total is rate times days, so 8000 and 30 give 240000; days is passed
// separately and does not follow from the two dates.
json sale(std::int64_t rate, std::int64_t days, std::string_view notes = "", std::string_view start = "2024-01-01",
          std::string_view end = "2024-01-31") {
  return json{{"name", "Rakoto"},  {"brand", "Honda"},      {"daily_rate", rate},   {"type", "moto"},
              {"start_date", start}, {"end_date", end}, {"contract_days", days}, {"notes", notes}};
}

// Reads one integer from the database itself, bypassing the routes. A failed query is reported
// with its SQL; a query without an integer result only gives -1, which matches none of the values
// expected here (0, 1 and 9), so the caller's comparison fails.
std::int64_t scalar(const TempStore& store, std::string_view sql) {
  // The parameter named store does not hide the namespace, because a name before :: is looked up
  // only among namespaces, types and templates.
  const auto value = store::query_integer(store.open(), sql);
  EXPECT_TRUE(value.has_value()) << sql;
  return value && *value ? **value : -1;
}

json dossier_listed(const TempStore& store, std::int64_t id) {
  const json list = expect_answer(store.get("/api/rentals"))["body"];
  for (const json& d : list) {
    if (d["id"] == id) return d;
  }
  // A fatal assertion needs a function returning void, so the failure is only recorded and the
  // caller goes on with a null json.
  ADD_FAILURE() << "dossier " << id << " not listed";
  return {};
}

// Movements of a dossier, oldest first, as {type, amount, days_count, remaining_days, remaining_amount, note}.
json movements_of(const TempStore& store, std::int64_t id) {
  json found = json::array();
  const json list = expect_answer(store.get("/api/rental-movements"))["body"];
  // The route lists the newest movement first and mixes dossiers; walking it backwards puts the
  // creation at index 0, which the tests' fixed indexes need.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)["rental_id"] == id) found.push_back(*it);
  }
  return found;
}

std::vector<std::string> types_of(const json& movements) {
  std::vector<std::string> types;
  for (const json& m : movements) types.push_back(m["type"]);
  return types;
}

std::int64_t open_dossier(const TempStore& store, const json& body) {
  return expect_answer(store.post("/api/rentals", body))["body"]["id"];
}

// Returns the whole answer, status included, so callers reach the figures through "body".
json pay(const TempStore& store, std::int64_t id, const json& body) {
  return expect_answer(store.post("/api/rentals/" + std::to_string(id) + "/payment", body));
}

TEST(Payment, WorkedExampleEndToEnd) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, sale(8000, 30));
  pay(store, id, {{"amount", 40000}, {"date", "2024-01-05"}});

  const json before = dossier_listed(store, id);
  // One less than the days billed: the start day is owed too, so 9 days at 8000 make 72000 due,
  // and 72000 - 40000 leaves the 32000 (4 days) below.
  EXPECT_EQ(before["days_elapsed"], 8);
  EXPECT_EQ(before["paid_amount"], 40000.0);
  EXPECT_EQ(before["paid_days"], 5);
  EXPECT_EQ(before["unpaid_amount"], 32000.0);
  EXPECT_EQ(before["unpaid_days"], 4);
  EXPECT_EQ(before["advance_amount"], 0.0);
  EXPECT_EQ(before["remaining_amount"], 200000.0);
  EXPECT_EQ(before["remaining_days"], 25);

  // 36000 / 8000 = 4.5 buys 4 whole days. The total paid becomes 76000, which is 4000 above the
  // 72000 due and leaves 164000 of 240000. The spaces around the note test that it is stored
  // trimmed.
  const json second = pay(store, id, {{"amount", 36000}, {"date", "2024-01-10"}, {"note", " espèces "}});
  EXPECT_EQ(second, (json{{"status", 200},
                          {"body",
                           {{"success", true},
                            {"days_count", 4},
                            {"message", "Paiement enregistré. Surplus / acompte : +4000 Ar."},
                            {"unpaid_amount", 0.0},
                            {"advance_amount", 4000.0},
                            {"remaining_amount", 164000.0}}}}));
  const json after = dossier_listed(store, id);
  EXPECT_EQ(after["paid_days"], 9);
  // Contract days less whole days paid, 30 - 9, and not 164000 / 8000 = 20.5 cut to 20.
  EXPECT_EQ(after["remaining_days"], 21);
  EXPECT_EQ(after["is_completed"], 0);
  EXPECT_EQ(scalar(store, "SELECT paid_days FROM rentals WHERE id=1"), 9);
  json movements = movements_of(store, id);
  // Fatal on a mismatch, because the lines below index into the list.
  ASSERT_EQ(types_of(movements), (std::vector<std::string>{"creation", "versement", "versement"}));
  EXPECT_EQ(movements[2]["movement_date"], "2024-01-10");
  EXPECT_EQ(movements[2]["amount"], 36000.0);
  EXPECT_EQ(movements[2]["days_count"], 4);
  EXPECT_EQ(movements[2]["remaining_days"], 21);
  EXPECT_EQ(movements[2]["remaining_amount"], 164000.0);
  EXPECT_EQ(movements[2]["note"], "espèces");
  EXPECT_EQ(movements[2]["client_name"], "Rakoto");
  EXPECT_EQ(movements[2]["rental_type"], "moto");

  // Exactly what remains, so the dossier closes. The surplus is measured against the days billed
  // so far, not the contract: 240000 - 72000 = 168000.
  const json settling = pay(store, id, {{"amount", 164000}, {"date", "2024-01-10"}});
  EXPECT_EQ(settling["body"]["message"], "Paiement enregistré. Surplus / acompte : +168000 Ar.");
  EXPECT_EQ(settling["body"]["remaining_amount"], 0.0);
  EXPECT_EQ(settling["body"]["days_count"], 20);
  EXPECT_EQ(dossier_listed(store, id)["is_completed"], 1);
  movements = movements_of(store, id);
  // The settling payment has a type of its own and gets no separate "cloture" movement.
  ASSERT_EQ(types_of(movements), (std::vector<std::string>{"creation", "versement", "versement", "paiement_capitaux"}));
  EXPECT_EQ(movements[3]["note"], "Payement des capitaux (dossier cloturé)");
  EXPECT_EQ(movements[3]["remaining_amount"], 0.0);
}

struct PaymentCase {
  const char* name;
  json dossier;
  json payment;
  std::string message;
  std::vector<std::string> types;  // the dossier's movements after the payment, oldest first
  int completed_after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PaymentCase; without it a failing case would be shown as raw bytes.
void PrintTo(const PaymentCase& c, std::ostream* out) { *out << c.name; }

class Payments : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(Payments, RecordTheMovementsAndTheClosure) {
  const auto& c = GetParam();
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, c.dossier);
  const json answer = pay(store, id, c.payment);
  EXPECT_EQ(answer["status"], 200);
  EXPECT_EQ(answer["body"]["message"], c.message);
  EXPECT_EQ(types_of(movements_of(store, id)), c.types);
  EXPECT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=1"), c.completed_after);
}

const std::vector<std::string> paid = {"creation", "versement"};
// For a dossier that owed nothing before the payment, as with rate 0: the payment stays a
// "versement" and the closure is a movement after it.
const std::vector<std::string> paid_and_closed = {"creation", "versement", "cloture"};
// For a payment that covers all that remained: one movement both pays and closes.
const std::vector<std::string> settled = {"creation", "paiement_capitaux"};

// At rate 1000, 9000 is due on 2024-01-10, so paying 10000 shows +1000 and settles, while 9999
// shows +999 and stays open. A one-time dossier owes nothing before its end date and the full 12 x
// 10000 from that date, hence 120000 - 3000 = 117000. The cases starting on 2024-01-10 owe a
// single day: 2000 - 765.5 = 1234.5 is written 1235, where rounding halves to even would give
// 1234.
INSTANTIATE_TEST_SUITE_P(
    Cases, Payments,
    ::testing::Values(
        PaymentCase{"rate 0 closes at the first payment", sale(0, 30), {{"amount", 5000}},
                    "Paiement enregistré. Surplus / acompte : +5000 Ar.", paid_and_closed, 1},
        PaymentCase{"amount equal to the remaining settles", sale(1000, 10), {{"amount", 10000}},
                    "Paiement enregistré. Surplus / acompte : +1000 Ar.", settled, 1},
        PaymentCase{"one unit less leaves it open", sale(1000, 10), {{"amount", 9999}},
                    "Paiement enregistré. Surplus / acompte : +999 Ar.", paid, 0},
        PaymentCase{"daily dossier never closes", sale(5000, 30, "APP_MODE=DAILY_SIMPLE"), {{"amount", 45000}},
                    "Paiement enregistré. Aucun reste à payer pour aujourd’hui.", paid, 0},
        PaymentCase{"one-time before its end date", sale(10000, 12, "APP_MODE=ONE_TIME", "2024-01-01", "2024-01-15"),
                    {{"amount", 3000}}, "Paiement enregistré. Surplus / acompte : +3000 Ar.", paid, 0},
        PaymentCase{"one-time from its end date", sale(10000, 12, "APP_MODE=ONE_TIME", "2024-01-01", "2024-01-10"),
                    {{"amount", 3000}}, "Paiement enregistré. Reste à payer : 117000 Ar.", paid, 0},
        PaymentCase{"unpaid 1234.5 is written 1235", sale(2000, 10, "", "2024-01-10"), {{"amount", 765.5}},
                    "Paiement enregistré. Reste à payer : 1235 Ar.", paid, 0},
        PaymentCase{"unpaid 1234.4 is written 1234", sale(2000, 10, "", "2024-01-10"), {{"amount", 765.6}},
                    "Paiement enregistré. Reste à payer : 1234 Ar.", paid, 0},
        PaymentCase{"amount given as text", sale(1000, 10, "", "2024-01-10"), {{"amount", "1e3"}},
                    "Paiement enregistré. Aucun reste à payer pour aujourd’hui.", paid, 0},
        PaymentCase{"settling payment keeps its note", sale(1000, 10), {{"amount", 20000}, {"note", "soldé"}},
                    "Paiement enregistré. Surplus / acompte : +11000 Ar.", settled, 1}));

TEST(Payment, NegativeAmountBuysNegativeDaysAndLowersTheTotal) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, sale(8000, 30, "", "2024-02-01"));
  // The start date is still ahead, so nothing is due and the negative payment alone makes the 5000
  // owed. Days round down: -5000 / 8000 = -0.625 gives -1, where truncation would give 0. The
  // remaining sum grows to 240000 + 5000.
  const json answer = pay(store, id, {{"amount", -5000}});
  EXPECT_EQ(answer["body"]["days_count"], -1);
  EXPECT_EQ(answer["body"]["message"], "Paiement enregistré. Reste à payer : 5000 Ar.");
  EXPECT_EQ(answer["body"]["remaining_amount"], 245000.0);
}

TEST(Payment, BodyThatIsNotAnObjectRecordsZeroDatedToday) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, sale(8000, 30));
  // The body is a JSON string, not a number or an object; its digits are not taken as the amount.
  EXPECT_EQ(pay(store, id, "36000")["body"]["days_count"], 0);
  const json movement = movements_of(store, id)[1];
  EXPECT_EQ(movement["amount"], 0.0);
  EXPECT_EQ(movement["movement_date"], "2024-01-10");
  EXPECT_EQ(movement["note"], "");
}

TEST(Payment, ClosureMovementFollowsThePaymentAndIsWrittenOnlyOnce) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, sale(0, 30));
  // At rate 0 the contract total is 0, so even a payment of 0 closes the dossier. The date differs
  // from today to show that the closure takes the payment's date.
  pay(store, id, {{"amount", 0}, {"date", "2024-01-09"}});
  pay(store, id, {{"amount", 0}});  // already completed, still owes nothing
  const json movements = movements_of(store, id);
  ASSERT_EQ(types_of(movements), (std::vector<std::string>{"creation", "versement", "cloture", "versement"}));
  EXPECT_EQ(movements[2]["movement_date"], "2024-01-09");
  EXPECT_EQ(movements[2]["note"], "Dossier clôturé automatiquement le 2024-01-09");
  EXPECT_EQ(movements[2]["amount"], 0.0);
  EXPECT_EQ(movements[2]["remaining_amount"], 0.0);
  // Ids show the order of writing, which the shared date cannot.
  EXPECT_GT(movements[2]["id"], movements[1]["id"]);
  EXPECT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=1"), 1);
}

TEST(Payment, ACompletedDossierThatOwesAgainReopens) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, sale(1000, 10));
  pay(store, id, {{"amount", 10000}});
  ASSERT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=1"), 1);
  // Movement 1 is the creation and 2 the settling payment, so the total paid drops back to 0.
  expect_answer(store.del("/api/rental-movements/2"));
  ASSERT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=1"), 1);  // deleting leaves the flag
  // This payment recomputes the flag: 1000 of 10000 is paid, so 9000 is owed again.
  pay(store, id, {{"amount", 1000}});
  EXPECT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=1"), 0);
  EXPECT_EQ(scalar(store, "SELECT paid_days FROM rentals WHERE id=1"), 1);
}

TEST(Payment, DailyDossierIsReopenedByAPayment) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, sale(5000, 0, "APP_MODE=DAILY_SIMPLE"));
  // Sets the flag by SQL, since payments leave a daily dossier open.
  store.execute("UPDATE rentals SET is_completed=1");
  const json answer = pay(store, id, {{"amount", 5000}});
  // Nothing remains, yet the flag is cleared below: the zero that closes other dossiers does not
  // close a daily one.
  EXPECT_EQ(answer["body"]["remaining_amount"], 0.0);
  EXPECT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=1"), 0);
}

TEST(Payment, UnknownDossierAnswers404) {
  const TempStore store(now);
  // An id that is not a number gets the same answer as one that matches no dossier.
  for (const char* path : {"/api/rentals/5/payment", "/api/rentals/abc/payment"}) {
    EXPECT_EQ(store.post(path, {{"amount", 1000}}),
              (json{{"status", 404}, {"body", {{"error", "Location introuvable."}}}}));
  }
}

struct UnusableAmount {
  const char* name;
  // Held as json so that one table can mix texts and numbers.
  json amount;
  double earlier_payment;  // none when 0
};

// Amounts beyond the range of a double read as 0, like texts that spell no
// number, and so does an amount whose sum with the payments already made would
// be: no figure, movement or message is ever infinite.
TEST(Payment, AmountsBeyondTheRangeOfADoubleCountAsZero) {
  const UnusableAmount cases[] = {
      {"huge spelling", "1e400", 0},
      {"huge negative spelling", "-1e400", 0},
      {"infinite number", std::numeric_limits<double>::infinity(), 0},
      {"sum with the total overflows", 1.7e308, 1.7e308},
  };
  for (const UnusableAmount& c : cases) {
    SCOPED_TRACE(c.name);
    const TempStore store(now);
    const std::int64_t id = open_dossier(store, sale(8000, 30));
    if (c.earlier_payment != 0) pay(store, id, {{"amount", c.earlier_payment}});
    // Read after the earlier payment, so the comparisons below isolate the effect of the unusable
    // amount.
    const json before = dossier_listed(store, id);
    const json body = pay(store, id, {{"amount", c.amount}, {"date", "2024-01-10"}})["body"];
    EXPECT_EQ(body["days_count"], 0);
    EXPECT_EQ(body["unpaid_amount"], before["unpaid_amount"]);
    EXPECT_EQ(body["advance_amount"], before["advance_amount"]);
    const std::string message = body["message"];
    EXPECT_EQ(message.find("inf"), std::string::npos) << message;
    // The payment is still recorded as a movement, with amount 0.
    EXPECT_EQ(movements_of(store, id).back()["amount"], 0.0);
    EXPECT_EQ(dossier_listed(store, id)["paid_amount"], before["paid_amount"]);
  }
}

// Stored amounts whose sum overflows (a hand-made store) give no total: the
// payment counts from 0.
TEST(Payment, ATotalBeyondTheRangeOfADoubleCountsAsNone) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, sale(8000, 30));
  // Inserted by SQL because the payment route would record the second 1.7e308 as 0.
  store.execute("INSERT INTO rental_movements (rental_id, client_name, movement_date, type, amount) VALUES "
                "(1, 'Rakoto', '2024-01-02', 'versement', 1.7e308), (1, 'Rakoto', '2024-01-03', 'versement', 1.7e308)");
  // With the stored total dropped, only 16000 counts: 72000 - 16000 = 56000 is due now and 240000
  // - 16000 = 224000 remains.
  const json body = pay(store, id, {{"amount", 16000}, {"date", "2024-01-10"}})["body"];
  EXPECT_EQ(body["message"], "Paiement enregistré. Reste à payer : 56000 Ar.");
  EXPECT_EQ(body["remaining_amount"], 224000.0);
}

}  // namespace
}  // namespace vora::testing
