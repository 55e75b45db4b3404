// A write that fails half-way leaves the store exactly as it was.
#include <gtest/gtest.h>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

constexpr std::string_view now = "2024-01-10 09:30:00";

// Ten contract days at the given rate: 10,000 in all by default, and nothing to pay at a rate of
// 0. The payment cases below rely on these totals.
json sale(std::int64_t rate = 1000) {
  return json{{"name", "Rakoto"},          {"brand", "Honda"},         {"daily_rate", rate},
              {"type", "moto"},            {"start_date", "2024-01-01"}, {"end_date", "2024-01-31"},
              {"contract_days", 10}};
}

// Everything the ledger stores, to compare before and after.
json ledger_state(const TempStore& store) {
  // Read through the public routes, so a column they do not return is not compared. The payment
  // test adds its own query for that reason.
  return json{{"rentals", expect_answer(store.get("/api/rentals"))["body"]},
              {"movements", expect_answer(store.get("/api/rental-movements"))["body"]}};
}

std::int64_t next_rental_id(const TempStore& store) {
  // SQLite keeps the highest id handed out in sqlite_sequence and rolls it back with the
  // transaction. Before the first insert the table has no row for rentals, and the answer is 1.
  const auto value = store::query_integer(store.open(), "SELECT seq FROM sqlite_sequence WHERE name='rentals'");
  return value && *value ? **value + 1 : 1;
}

// ABORT undoes only the failing statement and leaves the transaction open, so earlier writes
// disappear only if the caller rolls them back. The trigger's name is fixed: call this once per
// store, after the movements that must succeed.
void fail_inserts_of(const TempStore& store, std::string_view movement_type) {
  store.execute("CREATE TRIGGER full_disk BEFORE INSERT ON rental_movements WHEN NEW.type='" +
                std::string(movement_type) + "' BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
}

TEST(AtomicWrites, CreationWithoutItsMovementStoresNothing) {
  const TempStore store(now);
  fail_inserts_of(store, "creation");
  const json answer = store.post("/api/rentals", sale());
  EXPECT_EQ(answer, (json{{"failure", "disque plein"}}));
  EXPECT_EQ(ledger_state(store)["rentals"], json::array());
  EXPECT_EQ(next_rental_id(store), 1);  // not even an id is used up
}

// The failing type selects which movement of the payment is refused. With 10,000 due and 2,000
// paid earlier, 1,000 is an ordinary payment, while 8,000 pays exactly the rest and settles the
// dossier.
struct PaymentFailure {
  const char* name;
  const char* failing_type;
  std::int64_t rate;
  double earlier_payment;  // none when 0
  json payment;
};

// GoogleTest finds this overload through the argument's namespace and shows the case by name
// instead of dumping its bytes.
void PrintTo(const PaymentFailure& c, std::ostream* out) { *out << c.name; }

class AtomicPayment : public ::testing::TestWithParam<PaymentFailure> {};

TEST_P(AtomicPayment, FailureAfterTheUpdateLeavesTheDossierAsItWas) {
  const auto& c = GetParam();
  const TempStore store(now);
  expect_answer(store.post("/api/rentals", sale(c.rate)));
  // Made before the trigger exists, so that the dossier already has a payment which the failed one
  // must leave alone.
  if (c.earlier_payment != 0) expect_answer(store.post("/api/rentals/1/payment", {{"amount", c.earlier_payment}}));
  const auto stored_state = [&] {
    // Packs two columns into one integer: 2 paid days on an open dossier give 20, on a completed
    // one 21. The connection is opened anew at each call, so only committed values are seen.
    return store::query_integer(store.open(), "SELECT paid_days * 10 + is_completed FROM rentals");
  };
  const auto stored_before = stored_state();
  const json before = ledger_state(store);
  // Comes after both snapshots. What differs afterwards can then only be the work of the refused
  // payment.
  fail_inserts_of(store, c.failing_type);
  EXPECT_EQ(store.post("/api/rentals/1/payment", c.payment), (json{{"failure", "disque plein"}}));
  EXPECT_EQ(ledger_state(store), before);
  EXPECT_EQ(stored_state(), stored_before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicPayment,
    ::testing::Values(PaymentFailure{"payment movement refused", "versement", 1000, 2000, {{"amount", 1000}}},
                      PaymentFailure{"settling movement refused", "paiement_capitaux", 1000, 2000, {{"amount", 8000}}},
                      // At a rate of 0 nothing remains: the first payment closes the dossier.
                      PaymentFailure{"closure movement refused", "cloture", 0, 0, {{"amount", 1000}}}));

TEST(AtomicWrites, DossierDeletionThatFailsKeepsTheHistoryUnmarked) {
  const TempStore store(now);
  expect_answer(store.post("/api/rentals", sale()));
  const json before = ledger_state(store);
  // The trigger refuses the deletion itself. Since the comparison includes the movements, a mark
  // already written to their notes would show up as a difference.
  store.execute("CREATE TRIGGER locked BEFORE DELETE ON rentals BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
  EXPECT_EQ(store.del("/api/rentals/1"), (json{{"failure", "disque plein"}}));
  EXPECT_EQ(ledger_state(store), before);
}

TEST(AtomicWrites, AFailedHistoryMarkDoesNotStopTheDeletion) {
  const TempStore store(now);
  expect_answer(store.post("/api/rentals", sale()));
  // ABORT here fails the marking statement alone and keeps the transaction alive, so the deletion
  // can still be committed. The movement stays in the history with its original note.
  store.execute("CREATE TRIGGER no_mark BEFORE UPDATE ON rental_movements BEGIN SELECT RAISE(ABORT, 'refus'); END");
  EXPECT_EQ(expect_answer(store.del("/api/rentals/1"))["status"], 200);
  const json state = ledger_state(store);
  EXPECT_EQ(state["rentals"], json::array());
  EXPECT_EQ(state["movements"][0]["note"], "Création du dossier location");
}

TEST(AtomicWrites, AHistoryMarkThatEndsTheTransactionFailsTheDeletion) {
  const TempStore store(now);
  expect_answer(store.post("/api/rentals", sale()));
  const json before = ledger_state(store);
  // RAISE(ROLLBACK) ends the whole transaction, as a full disk may: the
  // deletion could no longer be undone with the rest, so it is not made.
  store.execute("CREATE TRIGGER no_mark BEFORE UPDATE ON rental_movements BEGIN SELECT RAISE(ROLLBACK, 'disque plein'); END");
  // Only the presence of a failure is checked, not its wording. The state below is what counts:
  // dossier and movements are both still there.
  EXPECT_TRUE(store.del("/api/rentals/1").contains("failure"));
  EXPECT_EQ(ledger_state(store), before);
}

}  // namespace
}  // namespace vora::testing
