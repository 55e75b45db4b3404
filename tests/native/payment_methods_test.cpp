// Modes of payment and their references: what the payment route stores, the
// lookup of a reference already used, the cash report's sums per mode, the
// day's cash closes, the upgrade of a store written before them, and their
// way through backup, restore and reset.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Posts JSON requests to the routes of temporary stores whose clock stands at this time, and
// compares the answers with exact sums and texts. The usual path is open_dossier, which gives an
// id, then pay, which records payments under it, and then a read through the movement list,
// reference lookup, cash report, cash closes or backup. The helpers keep no state of their own:
// what one request leaves for the next is in the store, so the order of calls within a test
// matters. The expected balances and created_at values depend on this time, so changing it changes
// them too.
constexpr std::string_view now = "2024-01-10 09:30:00";

std::int64_t open_dossier(const TempStore& store, std::string_view name = "Rakoto") {
  // The contract is worth 60 days at 8000, so 480000 in total. Amounts and balances expected
  // further down rest on this rate and on the start date.
  const json body{{"name", name},          {"brand", "Honda"},        {"daily_rate", 8000},
                  {"type", "moto"},        {"start_date", "2024-01-01"}, {"end_date", "2024-03-31"},
                  {"contract_days", 60}};
  return expect_answer(store.post("/api/rentals", body))["body"]["id"];
}

// The body is taken by value so that a missing date can be filled in without touching the caller's
// object.
json pay(const TempStore& store, std::int64_t id, json body) {
  // A date given by the caller is kept. The default is a fixed day and does not follow the store's
  // clock, which the late payment test relies on after moving that clock.
  if (!body.contains("date")) body["date"] = "2024-01-10";
  return expect_answer(store.post("/api/rentals/" + std::to_string(id) + "/payment", body));
}

// The newest movement of the store, as the movement list writes it.
json newest_movement(const TempStore& store) {
  const json list = expect_answer(store.get("/api/rental-movements"))["body"];
  json newest;
  // Picks the highest id and so does not depend on the order of the list. The null test lets the
  // first movement in without a comparison, and an empty list gives back null.
  for (const json& movement : list)
    if (newest.is_null() || movement["id"] > newest["id"]) newest = movement;
  return newest;
}

// Opening a dossier already writes a creation movement, so callers compare a count from before
// with one from after and do not expect zero.
std::int64_t movement_count(const TempStore& store) {
  return static_cast<std::int64_t>(expect_answer(store.get("/api/rental-movements"))["body"].size());
}

TEST(PaymentMethods, PaymentRouteStoresTheModeAndTheTrimmedReference) {
  // One request and what it must leave behind: members goes into the payment body, while method
  // and reference are the values expected in the stored movement, with nullptr standing for JSON
  // null.
  struct Case {
    json members;
    json method;
    json reference;
  };
  // Outer spaces go from mode and reference alike, but inner ones stay, as in "OM-77 a". A blank
  // reference becomes null. A mode that is absent, null or empty is accepted and stored as null,
  // and a reference is kept even then, as "R1" shows. References are text, so "0004512" keeps its
  // leading zeros.
  const std::vector<Case> cases = {
      {{{"payment_method", "especes"}}, "especes", nullptr},
      {{{"payment_method", "mvola"}, {"payment_reference", "  0123456789 "}}, "mvola", "0123456789"},
      {{{"payment_method", "orange_money"}, {"payment_reference", "OM-77 a"}}, "orange_money", "OM-77 a"},
      {{{"payment_method", "airtel_money"}, {"payment_reference", "   "}}, "airtel_money", nullptr},
      {{{"payment_method", " virement "}, {"payment_reference", "VIR 2024/01"}}, "virement", "VIR 2024/01"},
      {{{"payment_method", "cheque"}, {"payment_reference", "0004512"}}, "cheque", "0004512"},
      {json::object(), nullptr, nullptr},
      {{{"payment_method", nullptr}, {"payment_reference", nullptr}}, nullptr, nullptr},
      {{{"payment_method", ""}, {"payment_reference", "R1"}}, nullptr, "R1"},
  };
  for (const Case& c : cases) {
    // A new store per case keeps the balance at its starting value; payments adding up in one
    // store would change the message checked below.
    const TempStore store(now);
    const std::int64_t id = open_dossier(store);
    json body = c.members;
    body["amount"] = 8000;
    const json answer = pay(store, id, body);
    EXPECT_EQ(answer["status"], 200) << c.members;
    // The balance is not counted from the whole contract of 480000. From 1 to 10 January is 9
    // days, 9 x 8000 = 72000, and 72000 less the 8000 just paid leaves 64000.
    EXPECT_EQ(answer["body"]["message"], "Paiement enregistré. Reste à payer : 64000 Ar.") << c.members;
    const json movement = newest_movement(store);
    EXPECT_EQ(movement["type"], "versement") << c.members;
    EXPECT_EQ(movement["payment_method"], c.method) << c.members;
    EXPECT_EQ(movement["payment_reference"], c.reference) << c.members;
  }
}

TEST(PaymentMethods, UnknownModeIsRefusedAndNothingIsStored) {
  // Known modes are matched exactly: an English word, capitals and an accented label are refused,
  // and so are JSON values that are not strings. Null is missing here because it counts as no mode
  // given.
  for (const json& method : {json("cash"), json("MVOLA"), json("Espèces"), json(5), json(true), json::array()}) {
    const TempStore store(now);
    const std::int64_t id = open_dossier(store);
    const std::int64_t before = movement_count(store);
    // The amount is the full price of the contract, 60 x 8000, so a payment recorded in spite of
    // the refusal would show in the paid amount checked below.
    const json answer = pay(store, id, {{"amount", 480000}, {"payment_method", method}});
    // The extra parentheses around the json value are needed because the preprocessor would
    // otherwise split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(answer, (json{{"status", 400}, {"body", {{"error", "Mode de paiement inconnu."}}}})) << method;
    EXPECT_EQ(movement_count(store), before) << method;
    const json listed = expect_answer(store.get("/api/rentals"))["body"][0];
    EXPECT_EQ(listed["is_completed"], 0) << method;
    EXPECT_EQ(listed["paid_amount"], 0.0) << method;
  }
}

TEST(PaymentMethods, ReferenceLookupFindsTheSameReferenceOfTheSameModeOnly) {
  const TempStore store(now);
  const std::int64_t first = open_dossier(store, "Rakoto");
  const std::int64_t second = open_dossier(store, "Rabe");
  // Dated two days before the other payment, so the lookup has to give back the date of the
  // payment itself and not the current day.
  pay(store, first, {{"amount", 16000}, {"date", "2024-01-08"}, {"payment_method", "mvola"},
                     {"payment_reference", "0123456789"}});
  pay(store, second, {{"amount", 8000}, {"payment_method", "orange_money"}, {"payment_reference", "555"}});

  // The %20 is an encoded space before the reference. The match shows that the lookup decodes and
  // trims its input, as the payment route trims what it stores.
  const json found = expect_answer(store.get("/api/payment-references?method=mvola&reference=%200123456789"));
  EXPECT_EQ(found["status"], 200);
  EXPECT_EQ(found["body"]["duplicate"]["client_name"], "Rakoto");
  EXPECT_EQ(found["body"]["duplicate"]["movement_date"], "2024-01-08");
  EXPECT_EQ(found["body"]["duplicate"]["amount"], 16000.0);
  // The name is only a label, while the id ties the match to the first dossier.
  EXPECT_EQ(found["body"]["duplicate"]["rental_id"], first);

  // No match is a normal answer, status 200 with a null duplicate. The first two queries pair a
  // stored reference with the other mode, the third lacks the last digit, so a prefix is not
  // enough, and the last has an empty reference.
  for (const std::string query : {"method=orange_money&reference=0123456789", "method=mvola&reference=555",
                                  "method=mvola&reference=012345678", "method=mvola&reference="}) {
    EXPECT_EQ(expect_answer(store.get("/api/payment-references?" + query)),
              (json{{"status", 200}, {"body", {{"duplicate", nullptr}}}}))
        << query;
  }
  // Unlike the payment route, the lookup needs a mode: leaving it out is refused with the same
  // error as an unknown one, although 555 is stored under orange_money.
  for (const std::string query : {"reference=555", "method=Orange&reference=555"}) {
    EXPECT_EQ(expect_answer(store.get("/api/payment-references?" + query)),
              (json{{"status", 400}, {"body", {{"error", "Mode de paiement inconnu."}}}}))
        << query;
  }
}

TEST(PaymentMethods, UndoRemovesThePaymentWithItsReference) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store);
  pay(store, id, {{"amount", 8000}, {"payment_method", "mvola"}, {"payment_reference", "42"}});
  const json undone = expect_answer(store.post("/api/rentals/" + std::to_string(id) + "/undo-last-change", nullptr));
  EXPECT_EQ(undone["body"]["message"], "Dernier versement annulé. Le reste à payer a été recalculé automatiquement.");
  // The lookup no longer finds the reference, so the same number can be entered again after an
  // undo without being reported as a duplicate.
  EXPECT_EQ(expect_answer(store.get("/api/payment-references?method=mvola&reference=42"))["body"]["duplicate"],
            nullptr);
}

TEST(PaymentMethods, CashReportSumsPerModeWithUnspecifiedPaymentsApart) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store);
  pay(store, id, {{"amount", 10000}, {"payment_method", "especes"}});
  pay(store, id, {{"amount", 2500}, {"payment_method", "especes"}});
  pay(store, id, {{"amount", 7000}, {"payment_method", "mvola"}, {"payment_reference", "A1"}});
  pay(store, id, {{"amount", 3000}});
  // Dated one day after the reported range, so its 900 must appear neither under cheque nor in the
  // total.
  pay(store, id, {{"amount", 900}, {"date", "2024-01-11"}, {"payment_method", "cheque"}});
  // A mode written into the store by other means is no known mode.
  store.execute("UPDATE rental_movements SET payment_method = 'troc' WHERE amount = 3000");

  const json report = expect_answer(store.get("/api/reports/cash?from=2024-01-10&to=2024-01-10"))["body"];
  // Modes without payments are listed with 0.0 and not left out. Cash is 10000 + 2500 = 12500, and
  // the 3000 whose mode was changed to an unknown one falls under non_precise.
  EXPECT_EQ(report["method_totals"], (json{{"airtel_money", 0.0},
                                           {"cheque", 0.0},
                                           {"especes", 12500.0},
                                           {"mvola", 7000.0},
                                           {"non_precise", 3000.0},
                                           {"orange_money", 0.0},
                                           {"virement", 0.0}}));
  // The total includes payments without a known mode: 12500 + 7000 + 3000 = 22500.
  EXPECT_EQ(report["totals"]["all"], 22500.0);
  ASSERT_EQ(report["payments"].size(), 4u);
  // The payments stand in the order they were made, so index 2 is the third one and index 0 the
  // first cash payment, which has no reference.
  EXPECT_EQ(report["payments"][2]["payment_method"], "mvola");
  EXPECT_EQ(report["payments"][2]["payment_reference"], "A1");
  EXPECT_EQ(report["payments"][0]["payment_reference"], nullptr);
}

// Gives back the whole answer with its status, so callers take "body" themselves.
json closes_of(const TempStore& store, std::string_view day) {
  return expect_answer(store.get("/api/cash-closes?date=" + std::string(day)));
}

TEST(CashCloses, CountAgainstTheDaysCashWithShortageExcessAndExactCount) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store);
  pay(store, id, {{"amount", 10000}, {"payment_method", "especes"}});
  pay(store, id, {{"amount", 5000}, {"payment_method", "especes"}});
  pay(store, id, {{"amount", 7000}, {"payment_method", "mvola"}});
  pay(store, id, {{"amount", 3000}});
  pay(store, id, {{"amount", 4000}, {"date", "2024-01-09"}, {"payment_method", "especes"}});

  const json open = closes_of(store, "2024-01-10");
  // Only payments marked especes on the day itself count: 10000 + 5000 = 15000. The 7000 by mvola,
  // the 3000 without a mode and the 4000 of the day before stay out.
  EXPECT_EQ(open, (json{{"status", 200},
                        {"body", {{"cash_deposits_received", 0}, {"cash_deposits_returned", 0},
                                  {"cash_payments", 15000.0}, {"closes", json::array()}, {"date", "2024-01-10"},
                                  {"expected", 15000.0}, {"review", false}}}}));

  // The count is json because the route takes it as a number or as text, such as "15500".
  struct Count {
    json counted;
    double difference;
  };
  // The difference is the count less the expected 15000, so a shortage is negative: 13000 gives
  // -2000 and 15500 gives 500.
  const std::vector<Count> counts = {{13000, -2000.0}, {"15500", 500.0}, {15000, 0.0}};
  for (const Count& count : counts) {
    const json answer =
        expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", count.counted},
                                                      {"note", " billets comptés "}}));
    EXPECT_EQ(answer["status"], 200) << count.counted;
    EXPECT_EQ(answer["body"]["success"], true);
    // The answer lists the newest close first, so index 0 is the one just posted.
    EXPECT_EQ(answer["body"]["closes"][0]["difference"], count.difference) << count.counted;
  }
  const json day = closes_of(store, "2024-01-10")["body"];
  // Closing a day again adds a close and leaves the earlier ones in place.
  ASSERT_EQ(day["closes"].size(), 3u);
  // The third close comes first. Its note has lost the outer spaces, and its created_at is the
  // time of the store's clock.
  EXPECT_EQ(day["closes"][0], (json{{"close_date", "2024-01-10"}, {"counted", 15000.0},
                                    {"created_at", "2024-01-10 09:30:00"}, {"difference", 0.0},
                                    {"expected", 15000.0}, {"id", 3}, {"note", "billets comptés"}}));
  EXPECT_EQ(day["closes"][2]["counted"], 13000.0);
  // A count that differs from the expected cash does not ask for a review; two of the three closes
  // had a difference.
  EXPECT_EQ(day["review"], false);
  EXPECT_EQ(closes_of(store, "2024-01-09")["body"]["expected"], 4000.0);
  EXPECT_EQ(closes_of(store, "2024-01-09")["body"]["closes"], json::array());
}

TEST(CashCloses, LatePaymentMarksTheNewestCloseForReview) {
  TempStore store(now);
  const std::int64_t id = open_dossier(store);
  pay(store, id, {{"amount", 10000}, {"payment_method", "especes"}});
  expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", 10000}}));

  // A payment by mobile money leaves the cash as it was counted.
  pay(store, id, {{"amount", 7000}, {"payment_method", "mvola"}});
  EXPECT_EQ(closes_of(store, "2024-01-10")["body"]["review"], false);

  // The clock moves on to the next day, but pay still dates the payment 2024-01-10, which makes it
  // a late entry for a day already closed.
  store.set_now("2024-01-11 08:00:00");
  pay(store, id, {{"amount", 2000}, {"payment_method", "especes"}});
  const json day = closes_of(store, "2024-01-10")["body"];
  // The day's cash is now 10000 + 2000 = 12000, while the newest close was made against 10000, and
  // that gap raises the mark.
  EXPECT_EQ(day["review"], true);
  EXPECT_EQ(day["expected"], 12000.0);
  // A close keeps the expected amount of the moment it was made. Recomputing it on reading would
  // hide the late payment.
  EXPECT_EQ(day["closes"][0]["expected"], 10000.0);

  // Closed again with the new amount: the newest close counts.
  expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", 12000}}));
  EXPECT_EQ(closes_of(store, "2024-01-10")["body"]["review"], false);
}

TEST(CashCloses, RefusesAnInvalidDayOrCount) {
  const TempStore store(now);
  struct Refusal {
    json body;
    std::string error;
  };
  // 30 February has the right form but is no calendar day. The count of 0 beside the bad dates is
  // itself valid, so the error can come only from the date. A missing, blank or null count is
  // refused and not read as zero.
  const std::vector<Refusal> refusals = {
      {{{"date", "2024-02-30"}, {"counted", 0}}, "Date de clôture invalide."},
      {{{"counted", 0}}, "Date de clôture invalide."},
      {{{"date", "2024-01-10"}}, "Montant compté invalide."},
      {{{"date", "2024-01-10"}, {"counted", "  "}}, "Montant compté invalide."},
      {{{"date", "2024-01-10"}, {"counted", nullptr}}, "Montant compté invalide."},
  };
  for (const Refusal& refusal : refusals) {
    EXPECT_EQ(expect_answer(store.post("/api/cash-closes", refusal.body)),
              (json{{"status", 400}, {"body", {{"error", refusal.error}}}}))
        << refusal.body;
  }
  EXPECT_EQ(expect_answer(store.get("/api/cash-closes?date=10/01/2024"))["status"], 400);
  // Counts in the table itself, because the route lists one day at a time and would not show a row
  // stored under a wrong or missing date.
  EXPECT_EQ(store::query_integer(store.open(), "SELECT COUNT(*) FROM cash_closes").value().value(), 0);
}

// The tables of the store as the version before modes of payment made them.
constexpr std::string_view previous_schema = R"sql(
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE rental_clients (id INTEGER PRIMARY KEY AUTOINCREMENT, rental_type TEXT NOT NULL, nom TEXT NOT NULL,
  prenoms TEXT NOT NULL, birth_date TEXT, birth_place TEXT, cin TEXT, cin_date TEXT, cin_place TEXT,
  duplicata_date TEXT, duplicata_place TEXT, address TEXT, phone TEXT, pieces_json TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE rentals (id INTEGER PRIMARY KEY AUTOINCREMENT, client_id INTEGER, name TEXT NOT NULL,
  brand TEXT NOT NULL, daily_rate INTEGER NOT NULL, type TEXT NOT NULL, start_date TEXT NOT NULL, end_date TEXT,
  contract_days INTEGER DEFAULT 0, paid_days INTEGER DEFAULT 0, notes TEXT, is_completed INTEGER DEFAULT 0,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE rental_movements (id INTEGER PRIMARY KEY AUTOINCREMENT, rental_id INTEGER, client_name TEXT NOT NULL,
  rental_type TEXT, movement_date TEXT NOT NULL, type TEXT NOT NULL, amount REAL DEFAULT 0,
  days_count INTEGER DEFAULT 0, remaining_days INTEGER DEFAULT 0, remaining_amount REAL DEFAULT 0, note TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP);
CREATE INDEX rental_movements_dossier ON rental_movements(rental_id);
INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, end_date, contract_days, created_at)
  VALUES (7, 'Rasoa', 'Yamaha', 8000, 'moto', '2024-01-01', '2024-03-31', 60, '2024-01-01 08:00:00');
INSERT INTO rental_movements (id, rental_id, client_name, rental_type, movement_date, type, amount, days_count,
  remaining_days, remaining_amount, note, created_at)
  VALUES (1, 7, 'Rasoa', 'moto', '2024-01-01', 'creation', 0, 0, 60, 480000, 'Création du dossier location',
          '2024-01-01 08:00:00'),
         (2, 7, 'Rasoa', 'moto', '2024-01-10', 'versement', 16000, 2, 58, 464000, 'espèces', '2024-01-10 08:00:00');
)sql";

TEST(StoreUpgrade, StoreOfThePreviousVersionGainsModesAndClosesWithoutLosingRows) {
  TempStore store(now);
  // Whatever file stands at the path goes first, so that the CREATE TABLE statements of the old
  // schema do not meet existing tables.
  std::filesystem::remove(store.path());
  store.execute(previous_schema);

  // Two requests: the first upgrades, the second finds nothing left to do.
  for (int round = 0; round < 2; ++round) {
    const json movements = expect_answer(store.get("/api/rental-movements"))["body"];
    ASSERT_EQ(movements.size(), 2u);
    // The movement list puts the newest first, so index 0 is the payment with id 2 and not the
    // creation.
    EXPECT_EQ(movements[0]["amount"], 16000.0);
    EXPECT_EQ(movements[0]["note"], "espèces");
    // The old row has "espèces" as its note, yet its mode stays null: the upgrade does not derive
    // a mode from free text.
    EXPECT_EQ(movements[0]["payment_method"], nullptr);
    EXPECT_EQ(movements[0]["payment_reference"], nullptr);
  }
  const json report = expect_answer(store.get("/api/reports/cash?from=2024-01-10&to=2024-01-10"))["body"];
  EXPECT_EQ(report["method_totals"]["non_precise"], 16000.0);
  EXPECT_EQ(report["method_totals"]["especes"], 0.0);
  // Without a mode the 16000 is not counted as cash, so the day expects nothing in the till even
  // though the report shows the payment.
  EXPECT_EQ(closes_of(store, "2024-01-10")["body"]["expected"], 0.0);

  // The previous version's own insert, which names only the columns it knows,
  // still works on the upgraded store.
  store.execute(
      "INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, amount, days_count, "
      "remaining_days, remaining_amount, note, created_at) VALUES (7, 'Rasoa', 'moto', '2024-01-10', 'versement', "
      "8000, 1, 57, 456000, '', '2024-01-10 09:00:00')");
  pay(store, 7, {{"amount", 8000}, {"payment_method", "mvola"}, {"payment_reference", "77"}});
  const json listed = expect_answer(store.get("/api/rentals"))["body"][0];
  // The old payment, the one inserted with the old columns and the one sent through the route add
  // up: 16000 + 8000 + 8000 = 32000.
  EXPECT_EQ(listed["paid_amount"], 32000.0);
  // Names in sqlite_master are unique within a database, so a count of 3 means that each of the
  // three objects exists.
  EXPECT_EQ(store::query_integer(store.open(),
                                 "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('cash_closes', "
                                 "'rental_movements_reference', 'cash_closes_date')")
                .value()
                .value(),
            3);
}

TEST(BackupRestore, ModesReferencesAndClosesTravelThroughTheDocument) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store);
  pay(store, id, {{"amount", 10000}, {"payment_method", "especes"}});
  pay(store, id, {{"amount", 7000}, {"payment_method", "mvola"}, {"payment_reference", "0123456789"}});
  expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", 9500}, {"note", "manque"}}));
  const json document = expect_answer(store.get("/api/backup/rentals"))["body"];
  ASSERT_EQ(document["cash_closes"].size(), 1u);
  // The backup lists movements oldest first, unlike the movement list: index 0 is the creation, 1
  // the cash payment and 2 the one by mvola. The leading zero must survive as text.
  EXPECT_EQ(document["rental_movements"][2]["payment_reference"], "0123456789");

  // A second, empty store, so whatever is read from it below came through the document.
  const TempStore other(now);
  EXPECT_EQ(expect_answer(other.post("/api/restore/rentals", document))["status"], 200);
  const json again = expect_answer(other.get("/api/backup/rentals"))["body"];
  // Compares the closes as a whole, ids and creation times included, so a restore that renumbered
  // or redated them would fail.
  EXPECT_EQ(again["cash_closes"], document["cash_closes"]);
  EXPECT_EQ(again["rental_movements"][1]["payment_method"], "especes");
  EXPECT_EQ(again["rental_movements"][2]["payment_method"], "mvola");
  EXPECT_EQ(again["rental_movements"][2]["payment_reference"], "0123456789");
  EXPECT_EQ(again["rental_movements"][0]["payment_method"], nullptr);
  // The lookup has to work on restored rows too, or a reference used before the restore could be
  // entered twice unnoticed.
  EXPECT_EQ(expect_answer(other.get("/api/payment-references?method=mvola&reference=0123456789"))["body"]["duplicate"]
                ["client_name"],
            "Rakoto");
}

TEST(BackupRestore, DocumentOfThePreviousVersionRestoresWithoutModesAndWithoutCloses) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store);
  pay(store, id, {{"amount", 10000}, {"payment_method", "especes"}});
  expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", 10000}}));
  // The older document is made from a current backup by taking out the members that version did
  // not have.
  json document = expect_answer(store.get("/api/backup/rentals"))["body"];
  document.erase("cash_closes");
  for (json& movement : document["rental_movements"]) {
    movement.erase("payment_method");
    movement.erase("payment_reference");
  }
  document["rental_movements"][1]["note"] = "ancien";
  // A copy of the cash payment under an id not yet taken, with an unknown mode and a blank
  // reference, to show how a restore treats values it cannot keep.
  json unknown_mode = document["rental_movements"][1];
  unknown_mode["id"] = 9;
  unknown_mode["payment_method"] = "troc";
  unknown_mode["payment_reference"] = "  ";
  document["rental_movements"].push_back(unknown_mode);

  // Restored into the store that still holds a close and a payment with a mode, so the checks
  // below also show that a restore replaces the old rows and does not merge with them.
  EXPECT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
  const json restored = expect_answer(store.get("/api/backup/rentals"))["body"];
  EXPECT_EQ(restored["cash_closes"], json::array());
  // The creation, the payment and its copy. An unknown mode does not cost the row: the movement is
  // kept and its mode becomes null.
  ASSERT_EQ(restored["rental_movements"].size(), 3u);
  for (const json& movement : restored["rental_movements"]) {
    EXPECT_EQ(movement["payment_method"], nullptr) << movement;
    EXPECT_EQ(movement["payment_reference"], nullptr) << movement;
  }
  const json report = expect_answer(store.get("/api/reports/cash?from=2024-01-10&to=2024-01-10"))["body"];
  // The payment and its copy count 10000 each, both without a mode.
  EXPECT_EQ(report["method_totals"]["non_precise"], 20000.0);
}

TEST(BackupRestore, ResetErasesTheCloses) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store);
  pay(store, id, {{"amount", 10000}, {"payment_method", "especes"}});
  expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", 10000}}));
  EXPECT_EQ(expect_answer(store.post("/api/reset/all", {{"confirm", "ENTDUXLHS IWLN"}}))["status"], 200);
  EXPECT_EQ(closes_of(store, "2024-01-10")["body"]["closes"], json::array());
  expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", 0}}));
  // The numbering goes on after the reset: the erased close had id 1 and the new one gets 2. A
  // plain SQLite integer key would start at 1 again in an emptied table.
  EXPECT_EQ(closes_of(store, "2024-01-10")["body"]["closes"][0]["id"], 2);
}

}  // namespace
}  // namespace vora::testing
