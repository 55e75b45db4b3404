/*
 * Drives the undo route of a rental dossier against a fresh temporary store for each scenario, and
 * checks both the answer and what is left in the tables. A scenario arranges a dossier and its
 * movements, by direct helpers or through the real routes, calls undo, then reads the rentals and
 * rental_movements rows back over a separate connection. The newest payment or modification is
 * what gets undone: a payment disappears together with a later closure, and a modification puts
 * back the row saved in its note. Failure scenarios compare a snapshot of the store taken before
 * the call with one taken after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "native/ledger_arrangement.hpp"
#include "native/store_snapshot.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Expected whole answers, compared by equality, so a changed wording or an extra member in the
// body fails the tests.
const json nothing_to_undo = {
    {"status", 404}, {"body", {{"error", "Aucune modification ou versement à annuler pour ce dossier."}}}};
const json payment_undone = {
    {"status", 200},
    {"body",
     {{"success", true},
      {"message", "Dernier versement annulé. Le reste à payer a été recalculé automatiquement."}}}};
const json modification_undone = {
    {"status", 200},
    {"body",
     {{"success", true},
      {"message", "Dernière modification annulée. Les anciennes informations du dossier ont été rétablies."}}}};
const json backup_missing = {{"status", 400}, {"body", {{"error", "Sauvegarde de l'ancienne information introuvable."}}}};

// Returns the raw answer, without passing it through expect_answer, because some tests expect a
// "failure" member instead of a status and body.
json undo(const TempStore& store, int dossier_id = 1) {
  return store.post("/api/rentals/" + std::to_string(dossier_id) + "/undo-last-change", nullptr);
}

// Ordering by id makes the result comparable to a literal list, for example
// [[1,"creation"],[2,"modification"]].
json movement_ids_and_types(const TempStore& store) {
  const auto db = store.open();
  return query_rows(db, "SELECT id, type FROM rental_movements ORDER BY id");
}

// Columns come back by position and tests index them: 8 is paid_days, 10 is is_completed, 11 is
// created_at. Adding or moving a column here shifts those indexes and the full-row expectations.
json dossier_row(const TempStore& store) {
  const auto db = store.open();
  return query_rows(db,
                    "SELECT client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
                    "paid_days, notes, is_completed, created_at FROM rentals WHERE id = 1")[0];
}

// The remaining amount is read from the list route, since dossier_row reads stored columns and has
// no such value. The check is EXPECT because a GoogleTest ASSERT cannot be used in a function that
// returns a value. An empty list gives null.
json listed_dossier(const TempStore& store) {
  const json answer = expect_answer(store.get("/api/rentals"));
  EXPECT_EQ(answer["status"], 200);
  return answer["body"].empty() ? json(nullptr) : answer["body"][0];
}

TEST(UndoLastChange, DossierWithOnlyItsCreationAnswers404) {
  const TempStore store(ledger_now);
  arrange_sale_dossier(store);
  // A closure with no payment before it is not a change that can be undone, so the newest movement
  // being a closure still leads to 404.
  arrange_movement(store, 2, "cloture", 0);
  EXPECT_EQ(expect_answer(undo(store)), nothing_to_undo);
  // An id without any dossier gets the same answer as a dossier with nothing to undo.
  EXPECT_EQ(expect_answer(undo(store, 77)), nothing_to_undo);
}

// Creation, modification and payment through their routes, then undo walks
// back one change at a time, newest first.
TEST(UndoLastChange, ModificationThenPaymentThenUndoTwiceThen404) {
  const TempStore store(ledger_now);
  const json created = expect_answer(store.post(
      "/api/rentals", {{"name", "Rakoto Jean"}, {"brand", "Honda"}, {"daily_rate", 8000}, {"type", "moto"},
                       {"start_date", "2024-01-01"}, {"end_date", "2024-01-31"}, {"contract_days", 30},
                       {"notes", "NOTE=casque"}}));
  // The later paths are written with id 1, so the test stops here if the store numbered the
  // dossier differently.
  ASSERT_EQ(created["body"], (json{{"id", 1}}));
  const json original = dossier_row(store);
  // Changes the price from 8000 x 30 = 240000 to 10000 x 20 = 200000, which lets the remaining
  // amounts below tell the two states apart.
  ASSERT_EQ(expect_answer(store.put("/api/rentals/1", {{"name", "Rakoto Jean"}, {"brand", "Honda"},
                                                       {"daily_rate", 10000}, {"type", "moto"},
                                                       {"start_date", "2024-01-01"}, {"contract_days", 20}}))["status"],
            200);
  const json paid =
      expect_answer(store.post("/api/rentals/1/payment", {{"amount", 40000}, {"date", "2024-01-10"}}));
  ASSERT_EQ(paid["status"], 200);
  // 90000 due less the 40000 paid leaves 50000; over the contract, 200000 - 40000 leaves 160000.
  EXPECT_EQ(paid["body"]["unpaid_amount"], 50000.0);  // 9 due days at 10000
  EXPECT_EQ(paid["body"]["remaining_amount"], 160000.0);
  const json modified = dossier_row(store);

  EXPECT_EQ(expect_answer(undo(store)), payment_undone);
  // Undoing the payment must not touch the modified dossier; the remaining amount returns to the
  // full 200000 because the payment's movement is gone.
  EXPECT_EQ(dossier_row(store), modified);
  EXPECT_EQ(listed_dossier(store)["remaining_amount"], 200000.0);
  EXPECT_EQ(movement_ids_and_types(store), json::array({json::array({1, "creation"}), json::array({2, "modification"})}));

  EXPECT_EQ(expect_answer(undo(store)), modification_undone);
  // The whole row is compared with the one read before the modification, so a field the undo
  // forgot to restore would show up. With the old rate and days back, 240000 remains.
  EXPECT_EQ(dossier_row(store), original);
  EXPECT_EQ(listed_dossier(store)["remaining_amount"], 240000.0);
  // The modification's own movement is deleted too; otherwise the next undo would find it again
  // instead of answering 404.
  EXPECT_EQ(movement_ids_and_types(store), json::array({json::array({1, "creation"})}));

  EXPECT_EQ(expect_answer(undo(store)), nothing_to_undo);
}

TEST(UndoLastChange, PaymentGoesWithTheClosureItCausedAndReopensTheDossier) {
  struct Case {
    const char* name;
    const char* payment_type;
    bool older_closure;  // a closure written before the payment, owned by no undone payment
  };
  const Case cases[] = {{"versement qui a clôturé", "versement", false},
                        {"paiement des capitaux, ancienne clôture", "paiement_capitaux", true}};
  for (const Case& payment : cases) {
    SCOPED_TRACE(payment.name);
    const TempStore store(ledger_now);
    arrange_sale_dossier(store, 1);
    // Movement ids decide which closure belongs to the payment. Closure 4 follows payment 3 and
    // goes with it, leaving [1]; closure 2 precedes payment 3 and stays, leaving [1, 2].
    if (payment.older_closure) arrange_movement(store, 2, "cloture", 0);
    arrange_movement(store, 3, payment.payment_type, 240000);
    if (!payment.older_closure) arrange_movement(store, 4, "cloture", 0);
    EXPECT_EQ(expect_answer(undo(store)), payment_undone);
    json expected = json::array({json::array({1, "creation"})});
    if (payment.older_closure) expected.push_back(json::array({2, "cloture"}));
    EXPECT_EQ(movement_ids_and_types(store), expected);
    // The dossier is reopened in both cases, even where the older closure movement remains.
    EXPECT_EQ(dossier_row(store)[10], 0);
    EXPECT_EQ(dossier_row(store)[8], 5) << "paid_days is left as it was";
  }
}

TEST(UndoLastChange, ServesAnIdWhoseDossierRowWasDeleted) {
  const TempStore store(ledger_now);
  arrange_sale_dossier(store);
  arrange_movement(store, 2, "versement", 8000);
  // The movements stay behind when the dossier row goes, and undo works from them: the payment is
  // removed although there is no row left to reopen.
  store.execute("DELETE FROM rentals");
  EXPECT_EQ(expect_answer(undo(store)), payment_undone);
  EXPECT_EQ(movement_ids_and_types(store), json::array({json::array({1, "creation"})}));
}

TEST(UndoLastChange, RestoresTheSavedRowWithTheReadingRules) {
  const TempStore store(ledger_now);
  arrange_sale_dossier(store, 1);
  // The saved values are deliberately untidy: numbers as text, a fraction, a null date, blanks
  // around the name, and an id and creation time that differ from the dossier's.
  arrange_movement(store, 2, "modification", 0,
                   "'BACKUP_JSON:{\"brand\":\"Vélo\",\"client_id\":\"9\",\"contract_days\":\"12\",\"created_at\":"
                   "\"1999-01-01 00:00:00\",\"daily_rate\":4000.7,\"end_date\":null,\"id\":55,\"is_completed\":0,"
                   "\"name\":\"  Rabe  \",\"notes\":\"APP_MODE=DAILY_SIMPLE\",\"paid_days\":2,\"start_date\":"
                   "\"2024-01-03\",\"type\":\"velo\"}'");
  arrange_movement(store, 3, "versement", 8000);
  arrange_movement(store, 4, "cloture", 0);
  // The first undo takes payment 3 and closure 4 together, so the second one reaches modification
  // 2.
  EXPECT_EQ(expect_answer(undo(store)), payment_undone);
  EXPECT_EQ(expect_answer(undo(store)), modification_undone);
  // From the note, "12" becomes 12, 4000.7 becomes 4000, the name loses its blanks and the null
  // end date becomes empty text. The client_id "9" comes back as null. The saved id 55 and the
  // 1999 creation time are not applied: the row keeps id 1 and its own created_at.
  EXPECT_EQ(dossier_row(store), (json{nullptr, "Rabe", "Vélo", 4000, "velo", "2024-01-03", "", 12, 2,
                                      "APP_MODE=DAILY_SIMPLE", 0, "2024-01-01 08:00:00"}));
  EXPECT_EQ(movement_ids_and_types(store), json::array({json::array({1, "creation"})}));
}

TEST(UndoLastChange, SavedValueThatIsNotAnObjectRestoresDefaults) {
  const TempStore store(ledger_now);
  arrange_sale_dossier(store);
  // Valid JSON of the wrong kind is neither refused nor a failure: texts become empty, numbers 0
  // and client_id null, while created_at keeps its value.
  arrange_movement(store, 2, "modification", 0, "'BACKUP_JSON:[1, 2]'");
  EXPECT_EQ(expect_answer(undo(store)), modification_undone);
  EXPECT_EQ(dossier_row(store), (json{nullptr, "", "", 0, "", "", "", 0, 0, "", 0, "2024-01-01 08:00:00"}));
}

// A note that fails the backup note test is refused with 400; one that passes
// it but holds damaged JSON is a command failure with the parser's message.
// Either way nothing changes.
TEST(UndoLastChange, ModificationWithoutUsableBackupChangesNothing) {
  struct Case {
    const char* note_sql;
    bool refused_with_400;
  };
  // The refused notes show the test's strictness: the prefix must open the note, in capitals, with
  // something after it. The last three pass that test but are cut short, carry extra text or are
  // not JSON.
  const Case cases[] = {{"'BACKUP_JSON:'", true},
                        {"NULL", true},
                        {"'backup_json:{}'", true},
                        {"' BACKUP_JSON:{}'", true},
                        {"'BACKUP_JSON:{\"name\":\"Rabe\"'", false},
                        {"'BACKUP_JSON:{} trailing'", false},
                        {"'BACKUP_JSON:pas du json'", false}};
  for (const Case& note : cases) {
    SCOPED_TRACE(note.note_sql);
    const TempStore store(ledger_now);
    arrange_sale_dossier(store);
    arrange_movement(store, 2, "modification", 0, note.note_sql);
    const json before = store_snapshot(store);
    const json answer = undo(store);
    if (note.refused_with_400) {
      EXPECT_EQ(answer, backup_missing);
    } else {
      ASSERT_TRUE(answer.contains("failure")) << answer.dump();
      EXPECT_NE(answer["failure"].get<std::string>().find("parse error"), std::string::npos) << answer.dump();
    }
    EXPECT_EQ(store_snapshot(store), before);
  }
}

// The statements of one undo form one transaction: a failure half-way leaves
// the store exactly as before.
TEST(UndoLastChange, FailureHalfWayLeavesTheStoreUnchanged) {
  struct Case {
    const char* name;
    const char* last_change_type;
    const char* trigger;
  };
  // RAISE(ABORT) cancels the failing statement and leaves the transaction open, so the undo itself
  // has to roll back. RAISE(ROLLBACK) has already ended the transaction, so continuing after it
  // would commit later statements one by one.
  const Case cases[] = {
      {"suppression de la modification", "modification",
       "CREATE TRIGGER full_disk BEFORE DELETE ON rental_movements BEGIN SELECT RAISE(ABORT, 'disque plein'); END"},
      {"réouverture après le versement", "versement",
       "CREATE TRIGGER full_disk BEFORE UPDATE ON rentals BEGIN SELECT RAISE(ABORT, 'disque plein'); END"},
      {"transaction perdue pendant la clôture", "versement",
       "CREATE TRIGGER full_disk BEFORE DELETE ON rental_movements WHEN OLD.type = 'cloture' "
       "BEGIN SELECT RAISE(ROLLBACK, 'disque plein'); END"},
  };
  for (const Case& failing : cases) {
    SCOPED_TRACE(failing.name);
    const TempStore store(ledger_now);
    arrange_sale_dossier(store, 1);
    // Each trigger needs a change that reaches its statement: a modification with a usable backup
    // for the first case, a payment followed by its closure for the others.
    if (std::string(failing.last_change_type) == "modification") {
      arrange_movement(store, 2, "modification", 0, "'BACKUP_JSON:{\"name\":\"Avant\"}'");
    } else {
      arrange_movement(store, 2, "versement", 240000);
      arrange_movement(store, 3, "cloture", 0);
    }
    store.execute(failing.trigger);
    const json before = store_snapshot(store);
    // The trigger's text comes through as the failure, without a status.
    EXPECT_EQ(undo(store), (json{{"failure", "disque plein"}}));
    EXPECT_EQ(store_snapshot(store), before);
  }
}

// The removal of the closure movements is the one statement whose own failure
// is ignored: the payment is still undone.
TEST(UndoLastChange, FailingClosureRemovalAloneIsIgnored) {
  const TempStore store(ledger_now);
  arrange_sale_dossier(store, 1);
  arrange_movement(store, 2, "versement", 240000);
  arrange_movement(store, 3, "cloture", 0);
  // ABORT rather than ROLLBACK matters here: the transaction survives the failed removal, so the
  // payment's deletion and the reopening can still commit together.
  store.execute("CREATE TRIGGER locked_closure BEFORE DELETE ON rental_movements WHEN OLD.type = 'cloture' "
                "BEGIN SELECT RAISE(ABORT, 'verrouillé'); END");
  EXPECT_EQ(expect_answer(undo(store)), payment_undone);
  // Payment 2 is gone and closure 3 remains, yet the dossier is open again.
  EXPECT_EQ(movement_ids_and_types(store), json::array({json::array({1, "creation"}), json::array({3, "cloture"})}));
  EXPECT_EQ(dossier_row(store)[10], 0);
}

}  // namespace
}  // namespace vora::testing
