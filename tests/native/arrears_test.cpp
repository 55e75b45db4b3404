// The arrears of the open dossiers as of a day: what fell due before that day
// and is not paid by the payments dated on or before it, the ageing buckets,
// the portfolio at risk, and the follow-up log with its promises to pay; the
// follow-ups' way through a store upgrade, backup, restore and reset.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

constexpr std::string_view now = "2024-01-11 09:30:00";

struct NewDossier {
  std::string name = "Rakoto";
  std::int64_t rate = 8000;
  std::int64_t days = 30;
  std::string start = "2024-01-01";
  std::string end = "2024-02-06";
  std::string notes = "";
};

std::int64_t open_dossier(const TempStore& store, const NewDossier& d) {
  const json body{{"name", d.name}, {"brand", "Honda"},     {"daily_rate", d.rate}, {"type", "moto"},
                  {"start_date", d.start}, {"end_date", d.end}, {"contract_days", d.days}, {"notes", d.notes}};
  return expect_answer(store.post("/api/rentals", body))["body"]["id"];
}

void pay(const TempStore& store, std::int64_t id, double amount, std::string_view date) {
  const json answer =
      expect_answer(store.post("/api/rentals/" + std::to_string(id) + "/payment", {{"amount", amount}, {"date", date}}));
  ASSERT_EQ(answer["status"], 200) << answer;
}

json arrears(const TempStore& store, std::string_view query) {
  const json answer = expect_answer(store.get("/api/arrears" + std::string(query)));
  EXPECT_EQ(answer["status"], 200) << answer;
  return answer["body"];
}

// The row of one dossier in the arrears of that day, or null when it is not late.
json row_of(const TempStore& store, std::int64_t id, std::string_view day) {
  const json answer = arrears(store, "?date=" + std::string(day));
  for (const json& row : answer["rows"])
    if (row["rental_id"] == id) return row;
  return nullptr;
}

std::string follow_ups_path(std::int64_t id) { return "/api/rentals/" + std::to_string(id) + "/follow-ups"; }

std::int64_t follow_up(const TempStore& store, std::int64_t id, json body) {
  const json answer = expect_answer(store.post(follow_ups_path(id), body));
  EXPECT_EQ(answer["status"], 200) << answer;
  return answer["body"]["id"];
}

TEST(Arrears, WorkedExampleSeenTheNextMorningWithLaterPaymentsIgnored) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, {});
  pay(store, id, 40000, "2024-01-05");
  pay(store, id, 32000, "2024-01-12");  // after the day of the arrears

  const json answer = arrears(store, "?date=2024-01-11");
  EXPECT_EQ(answer["date"], "2024-01-11");
  ASSERT_EQ(answer["rows"].size(), 1u);
  EXPECT_EQ(answer["rows"][0], (json{{"amount_late", 32000.0},
                                     {"brand", "Honda"},
                                     {"bucket", "1-7"},
                                     {"client_id", nullptr},
                                     {"daily_rate", 8000},
                                     {"days_late", 4},
                                     {"last_payment_amount", 40000.0},
                                     {"last_payment_date", "2024-01-05"},
                                     {"mode", "sale"},
                                     {"name", "Rakoto"},
                                     {"paid_until", "2024-01-05"},
                                     {"phone", ""},
                                     {"promise", nullptr},
                                     {"remaining_amount", 200000.0},
                                     {"rental_id", id},
                                     {"type", "moto"}}));
  // The day itself is not due: on Friday 12th, 10 days are due before it and
  // both payments count.
  const json friday = row_of(store, id, "2024-01-12");
  EXPECT_EQ(friday["amount_late"], 8000.0);
  EXPECT_EQ(friday["days_late"], 1);
  EXPECT_EQ(friday["paid_until"], "2024-01-10");
  EXPECT_EQ(friday["last_payment_date"], "2024-01-12");
  EXPECT_EQ(friday["remaining_amount"], 168000.0);
  // Without a date, the day is today.
  EXPECT_EQ(arrears(store, "")["date"], "2024-01-11");
  EXPECT_EQ(arrears(store, "")["rows"][0]["amount_late"], 32000.0);
}

TEST(Arrears, PaidUntilSkipsSundaysAndCountsFromTheTakeoversDeparture) {
  const TempStore store(now);
  struct Case {
    double paid;
    std::string paid_until;
    std::int64_t late_on_wednesday_10th;
  };
  // A dossier departing Monday 1st; 8 days are due before Wednesday 10th.
  const std::vector<Case> cases = {
      {48000, "2024-01-06", 2}, {56000, "2024-01-08", 1}, {4000, "", 8}, {12000, "2024-01-01", 7}};
  for (const Case& c : cases) {
    const std::int64_t id = open_dossier(store, {});
    pay(store, id, c.paid, "2024-01-01");
    const json row = row_of(store, id, "2024-01-10");
    ASSERT_FALSE(row.is_null()) << c.paid;
    EXPECT_EQ(row["days_late"], c.late_on_wednesday_10th) << c.paid;
    EXPECT_EQ(row["paid_until"], c.paid_until) << c.paid;
  }
  // Six days paid cover up to Saturday: the driver is not late on Monday
  // morning, and is on Tuesday.
  const std::int64_t saturday = open_dossier(store, {.name = "Hanta"});
  pay(store, saturday, 48000, "2024-01-06");
  EXPECT_EQ(row_of(store, saturday, "2024-01-08"), nullptr);
  EXPECT_EQ(row_of(store, saturday, "2024-01-09")["days_late"], 1);

  // A takeover kept in the paper ledger: its days count from DEPART=, not from
  // the start date.
  const json takeover{{"name", "Rabe"},       {"brand", "Yamaha"},      {"daily_rate", 8000},
                      {"type", "moto"},       {"start_date", "2024-01-10"}, {"end_date", "2024-03-01"},
                      {"initial_remaining_days", 40}, {"old_real_start_date", "2024-01-03"}};
  const std::int64_t id = expect_answer(store.post("/api/rentals", takeover))["body"]["id"];
  pay(store, id, 40000, "2024-01-10");
  const json row = row_of(store, id, "2024-01-11");
  ASSERT_FALSE(row.is_null());
  EXPECT_EQ(row["paid_until"], "2024-01-08");  // Wed 3, Thu 4, Fri 5, Sat 6, Mon 8
  EXPECT_EQ(row["days_late"], 2);              // 7 days due before Thursday 11th
}

TEST(Arrears, BucketsAtTheirEdgesAndMostDaysLateFirstThenFrenchNameOrder) {
  const TempStore store(now);
  // 70 working days from Monday 1st January to Friday 22nd March.
  const std::string day = "2024-03-22";
  struct Case {
    std::string name;
    std::int64_t days_late;
    std::string bucket;
  };
  const std::vector<Case> cases = {{"Zoé", 7, "1-7"},   {"élodie", 7, "1-7"}, {"Bako", 8, "8-30"},
                                   {"Hery", 30, "8-30"}, {"Lova", 31, "31-60"}, {"Mamy", 60, "31-60"},
                                   {"Naly", 61, "61+"}};
  for (const Case& c : cases) {
    const std::int64_t id = open_dossier(store, {.name = c.name, .rate = 1000, .days = 300, .end = "2025-01-01"});
    pay(store, id, static_cast<double>((70 - c.days_late) * 1000), "2024-01-02");
  }
  // Half a day unpaid is a day late; a dossier paid in full up to the day is not.
  const std::int64_t half = open_dossier(store, {.name = "Andry", .rate = 1000, .days = 300, .end = "2025-01-01"});
  pay(store, half, 69500, "2024-01-02");
  const std::int64_t on_time = open_dossier(store, {.name = "Fara", .rate = 1000, .days = 300, .end = "2025-01-01"});
  pay(store, on_time, 70000, "2024-01-02");

  const json answer = arrears(store, "?date=" + day);
  std::vector<std::string> names;
  for (const json& row : answer["rows"]) {
    names.push_back(row["name"]);
    for (const Case& c : cases) {
      if (c.name == row["name"]) {
        EXPECT_EQ(row["bucket"], c.bucket) << c.name;
      }
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Naly", "Mamy", "Lova", "Hery", "Bako", "élodie", "Zoé", "Andry"}));
  EXPECT_EQ(answer["rows"].back()["days_late"], 1);
  EXPECT_EQ(answer["rows"].back()["amount_late"], 500.0);
  EXPECT_EQ(answer["summary"]["buckets"], (json{{"1-7", {{"amount_late", 14500.0}, {"count", 3}}},
                                                {"8-30", {{"amount_late", 38000.0}, {"count", 2}}},
                                                {"31-60", {{"amount_late", 91000.0}, {"count", 2}}},
                                                {"61+", {{"amount_late", 61000.0}, {"count", 1}}}}));
}

TEST(Arrears, PortfolioAtRiskLeavesDailyDossiersOutAndCountsWholeBalances) {
  const TempStore store(now);
  // Late by 9 days on Thursday 11th: 9 due, nothing paid; balance 300000.
  const std::int64_t late = open_dossier(store, {.name = "Rakoto", .rate = 10000, .days = 30});
  // Late by 2 days: 7 paid; balance 230000.
  const std::int64_t slightly = open_dossier(store, {.name = "Rabe", .rate = 10000, .days = 30});
  pay(store, slightly, 70000, "2024-01-08");
  // A one-time dossier whose end date is past owes its whole contract: 5 days late, balance 50000.
  const std::int64_t one_time = open_dossier(
      store, {.name = "Soa", .rate = 10000, .days = 5, .end = "2024-01-08", .notes = "APP_MODE=ONE_TIME"});
  // A one-time dossier not yet at its end is not late and still outstanding: 40000.
  open_dossier(store, {.name = "Tiana", .rate = 10000, .days = 4, .end = "2024-01-20", .notes = "APP_MODE=ONE_TIME"});
  // A daily dossier holds no balance, late or not.
  open_dossier(store, {.name = "Vola", .rate = 10000, .days = 30, .notes = "APP_MODE=DAILY_SIMPLE"});
  // A completed dossier is not open.
  const std::int64_t done = open_dossier(store, {.name = "Zo", .rate = 10000, .days = 30});
  pay(store, done, 300000, "2024-01-02");

  const json answer = arrears(store, "?date=2024-01-11");
  EXPECT_EQ(answer["summary"]["outstanding"], 620000.0);
  EXPECT_DOUBLE_EQ(answer["summary"]["par_7"].get<double>(), 300000.0 / 620000.0);
  EXPECT_EQ(answer["summary"]["par_30"], 0.0);
  json modes = json::object();
  for (const json& row : answer["rows"]) modes[row["name"].get<std::string>()] = {row["mode"], row["days_late"]};
  EXPECT_EQ(modes, (json{{"Rakoto", {"sale", 9}}, {"Rabe", {"sale", 2}}, {"Soa", {"onetime", 5}},
                         {"Vola", {"daily", 9}}}));
  EXPECT_EQ(row_of(store, one_time, "2024-01-08"), nullptr);  // due the day after its end date
  EXPECT_EQ(row_of(store, late, "2024-03-01")["bucket"], "8-30");  // held at its 30 contract days
  EXPECT_DOUBLE_EQ(arrears(store, "?date=2024-03-01")["summary"]["par_30"].get<double>(), 0.0);

  // One mode's dossiers and figures alone.
  const json onetime = arrears(store, "?date=2024-01-11&mode=onetime");
  ASSERT_EQ(onetime["rows"].size(), 1u);
  EXPECT_EQ(onetime["summary"]["outstanding"], 90000.0);
  EXPECT_EQ(onetime["summary"]["par_7"], 0.0);
  EXPECT_EQ(arrears(store, "?date=2024-01-11&mode=daily")["summary"]["outstanding"], 0.0);
  EXPECT_EQ(arrears(store, "?date=2024-01-11&mode=daily")["summary"]["par_7"], 0.0);
}

TEST(Arrears, RefusesADayThatIsNotACalendarDay) {
  const TempStore store(now);
  for (const std::string query : {"?date=2024-02-30", "?date=11/01/2024", "?date=", "?date=2024-1-5"}) {
    EXPECT_EQ(expect_answer(store.get("/api/arrears" + query)),
              (json{{"status", 400}, {"body", {{"error", "Date invalide."}}}}))
        << query;
  }
  EXPECT_EQ(expect_answer(store.get("/api/arrears?mode=vente"))["status"], 400);
}

TEST(FollowUps, RecordedListedNewestFirstAndDeleted) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, {});
  const std::int64_t call = follow_up(store, id, {{"date", "2024-01-09"}, {"channel", "appel"}, {"note", " absent "}});
  const std::int64_t visit = follow_up(store, id, {{"date", "2024-01-10"}, {"channel", "visite"}, {"note", "promet"},
                                                   {"promise_date", "2024-01-12"}, {"promise_amount", 16000}});
  const json list = expect_answer(store.get(follow_ups_path(id)));
  ASSERT_EQ(list["status"], 200);
  ASSERT_EQ(list["body"].size(), 2u);
  EXPECT_EQ(list["body"][0]["id"], visit);
  EXPECT_EQ(list["body"][0]["promise_amount"], 16000.0);
  EXPECT_EQ(list["body"][0]["promise_date"], "2024-01-12");
  EXPECT_EQ(list["body"][0]["promise_state"], "en_cours");
  EXPECT_EQ(list["body"][1], (json{{"channel", "appel"},
                                   {"created_at", "2024-01-11 09:30:00"},
                                   {"date", "2024-01-09"},
                                   {"id", call},
                                   {"note", "absent"},
                                   {"promise_amount", nullptr},
                                   {"promise_date", nullptr},
                                   {"promise_state", nullptr},
                                   {"rental_id", id}}));

  EXPECT_EQ(expect_answer(store.del("/api/follow-ups/" + std::to_string(visit))),
            (json{{"status", 200}, {"body", {{"success", true}}}}));
  EXPECT_EQ(expect_answer(store.get(follow_ups_path(id)))["body"].size(), 1u);
  EXPECT_EQ(expect_answer(store.del("/api/follow-ups/" + std::to_string(visit)))["status"], 404);
  // The dossier's other routes still answer as before.
  EXPECT_EQ(expect_answer(store.post("/api/rentals/" + std::to_string(id) + "/payment", {{"amount", 8000}}))["status"],
            200);
}

TEST(FollowUps, RefusedRequestsWriteNothing) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, {});
  struct Refusal {
    json body;
    int status;
    std::string error;
  };
  const std::vector<Refusal> refusals = {
      {{{"date", "2024-01-10"}, {"channel", "courrier"}}, 400, "Canal inconnu."},
      {{{"date", "2024-01-10"}, {"channel", "Appel"}}, 400, "Canal inconnu."},
      {{{"date", "2024-01-10"}}, 400, "Canal inconnu."},
      {{{"channel", "appel"}}, 400, "Date invalide."},
      {{{"date", "2024-13-01"}, {"channel", "appel"}}, 400, "Date invalide."},
      {{{"date", "2024-01-10"}, {"channel", "sms"}, {"promise_amount", 5000}}, 400, "Date de promesse invalide."},
      {{{"date", "2024-01-10"}, {"channel", "sms"}, {"promise_date", "2024-01-09"}, {"promise_amount", 5000}},
       400,
       "Date de promesse invalide."},
      {{{"date", "2024-01-10"}, {"channel", "sms"}, {"promise_date", "2024-01-12"}}, 400, "Montant promis invalide."},
      {{{"date", "2024-01-10"}, {"channel", "sms"}, {"promise_date", "2024-01-12"}, {"promise_amount", -1}},
       400,
       "Montant promis invalide."},
  };
  for (const Refusal& refusal : refusals) {
    EXPECT_EQ(expect_answer(store.post(follow_ups_path(id), refusal.body)),
              (json{{"status", refusal.status}, {"body", {{"error", refusal.error}}}}))
        << refusal.body;
  }
  const json unknown{{"status", 404}, {"body", {{"error", "Location introuvable."}}}};
  EXPECT_EQ(expect_answer(store.post(follow_ups_path(id + 1), {{"date", "2024-01-10"}, {"channel", "appel"}})),
            unknown);
  EXPECT_EQ(expect_answer(store.get(follow_ups_path(id + 1))), unknown);
  EXPECT_EQ(expect_answer(store.get(follow_ups_path(id)))["body"], json::array());
}

TEST(FollowUps, PromiseStatesAsOfTheDayAndTheNewestPromiseOnTheArrearsRow) {
  TempStore store(now);
  const std::int64_t id = open_dossier(store, {});
  // An old promise, then a call without promise, then the newest promise.
  follow_up(store, id, {{"date", "2024-01-03"}, {"channel", "appel"}, {"promise_date", "2024-01-04"},
                        {"promise_amount", 8000}});
  follow_up(store, id, {{"date", "2024-01-09"}, {"channel", "sms"}, {"promise_date", "2024-01-12"},
                        {"promise_amount", 16000}});
  follow_up(store, id, {{"date", "2024-01-10"}, {"channel", "autre"}});
  pay(store, id, 8000, "2024-01-08");   // before the promise was made: does not keep it
  pay(store, id, 10000, "2024-01-10");  // part of it
  pay(store, id, 6000, "2024-01-13");   // after the promise day

  struct Case {
    std::string day;
    json state;
  };
  for (const Case& c : std::vector<Case>{{"2024-01-11", "en_cours"}, {"2024-01-12", "en_cours"},
                                         {"2024-01-13", "non_tenue"}, {"2024-01-15", "non_tenue"}}) {
    const json row = row_of(store, id, c.day);
    ASSERT_FALSE(row.is_null()) << c.day;
    EXPECT_EQ(row["promise"], (json{{"amount", 16000.0}, {"date", "2024-01-12"}, {"state", c.state}})) << c.day;
  }
  const auto states = [&]() {
    json list = json::array();
    const json answer = expect_answer(store.get(follow_ups_path(id)));
    for (const json& f : answer["body"]) list.push_back(f["promise_state"]);
    return list;
  };
  EXPECT_EQ(states(), (json{nullptr, "en_cours", "non_tenue"}));

  // The payment that keeps the promise, on its day.
  pay(store, id, 6000, "2024-01-12");
  EXPECT_EQ(row_of(store, id, "2024-01-11")["promise"]["state"], "en_cours");  // not yet paid on the 11th
  EXPECT_EQ(row_of(store, id, "2024-01-15")["promise"]["state"], "tenue");
  store.set_now("2024-01-20 08:00:00");
  EXPECT_EQ(states(), (json{nullptr, "tenue", "non_tenue"}));
}

// The rows of a store of the version before follow-ups, whose tables were
// those of today but the follow-up log.
constexpr std::string_view previous_rows = R"sql(
DROP TABLE rental_follow_ups;
INSERT INTO rental_clients (id, rental_type, nom, prenoms, phone) VALUES (3, 'moto', 'Rasoa', 'Hanta', '034 11 222 33');
INSERT INTO rentals (id, client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, created_at)
  VALUES (7, 3, 'Rasoa Hanta', 'Yamaha', 8000, 'moto', '2024-01-01', '2024-03-31', 60, '2024-01-01 08:00:00');
INSERT INTO rental_movements (id, rental_id, client_name, rental_type, movement_date, type, amount, days_count,
  remaining_days, remaining_amount, note, created_at)
  VALUES (1, 7, 'Rasoa Hanta', 'moto', '2024-01-01', 'creation', 0, 0, 60, 480000, '', '2024-01-01 08:00:00'),
         (2, 7, 'Rasoa Hanta', 'moto', '2024-01-02 17:45', 'versement', 16000, 2, 58, 464000, '', '2024-01-02 17:45:00');
)sql";

TEST(FollowUps, StoreOfThePreviousVersionGainsTheLogWithoutLosingRows) {
  TempStore store(now);
  store.execute(previous_rows);
  EXPECT_EQ(store::query_integer(store.open(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'rental_follow_ups'")
                .value()
                .value(),
            0);

  const json row = row_of(store, 7, "2024-01-11");
  ASSERT_FALSE(row.is_null());
  EXPECT_EQ(row["phone"], "034 11 222 33");
  EXPECT_EQ(row["client_id"], 3);
  EXPECT_EQ(row["days_late"], 7);  // a payment stamped with its time of day counts on its day
  EXPECT_EQ(row["last_payment_date"], "2024-01-02 17:45");
  follow_up(store, 7, {{"date", "2024-01-11"}, {"channel", "appel"}, {"promise_date", "2024-01-13"},
                       {"promise_amount", 56000}});
  EXPECT_EQ(row_of(store, 7, "2024-01-11")["promise"]["state"], "en_cours");
  EXPECT_EQ(expect_answer(store.get("/api/rental-movements"))["body"].size(), 2u);
  EXPECT_EQ(expect_answer(store.get("/api/rentals"))["body"][0]["paid_amount"], 16000.0);
}

TEST(FollowUps, TravelThroughBackupAndRestoreAndGoWithReset) {
  const TempStore store(now);
  const std::int64_t id = open_dossier(store, {});
  follow_up(store, id, {{"date", "2024-01-09"}, {"channel", "appel"}, {"note", "répondeur"}});
  follow_up(store, id, {{"date", "2024-01-10"}, {"channel", "visite"}, {"promise_date", "2024-01-12"},
                        {"promise_amount", 16000}});
  const json document = expect_answer(store.get("/api/backup/rentals"))["body"];
  ASSERT_EQ(document["rental_follow_ups"].size(), 2u);

  const TempStore other(now);
  EXPECT_EQ(expect_answer(other.post("/api/restore/rentals", document))["status"], 200);
  const json again = expect_answer(other.get("/api/backup/rentals"))["body"];
  EXPECT_EQ(again, document);
  EXPECT_EQ(expect_answer(other.get(follow_ups_path(id)))["body"], expect_answer(store.get(follow_ups_path(id)))["body"]);
  // The document as text is the same document.
  EXPECT_EQ(expect_answer(other.post("/api/restore/rentals", document.dump()))["status"], 200);
  EXPECT_EQ(expect_answer(other.get("/api/backup/rentals"))["body"], document);

  // A document of the earlier version restores with no follow-up.
  json earlier = document;
  earlier.erase("rental_follow_ups");
  EXPECT_EQ(expect_answer(other.post("/api/restore/rentals", earlier))["status"], 200);
  EXPECT_EQ(expect_answer(other.get("/api/backup/rentals"))["body"]["rental_follow_ups"], json::array());
  EXPECT_EQ(expect_answer(other.get("/api/rentals"))["body"].size(), 1u);

  EXPECT_EQ(expect_answer(store.post("/api/reset/all", {{"confirm", "ENTDUXLHS IWLN"}}))["status"], 200);
  EXPECT_EQ(expect_answer(store.get("/api/backup/rentals"))["body"]["rental_follow_ups"], json::array());
}

}  // namespace
}  // namespace vora::testing
