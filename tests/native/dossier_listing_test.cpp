/*
 * Checks the listings of dossiers and movements and what the two deletions leave behind. Rows are
 * written straight into the tables with SQL, which allows states such as text in a number column
 * or payments of a dossier that does not exist. They are then read through the listing routes,
 * which set the order and compute the figures afresh on each call. Movement ids follow the order
 * of insertion, and the expected lists rely on that.
 */
#include <gtest/gtest.h>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Inserted dossiers start on 2024-01-01, so at this date 9 days are due, or 9000 at the default
// rate.
constexpr std::string_view now = "2024-01-10 09:30:00";

// Keeps the order of the list, so comparing ids also checks the sorting.
std::vector<std::int64_t> ids_of(const json& list) {
  std::vector<std::int64_t> ids;
  for (const json& item : list) ids.push_back(item["id"]);
  return ids;
}

json list(const TempStore& store, std::string_view path) { return expect_answer(store.get(path))["body"]; }

// The arguments are what the tests vary: completed and created_at decide the place in the list,
// rate the figures. The fixed 30 days at the default 1000 give a contract of 30000.
void insert_dossier(const TempStore& store, int id, int completed, std::string_view created_at, int rate = 1000) {
  store.execute("INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
                "notes, is_completed, created_at) VALUES (" +
                std::to_string(id) + ", 'n', 'b', " + std::to_string(rate) +
                ", 'moto', '2024-01-01', '', 30, '', " + std::to_string(completed) + ", '" +
                std::string(created_at) + "')");
}

// Amount and note go into the statement as SQL, unlike date and type, which get their quotes here.
// A caller therefore writes 'abc' with its own quotes for text, and the default note is a real
// NULL.
void insert_movement(const TempStore& store, int rental_id, std::string_view type, std::string_view amount,
                     std::string_view date = "2024-01-05", std::string_view note = "NULL") {
  store.execute("INSERT INTO rental_movements (rental_id, client_name, movement_date, type, amount, note) VALUES (" +
                std::to_string(rental_id) + ", 'n', '" + std::string(date) + "', '" + std::string(type) + "', " +
                std::string(amount) + ", " + std::string(note) + ")");
}

TEST(DossierListing, EmptyStoreListsEmptyArrays) {
  const TempStore store(now);
  EXPECT_EQ(list(store, "/api/rentals"), json::array());
  EXPECT_EQ(list(store, "/api/rental-movements"), json::array());
}

TEST(DossierListing, OpenFirstThenNewestCreationThenHigherId) {
  const TempStore store(now);
  insert_dossier(store, 1, 0, "2024-01-02 10:00:00");
  insert_dossier(store, 2, 1, "2024-01-09 10:00:00");
  insert_dossier(store, 3, 0, "2024-01-02 10:00:00");  // same second as 1
  insert_dossier(store, 4, 0, "2024-01-03 10:00:00");
  insert_dossier(store, 5, 1, "2024-01-01 10:00:00");
  // Dossier 2 has the newest creation of all but is completed, so it comes after the open ones.
  // Dossiers 3 and 1 share the same second, and the higher id goes first.
  EXPECT_EQ(ids_of(list(store, "/api/rentals")), (std::vector<std::int64_t>{4, 3, 1, 2, 5}));
}

TEST(DossierListing, FiguresUseEachDossiersOwnPaymentTotal) {
  const TempStore store(now);
  insert_dossier(store, 1, 0, "2024-01-02 10:00:00");
  insert_dossier(store, 2, 0, "2024-01-01 10:00:00");
  insert_dossier(store, 3, 0, "2024-01-01 09:00:00");
  insert_movement(store, 1, "versement", "2000");
  insert_movement(store, 1, "paiement_capitaux", "1500.5");
  insert_movement(store, 1, "creation", "99999");       // not a payment
  insert_movement(store, 1, "modification", "99999");   // not a payment
  insert_movement(store, 2, "versement", "'abc'");      // text reads as 0 in the sum
  insert_movement(store, 2, "versement", "700");
  insert_movement(store, 99, "versement", "5000");      // a deleted dossier's payment
  store.execute("UPDATE rentals SET paid_days=25");    // stale stored value
  const json dossiers = list(store, "/api/rentals");
  // Stops the test when the list is not as expected, because the lines below index into it.
  ASSERT_EQ(ids_of(dossiers), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(dossiers[0]["paid_amount"], 3500.5);
  // 2000 + 1500.5 = 3500.5 covers three whole days at 1000; the stored 25 plays no part.
  EXPECT_EQ(dossiers[0]["paid_days"], 3);
  EXPECT_EQ(dossiers[1]["paid_amount"], 700.0);
  EXPECT_EQ(dossiers[1]["paid_days"], 0);
  EXPECT_EQ(dossiers[2]["paid_amount"], 0.0);
  // No payment at all reads as a total of 0, so the 9 due days are unpaid in full.
  EXPECT_EQ(dossiers[2]["unpaid_amount"], 9000.0);
  EXPECT_EQ(dossiers[2]["remaining_days"], 30);
}

// One unreadable rate fails the whole listing; the row is not skipped or listed with a 0. The
// reply carries a failure in place of an answer, so it is read without the list helper.
TEST(DossierListing, ARowThatCannotBeReadFailsTheList) {
  const TempStore store(now);
  insert_dossier(store, 1, 0, "2024-01-02 10:00:00");
  store.execute("UPDATE rentals SET daily_rate='cher'");
  EXPECT_TRUE(store.get("/api/rentals").contains("failure"));
}

TEST(MovementListing, NewestDateFirstThenHigherId) {
  const TempStore store(now);
  insert_movement(store, 1, "creation", "0", "2024-01-01");
  insert_movement(store, 1, "versement", "10", "2024-01-05");
  insert_movement(store, 2, "creation", "0", "2024-01-05");
  insert_movement(store, 1, "versement", "10", "2024-01-03");
  const json movements = list(store, "/api/rental-movements");
  // Movements 3 and 2 share 5 January, so the higher id leads. Movement 4 was inserted last but is
  // dated 3 January and comes third.
  EXPECT_EQ(ids_of(movements), (std::vector<std::int64_t>{3, 2, 4, 1}));
  EXPECT_EQ(movements[0]["amount"], 0.0);
  EXPECT_TRUE(movements[0]["note"].is_null());
}

// Deleting a dossier removes its row but keeps its movements, marked in the note. Movement 3
// belongs to the other dossier and must stay untouched.
TEST(DossierDeletion, KeepsTheHistoryMarkedAndAppendsTheSuffixAgain) {
  const TempStore store(now);
  insert_dossier(store, 1, 1, "2024-01-02 10:00:00");
  insert_dossier(store, 2, 0, "2024-01-02 10:00:00");
  insert_movement(store, 1, "creation", "0", "2024-01-01", "'abc'");
  insert_movement(store, 1, "versement", "100", "2024-01-02");
  insert_movement(store, 2, "creation", "0", "2024-01-01", "'autre'");
  EXPECT_EQ(expect_answer(store.del("/api/rentals/1")), (json{{"status", 200}, {"body", {{"success", true}}}}));
  EXPECT_EQ(ids_of(list(store, "/api/rentals")), (std::vector<std::int64_t>{2}));
  json movements = list(store, "/api/rental-movements");
  ASSERT_EQ(ids_of(movements), (std::vector<std::int64_t>{2, 3, 1}));
  // This movement had no note. The missing note counts as empty text, so the suffix stands alone;
  // joining it to NULL in SQL would give NULL and lose the mark.
  EXPECT_EQ(movements[0]["note"], " | dossier supprimé");
  EXPECT_EQ(movements[1]["note"], "autre");
  EXPECT_EQ(movements[2]["note"], "abc | dossier supprimé");
  EXPECT_EQ(movements[2]["rental_id"], 1);

  // The movements are matched by rental_id, whether or not the dossier row still exists, so a
  // repeated deletion adds the suffix a second time.
  expect_answer(store.del("/api/rentals/1"));  // no row any more, movements still there
  movements = list(store, "/api/rental-movements");
  EXPECT_EQ(movements[2]["note"], "abc | dossier supprimé | dossier supprimé");
}

// An id that matches nothing and one that is not a number are both answered with 200, so the
// status does not tell whether something was deleted.
TEST(DossierDeletion, UnknownOrUnreadableIdChangesNothing) {
  const TempStore store(now);
  insert_dossier(store, 1, 0, "2024-01-02 10:00:00");
  insert_movement(store, 1, "creation", "0", "2024-01-01", "'abc'");
  for (const char* path : {"/api/rentals/7", "/api/rentals/abc"}) {
    EXPECT_EQ(expect_answer(store.del(path))["status"], 200);
  }
  EXPECT_EQ(list(store, "/api/rentals").size(), 1u);
  EXPECT_EQ(list(store, "/api/rental-movements")[0]["note"], "abc");
}

// The payment of 30000 covers 30 days at 1000, so nothing remains at first. Without it the listing
// computes 30000 remaining and 9000 unpaid, while the completed flag is a stored value and stays
// at 1.
TEST(MovementDeletion, RemovesOneMovementAndLeavesTheDossierAsItIs) {
  const TempStore store(now);
  insert_dossier(store, 1, 1, "2024-01-02 10:00:00");
  insert_movement(store, 1, "creation", "0");
  insert_movement(store, 1, "paiement_capitaux", "30000");
  EXPECT_EQ(list(store, "/api/rentals")[0]["remaining_amount"], 0.0);
  EXPECT_EQ(expect_answer(store.del("/api/rental-movements/2")), (json{{"status", 200}, {"body", {{"success", true}}}}));
  EXPECT_EQ(ids_of(list(store, "/api/rental-movements")), (std::vector<std::int64_t>{1}));
  const json dossier = list(store, "/api/rentals")[0];
  EXPECT_EQ(dossier["is_completed"], 1);  // left completed
  EXPECT_EQ(dossier["remaining_amount"], 30000.0);
  EXPECT_EQ(dossier["unpaid_amount"], 9000.0);
  EXPECT_EQ(expect_answer(store.del("/api/rental-movements/42"))["status"], 200);
}

}  // namespace
}  // namespace vora::testing
