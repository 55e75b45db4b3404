// Deposits held on dossiers: taken in each kind, given back in whole or in
// part, listed; never seen by the dossier figures, the payments or undo;
// counted by the cash close and the cash journal; carried by backups and
// restored, reset and upgraded as the dossier tables are.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Follows deposits through the routes of a temporary store whose clock is fixed at this moment,
// which makes default dates and created_at predictable. The tests open a dossier, take deposits on
// it and give them back through shared helpers, then read the effect in the dossier list, the
// deposit lists, the cash close and the cash report. Refusals are compared as whole answers,
// status and text together. The last two tests move the data through backup, restore, reset and an
// upgrade of the tables.
constexpr std::string_view now = "2024-01-10 09:30:00";

// The tests that care about the dossier's figures rely on these values: 10000 a day from 8
// January, two days before the fixed clock. The name is a parameter so that two dossiers can be
// told apart in the agency list.
std::int64_t open_daily_dossier(const TempStore& store, std::string_view name = "Rabe") {
  const json body{{"name", name},          {"brand", "Honda Wave"},     {"daily_rate", 10000},
                  {"type", "daily_simple"}, {"start_date", "2024-01-08"}, {"notes", "APP_MODE=DAILY_SIMPLE"}};
  return expect_answer(store.post("/api/rentals", body))["body"]["id"];
}

std::string deposits_path(std::int64_t dossier) { return "/api/rentals/" + std::to_string(dossier) + "/deposits"; }
std::string return_path(std::int64_t deposit) { return "/api/deposits/" + std::to_string(deposit) + "/return"; }

// Fills in the day of the fixed clock when the body has no date, so a test of a missing date must
// post directly instead of calling this. A status other than 200 is reported with the answer.
std::int64_t take(const TempStore& store, std::int64_t dossier, json body) {
  if (!body.contains("date")) body["date"] = "2024-01-10";
  const json answer = expect_answer(store.post(deposits_path(dossier), body));
  EXPECT_EQ(answer["status"], 200) << answer;
  return answer["body"]["id"];
}

// The default date is two days after the one take() fills in, so a return is dated after its
// deposit unless a test says otherwise. The status is left to the caller, because refused returns
// pass through here too.
json give_back(const TempStore& store, std::int64_t deposit, json body) {
  if (!body.contains("date")) body["date"] = "2024-01-12";
  return expect_answer(store.post(return_path(deposit), body));
}

// The full answer, meant for an equality check: an additional member in the body fails the test as
// much as a wrong text.
json refusal(int status, std::string_view error) { return {{"status", status}, {"body", {{"error", error}}}}; }

// Takes the first dossier of the list, so it suits only a store with a single dossier; with two,
// the list's order would decide which one is read.
json listed_dossier(const TempStore& store) { return expect_answer(store.get("/api/rentals"))["body"][0]; }

TEST(Deposits, EachKindIsTakenAndListedOldestFirst) {
  const TempStore store(now);
  const std::int64_t dossier = open_daily_dossier(store);
  // Each body is paired with the amount expected in the list. The second one has spaces around its
  // kind and reference and its amount as text: it must be stored as mvola, 20000 and MP240110.
  const std::vector<std::pair<json, std::int64_t>> taken = {
      {{{"kind", "especes"}, {"amount", 50000}, {"date", "2024-01-09"}}, 50000},
      {{{"kind", " mvola "}, {"amount", "20000"}, {"reference", " MP240110 "}}, 20000},
      {{{"kind", "orange_money"}, {"amount", 1000}}, 1000},
      {{{"kind", "airtel_money"}, {"amount", 2000}}, 2000},
      {{{"kind", "virement"}, {"amount", 3000}}, 3000},
      {{{"kind", "cheque"}, {"amount", 4000}, {"reference", "0004512"}}, 4000},
      // A document is worth nothing in the cash, whatever amount is sent.
      {{{"kind", "document"}, {"amount", 90000}, {"document", "CIN originale"}, {"note", "rangée au coffre"}}, 0},
  };
  for (const auto& [body, amount] : taken) take(store, dossier, body);

  const json listed = expect_answer(store.get(deposits_path(dossier)))["body"];
  ASSERT_EQ(listed.size(), taken.size());
  EXPECT_EQ(listed[0]["deposit_date"], "2024-01-09") << "the oldest first";
  EXPECT_EQ(listed[1]["kind"], "mvola");
  EXPECT_EQ(listed[1]["reference"], "MP240110");
  EXPECT_EQ(listed[6]["document"], "CIN originale");
  EXPECT_EQ(listed[6]["note"], "rangée au coffre");
  for (std::size_t i = 0; i < listed.size(); ++i) {
    // The positions match those of the taken deposits because the first is dated 9 January and the
    // others share the 10th, where the order of taking decides.
    EXPECT_EQ(listed[i]["amount"], taken[i].second) << listed[i];
    EXPECT_EQ(listed[i]["returned_date"], nullptr);
    EXPECT_EQ(listed[i]["created_at"], now);
  }
  // 50000 + 20000 + 1000 + 2000 + 3000 + 4000 = 80000; the document adds nothing although 90000
  // was sent with it.
  EXPECT_EQ(listed_dossier(store)["deposit_held"], 80000);
}

TEST(Deposits, TakingRefusesWhatIsNotADeposit) {
  const TempStore store(now);
  const std::int64_t dossier = open_daily_dossier(store);
  // Each body has one fault and is otherwise acceptable, so the text of the refusal shows which
  // check answered. 2024-02-30 is well written but is no day of the calendar, and a document
  // described by spaces alone counts as not described.
  const std::vector<std::pair<json, json>> cases = {
      {{{"kind", "bitcoin"}, {"amount", 5000}, {"date", "2024-01-10"}}, refusal(400, "Type de caution inconnu.")},
      {{{"amount", 5000}, {"date", "2024-01-10"}}, refusal(400, "Type de caution inconnu.")},
      {{{"kind", "especes"}, {"amount", 5000}}, refusal(400, "Date de caution invalide.")},
      {{{"kind", "especes"}, {"amount", 5000}, {"date", "2024-02-30"}}, refusal(400, "Date de caution invalide.")},
      {{{"kind", "especes"}, {"amount", 0}, {"date", "2024-01-10"}}, refusal(400, "Montant de caution invalide.")},
      {{{"kind", "mvola"}, {"amount", -100}, {"date", "2024-01-10"}}, refusal(400, "Montant de caution invalide.")},
      {{{"kind", "document"}, {"document", "  "}, {"date", "2024-01-10"}},
       refusal(400, "Indiquez le document laissé en caution.")},
  };
  for (const auto& [body, answer] : cases) EXPECT_EQ(expect_answer(store.post(deposits_path(dossier), body)), answer) << body;
  // The body is acceptable here, so the refusal can only come from the dossier, which does not
  // exist.
  EXPECT_EQ(expect_answer(store.post(deposits_path(99), {{"kind", "especes"}, {"amount", 1}, {"date", "2024-01-10"}})),
            refusal(404, "Location introuvable."));
  EXPECT_EQ(expect_answer(store.get(deposits_path(99))), refusal(404, "Location introuvable."));
  // An empty list after all the refusals shows that none of them left a row behind.
  EXPECT_EQ(expect_answer(store.get(deposits_path(dossier)))["body"], json::array());
}

TEST(Deposits, ReturnNeedsTheWholeAmountAReasonForAKeptPartAndHappensOnce) {
  const TempStore store(now);
  const std::int64_t dossier = open_daily_dossier(store);
  const std::int64_t deposit = take(store, dossier, {{"kind", "especes"}, {"amount", 50000}});
  // The text names the amount to reach, with a dot between the thousands, so it holds only for
  // this deposit of 50000; the document further down expects 0 Ar.
  const json sums = refusal(400, "Le montant rendu et le montant retenu doivent faire 50.000 Ar.");
  // The two amounts must add up to 50000, neither more nor less: 40000 + 5000 is short and 50000 +
  // 1 is over. 60000 - 10000 does add up but is refused for its negative part. The empty body
  // receives only a date from give_back, so both amounts are missing. The later cases have correct
  // sums and fail on the reason or on the date, 9 January being one day before the deposit.
  const std::vector<std::pair<json, json>> refused = {
      {{{"returned_amount", 40000}, {"kept_amount", 5000}, {"kept_reason", "rétroviseur"}}, sums},
      {{{"returned_amount", 60000}, {"kept_amount", -10000}, {"kept_reason", "rétroviseur"}}, sums},
      {{{"returned_amount", 50000}, {"kept_amount", 1}}, sums},
      {{}, sums},
      {{{"returned_amount", 40000}, {"kept_amount", 10000}}, refusal(400, "Indiquez la raison de la retenue.")},
      {{{"returned_amount", 40000}, {"kept_amount", 10000}, {"kept_reason", "   "}},
       refusal(400, "Indiquez la raison de la retenue.")},
      {{{"date", "12/01/2024"}, {"returned_amount", 50000}}, refusal(400, "Date de restitution invalide.")},
      {{{"date", "2024-01-09"}, {"returned_amount", 50000}},
       refusal(400, "La date de restitution précède la date de la caution.")},
  };
  for (const auto& [body, answer] : refused) EXPECT_EQ(give_back(store, deposit, body), answer) << body;
  EXPECT_EQ(listed_dossier(store)["deposit_held"], 50000) << "no refused return changed anything";

  // The kept amount is sent as text and the reason with spaces around it; the answer must give the
  // number 10000 and the trimmed reason.
  const json returned =
      give_back(store, deposit, {{"returned_amount", 40000}, {"kept_amount", "10000"}, {"kept_reason", " Rétroviseur cassé "}});
  ASSERT_EQ(returned["status"], 200) << returned;
  EXPECT_EQ(returned["body"]["deposit"]["returned_date"], "2024-01-12");
  EXPECT_EQ(returned["body"]["deposit"]["returned_amount"], 40000);
  EXPECT_EQ(returned["body"]["deposit"]["kept_amount"], 10000);
  EXPECT_EQ(returned["body"]["deposit"]["kept_reason"], "Rétroviseur cassé");
  EXPECT_EQ(listed_dossier(store)["deposit_held"], 0);

  // The same split that was accepted a moment ago is now refused: once a deposit has been
  // returned, the return can't be written over.
  EXPECT_EQ(give_back(store, deposit, {{"returned_amount", 40000}, {"kept_amount", 10000}, {"kept_reason", "x"}}),
            refusal(409, "Cette caution a déjà été rendue."));
  EXPECT_EQ(give_back(store, 77, {{"returned_amount", 0}}), refusal(404, "Caution introuvable."));

  // A document goes back with both amounts 0.
  const std::int64_t card = take(store, dossier, {{"kind", "document"}, {"document", "Passeport"}});
  // The rule of the sum applies to a document too: its amount is 0, so even 1 is too much. The
  // refusal leaves it held, which lets the next return succeed, without a reason because nothing
  // is kept.
  EXPECT_EQ(give_back(store, card, {{"returned_amount", 1}}),
            refusal(400, "Le montant rendu et le montant retenu doivent faire 0 Ar."));
  EXPECT_EQ(give_back(store, card, {{"returned_amount", 0}, {"kept_amount", 0}})["status"], 200);
}

TEST(Deposits, AgencyListGivesTheHeldDepositsWithTheirDossierAndTotalsPerKind) {
  const TempStore store(now);
  const std::int64_t rabe = open_daily_dossier(store, "Rabe");
  const std::int64_t soa = open_daily_dossier(store, "Soa");
  // The only deposit dated 8 January and the only one given back below, so it is missing from the
  // held list and comes first in the complete one.
  const std::int64_t returned = take(store, rabe, {{"kind", "especes"}, {"amount", 30000}, {"date", "2024-01-08"}});
  take(store, soa, {{"kind", "especes"}, {"amount", 50000}, {"date", "2024-01-10"}});
  take(store, rabe, {{"kind", "mvola"}, {"amount", 20000}, {"date", "2024-01-09"}});
  take(store, soa, {{"kind", "document"}, {"document", "CIN originale"}, {"date", "2024-01-09"}});
  give_back(store, returned, {{"returned_amount", 30000}});

  const json held = expect_answer(store.get("/api/deposits?held=1"))["body"];
  // Held deposits are sorted by date across the dossiers: Rabe's mvola and Soa's document of 9
  // January, then Soa's cash of the 10th, although that one was taken before the other two.
  ASSERT_EQ(held["deposits"].size(), 3u);
  EXPECT_EQ(held["deposits"][0]["rental_name"], "Rabe");
  EXPECT_EQ(held["deposits"][0]["kind"], "mvola");
  EXPECT_EQ(held["deposits"][0]["rental_type"], "daily_simple");
  EXPECT_EQ(held["deposits"][1]["kind"], "document") << "same day: in the order taken";
  EXPECT_EQ(held["deposits"][2]["rental_name"], "Soa");
  EXPECT_EQ(held["totals"]["especes"], (json{{"amount", 50000}, {"count", 1}}));
  EXPECT_EQ(held["totals"]["mvola"], (json{{"amount", 20000}, {"count", 1}}));
  EXPECT_EQ(held["totals"]["document"], (json{{"amount", 0}, {"count", 1}}));
  EXPECT_EQ(held["totals"]["cheque"], (json{{"amount", 0}, {"count", 0}}));
  // One total for each of the seven kinds, including those without a deposit, so a reader finds
  // cheque with amount 0 and count 0 instead of a missing member.
  EXPECT_EQ(held["totals"].size(), 7u);

  const json all = expect_answer(store.get("/api/deposits"))["body"];
  ASSERT_EQ(all["deposits"].size(), 4u);
  EXPECT_EQ(all["deposits"][0]["id"], returned);
  // Without held=1 a returned deposit still counts with its whole amount: 30000 given back + 50000
  // held = 80000.
  EXPECT_EQ(all["totals"]["especes"], (json{{"amount", 80000}, {"count", 2}}));

  // A deleted dossier's deposit stays listed, without a name.
  expect_answer(store.del("/api/rentals/" + std::to_string(soa)));
  // Position 2 is Soa's cash deposit of 10 January; it keeps its place in the list after its
  // dossier is gone.
  EXPECT_EQ(expect_answer(store.get("/api/deposits?held=1"))["body"]["deposits"][2]["rental_name"], nullptr);
}

TEST(Deposits, NoFigurePaymentMovementOrUndoSeesThem) {
  const TempStore store(now);
  const std::int64_t dossier = open_daily_dossier(store);
  expect_answer(store.post("/api/rentals/" + std::to_string(dossier) + "/payment",
                           {{"amount", 20000}, {"date", "2024-01-09"}, {"payment_method", "especes"}}));
  // Must be read after the payment and before the first deposit, so that deposits are the only
  // possible cause of a difference.
  json before = listed_dossier(store);
  const json movements_before = expect_answer(store.get("/api/rental-movements"))["body"];
  const std::int64_t deposit = take(store, dossier, {{"kind", "especes"}, {"amount", 50000}});
  take(store, dossier, {{"kind", "mvola"}, {"amount", 20000}});
  give_back(store, deposit, {{"returned_amount", 40000}, {"kept_amount", 10000}, {"kept_reason", "rétroviseur"}});

  json after = listed_dossier(store);
  // The 50000 in cash went back, partly kept, and no longer counts; the 20000 by mvola remains.
  EXPECT_EQ(after["deposit_held"], 20000);
  // The held amount is the one member allowed to change. Removing it from both sides lets the
  // whole dossier be compared, whatever other members the list gives.
  before.erase("deposit_held");
  after.erase("deposit_held");
  EXPECT_EQ(after, before) << "the dossier's figures never move";
  EXPECT_EQ(expect_answer(store.get("/api/rental-movements"))["body"], movements_before);
  // The range covers the payment of the 9th, the deposits of the 10th and the return of the 12th,
  // so a deposit counted as a receipt would show in the total or in the count.
  const json report = expect_answer(store.get("/api/reports/cash?from=2024-01-09&to=2024-01-12"))["body"];
  EXPECT_EQ(report["totals"]["all"], 20000.0) << "a deposit is no rental receipt";
  EXPECT_EQ(report["count"], 1);

  // Undo takes back the payment, the last change of the dossier, and leaves the deposits.
  const json undone = expect_answer(store.post("/api/rentals/" + std::to_string(dossier) + "/undo-last-change", {}));
  EXPECT_EQ(undone["status"], 200) << undone;
  EXPECT_EQ(listed_dossier(store)["paid_amount"], 0.0);
  EXPECT_EQ(listed_dossier(store)["deposit_held"], 20000);
  // Both deposits are still there, the returned one included: undo neither removes them nor
  // reopens the return, as the held amount above confirms.
  EXPECT_EQ(expect_answer(store.get(deposits_path(dossier)))["body"].size(), 2u);
}

TEST(Deposits, CashCloseExpectsCashPaymentsPlusCashDepositsInLessCashDepositsOut) {
  const TempStore store(now);
  const std::int64_t dossier = open_daily_dossier(store);
  const std::int64_t other = open_daily_dossier(store, "Soa");
  // Payments name their method and date because the close separates cash from the other methods
  // and counts by day.
  auto pay = [&](std::int64_t id, int amount, std::string_view method, std::string_view date) {
    expect_answer(store.post("/api/rentals/" + std::to_string(id) + "/payment",
                             {{"amount", amount}, {"date", date}, {"payment_method", method}}));
  };
  pay(dossier, 10000, "especes", "2024-01-10");
  pay(dossier, 10000, "mvola", "2024-01-10");
  const std::int64_t cash = take(store, dossier, {{"kind", "especes"}, {"amount", 50000}, {"date", "2024-01-10"}});
  const std::int64_t mvola = take(store, other, {{"kind", "mvola"}, {"amount", 30000}, {"date", "2024-01-10"}});
  // Dated two days before the day being closed, so it must not enter the figures of 10 January,
  // though it does leave the drawer on the 12th.
  const std::int64_t older = take(store, other, {{"kind", "especes"}, {"amount", 25000}, {"date", "2024-01-08"}});

  const json day = expect_answer(store.get("/api/cash-closes?date=2024-01-10"))["body"];
  EXPECT_EQ(day["cash_payments"], 10000.0);
  EXPECT_EQ(day["cash_deposits_received"], 50000);
  EXPECT_EQ(day["cash_deposits_returned"], 0);
  // 10000 paid in cash + 50000 of cash deposits received - 0 returned = 60000. The payment and the
  // deposit by mvola never pass through the drawer and are left out.
  EXPECT_EQ(day["expected"], 60000.0);
  // This day is closed before any return is made, which the check of its review mark further down
  // depends on.
  const json closed = expect_answer(store.post("/api/cash-closes", {{"date", "2024-01-10"}, {"counted", 60000}}));
  EXPECT_EQ(closed["body"]["closes"][0]["difference"], 0.0);

  // Two days later: the cash deposit goes back in part, the MVola one in
  // whole (not from the drawer), the older cash one in whole.
  pay(dossier, 10000, "especes", "2024-01-12");
  give_back(store, cash, {{"returned_amount", 40000}, {"kept_amount", 10000}, {"kept_reason", "rétroviseur cassé"}});
  give_back(store, mvola, {{"returned_amount", 30000}});
  give_back(store, older, {{"returned_amount", 25000}});
  const json later = expect_answer(store.get("/api/cash-closes?date=2024-01-12"))["body"];
  EXPECT_EQ(later["cash_payments"], 10000.0);
  EXPECT_EQ(later["cash_deposits_received"], 0);
  // Only the cash handed over counts: 40000 + 25000 = 65000. The 10000 kept is not added as
  // income, since it entered the drawer with the deposit on the 10th.
  EXPECT_EQ(later["cash_deposits_returned"], 65000);
  // 10000 paid - 65000 returned = -55000. A day may expect a negative amount when more cash goes
  // out than comes in.
  EXPECT_EQ(later["expected"], -55000.0);
  EXPECT_EQ(expect_answer(store.get("/api/cash-closes?date=2024-01-10"))["body"]["review"], false)
      << "a later return does not change the day the deposit came in";

  const json report = expect_answer(store.get("/api/reports/cash?from=2024-01-08&to=2024-01-12"))["body"];
  // One line for each day and kind, sorted by day and then by kind, with returns on the day they
  // were made. The two cash returns of the 12th share a line: 40000 + 25000 returned and 10000
  // kept.
  const json lines = {
      {{"date", "2024-01-08"}, {"kept", 0}, {"kind", "especes"}, {"received", 25000}, {"returned", 0}},
      {{"date", "2024-01-10"}, {"kept", 0}, {"kind", "especes"}, {"received", 50000}, {"returned", 0}},
      {{"date", "2024-01-10"}, {"kept", 0}, {"kind", "mvola"}, {"received", 30000}, {"returned", 0}},
      {{"date", "2024-01-12"}, {"kept", 10000}, {"kind", "especes"}, {"received", 0}, {"returned", 65000}},
      {{"date", "2024-01-12"}, {"kept", 0}, {"kind", "mvola"}, {"received", 0}, {"returned", 30000}},
  };
  EXPECT_EQ(report["deposits"], lines);
  // Received is 25000 + 50000 = 75000, and it equals the 65000 returned plus the 10000 kept
  // because no cash deposit is held any more.
  EXPECT_EQ(report["deposit_totals"]["especes"], (json{{"kept", 10000}, {"received", 75000}, {"returned", 65000}}));
  EXPECT_EQ(report["deposit_totals"]["document"], (json{{"kept", 0}, {"received", 0}, {"returned", 0}}));
  // Deposits were held on the 11th but none came in or went out, and the report shows movements,
  // not what is held.
  const json outside = expect_answer(store.get("/api/reports/cash?from=2024-01-11&to=2024-01-11"))["body"];
  EXPECT_EQ(outside["deposits"], json::array());
}

TEST(Deposits, TravelThroughBackupsAndAreEmptiedByRestoreAndReset) {
  const TempStore store(now);
  const std::int64_t dossier = open_daily_dossier(store);
  const std::int64_t deposit = take(store, dossier, {{"kind", "especes"}, {"amount", 50000}});
  take(store, dossier, {{"kind", "document"}, {"document", "CIN originale"}});
  give_back(store, deposit, {{"returned_amount", 40000}, {"kept_amount", 10000}, {"kept_reason", "rétroviseur"}});
  // The clause is given a text of its own so that its arrival in the other store can't be mistaken
  // for a default text.
  expect_answer(store.post("/api/settings", {{"key", "rental_contract_clauses_daily"}, {"value", "Clause du jour"}}));
  const json document = expect_answer(store.get("/api/backup/rentals"))["body"];
  ASSERT_EQ(document["rental_deposits"].size(), 2u);

  // New → new: the same deposits and clauses, and the held one still held.
  const TempStore other(now);
  EXPECT_EQ(expect_answer(other.post("/api/restore/rentals", document))["status"], 200);
  const json again = expect_answer(other.get("/api/backup/rentals"))["body"];
  EXPECT_EQ(again["rental_deposits"], document["rental_deposits"]);
  EXPECT_EQ(expect_answer(other.get("/api/settings/rental_contract_clauses_daily"))["body"]["value"], "Clause du jour");
  EXPECT_EQ(expect_answer(other.get("/api/deposits?held=1"))["body"]["deposits"].size(), 1u);
  // The id comes from the first store and is valid in the second, so a restore keeps both the ids
  // and the returned state. The sum would be correct here, yet the deposit is refused as already
  // returned.
  EXPECT_EQ(give_back(other, deposit, {{"returned_amount", 50000}}), refusal(409, "Cette caution a déjà été rendue."));

  // Old → new: a document without deposits leaves none, and the store's clauses stay.
  json earlier = document;
  earlier.erase("rental_deposits");
  json older_settings = json::array();
  // Removes the clause settings and keeps the others, so the document resembles one written before
  // either deposits or clauses existed.
  for (const json& entry : document["settings"])
    if (!entry["key"].get<std::string>().starts_with("rental_contract_clauses")) older_settings.push_back(entry);
  earlier["settings"] = older_settings;
  // Restored over a store that already has two deposits and a clause: the deposits must go,
  // because their dossiers are replaced, while a setting absent from the document keeps its value.
  EXPECT_EQ(expect_answer(other.post("/api/restore/rentals", earlier))["status"], 200);
  EXPECT_EQ(expect_answer(other.get("/api/deposits"))["body"]["deposits"], json::array());
  EXPECT_EQ(listed_dossier(other)["deposit_held"], 0);
  EXPECT_EQ(expect_answer(other.get("/api/settings/rental_contract_clauses_daily"))["body"]["value"], "Clause du jour");

  EXPECT_EQ(expect_answer(store.post("/api/reset/all", {{"confirm", "ENTDUXLHS IWLN"}}))["status"], 200);
  EXPECT_EQ(expect_answer(store.get("/api/deposits"))["body"]["deposits"], json::array());
  const std::int64_t dossier_after = open_daily_dossier(store);
  // The first store had given ids 1 and 2, so an id above 2 shows that the numbering continues
  // after the reset. A reused id could make an old reference point to a new deposit.
  EXPECT_GT(take(store, dossier_after, {{"kind", "especes"}, {"amount", 1000}}), 2) << "ids are never given twice";
}

// A store of the version before deposits: its tables without rental_deposits
// and its settings without the contract clauses.
TEST(Deposits, StoreOfThePreviousVersionGainsDepositsAndClausesWithoutLosingRows) {
  TempStore store(now);
  const std::int64_t dossier = open_daily_dossier(store);
  expect_answer(store.post("/api/rentals/" + std::to_string(dossier) + "/payment",
                           {{"amount", 10000}, {"date", "2024-01-09"}, {"payment_method", "especes"}}));
  expect_answer(store.post("/api/settings", {{"key", "rental_moto_rates"}, {"value", "9000"}}));
  // Dropping a table in SQLite also drops its indexes, so both the table and what belongs to it
  // have to be made again.
  store.execute(
      "DROP TABLE rental_deposits; DELETE FROM settings WHERE key LIKE 'rental_contract_clauses_%'");
  // This first read already meets the store without its deposit table, so it must succeed for the
  // comparisons below to mean anything.
  const json before = listed_dossier(store);

  // The second round repeats the read on a store already brought up to date: it must neither fail
  // nor change the paid amount.
  for (int round = 0; round < 2; ++round) {
    const json listed = listed_dossier(store);
    EXPECT_EQ(listed["paid_amount"], before["paid_amount"]);
    EXPECT_EQ(listed["deposit_held"], 0);
  }
  EXPECT_EQ(expect_answer(store.get("/api/settings/rental_moto_rates"))["body"]["value"], "9000");
  // A clause deleted above has a text again, while the rate saved by the user, checked just
  // before, has not been replaced by a default.
  EXPECT_NE(expect_answer(store.get("/api/settings/rental_contract_clauses_sale"))["body"]["value"], nullptr);
  take(store, dossier, {{"kind", "especes"}, {"amount", 50000}});
  EXPECT_EQ(listed_dossier(store)["deposit_held"], 50000);
  // The table alone would be enough for the deposit above to succeed, so the two names are looked
  // up in the schema itself to show that they came back as well.
  EXPECT_EQ(store::query_integer(store.open(),
                                 "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('rental_deposits_held', "
                                 "'rental_deposits_dossier')")
                .value()
                .value(),
            2);
}

}  // namespace
}  // namespace vora::testing
