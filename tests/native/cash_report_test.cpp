// GET /api/reports/cash: the payments of a period with their totals per day
// and per mode; the period refused with 400 when its dates are not real
// YYYY-MM-DD days, when it ends before it starts or when it is too long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Fixes the clock, so results do not depend on the day the tests run. Several periods below end
// after this moment, and payments dated later in March still count, so the report is not cut off
// at the current day.
constexpr std::string_view now = "2026-03-05 17:00:00";

using Ids = std::vector<std::int64_t>;

// One movement row, every value written as SQL.
struct Row {
  // Rows are built by position, and nearly all the fields are strings, so reordering them would
  // put values in the wrong columns without a compile error.
  int id;
  // Values go into the statement as written: a text needs its own SQL quotes, as in "'moto'",
  // while "NULL" and "1" are given bare.
  std::string rental_id;
  std::string rental_type;
  std::string movement_date;
  // From here on the fields have defaults, so a case spells out values only up to the last one it
  // cares about.
  std::string type = "'versement'";
  std::string amount = "0";
  std::string note = "NULL";
  std::string created_at = "'2026-03-05 08:00:00'";
  std::string client_name = "'Client'";
};

// The id is set explicitly because the tests identify payments by id and expect them in a given
// order.
void insert(const TempStore& store, const Row& row) {
  store.execute("INSERT INTO rental_movements (id, rental_id, client_name, rental_type, movement_date, type, amount, "
                "note, created_at) VALUES (" +
                std::to_string(row.id) + ", " + row.rental_id + ", " + row.client_name + ", " + row.rental_type +
                ", " + row.movement_date + ", " + row.type + ", " + row.amount + ", " + row.note + ", " +
                row.created_at + ")");
}

// Unlike insert, this takes plain text and adds the quotes itself. The rate and start date are
// fixed since the report checks do not look at them.
void insert_dossier(const TempStore& store, int id, std::string_view name, std::string_view brand,
                    std::string_view type) {
  store.execute("INSERT INTO rentals (id, name, brand, daily_rate, type, start_date) VALUES (" + std::to_string(id) +
                ", '" + std::string(name) + "', '" + std::string(brand) + "', 8000, '" + std::string(type) +
                "', '2026-02-01')");
}

// The query is given without its question mark. A wrong status is recorded with the query and the
// full answer, and the test goes on.
json report(const TempStore& store, std::string_view query) {
  const json answer = expect_answer(store.get("/api/reports/cash?" + std::string(query)));
  EXPECT_EQ(answer["status"], 200) << query << " " << answer.dump();
  return answer["body"];
}

// Keeps the order of the answer, so comparing the ids checks the sorting as well as the selection.
Ids payment_ids(const json& body) {
  Ids ids;
  for (const json& payment : body["payments"]) ids.push_back(payment["id"]);
  return ids;
}

// The answer line, byte for byte, as the page receives it.
std::string answer_text(const TempStore& store, std::string_view path) {
  // Runs the request directly on the store's database file instead of through the store's helper,
  // because a parsed answer no longer shows the member order or whether an amount was written 0 or
  // 0.0. The clock is fixed at the same moment as the fixture's store.
  CycleSettings settings;
  settings.clock = *store::LocalClock::fixed_at(now);
  settings.initial_pin = std::string(test_pin);
  const auto outcome = native_data_request(database_at(store.path()), NativeRequest{std::string(path)}, settings);
  // An error is turned into text with a prefix, so a failed request shows its reason in the
  // comparison instead of ending in a read of a missing result.
  return outcome ? response_text(*outcome) : "failure: " + outcome.error();
}

// Four dossiers of the three modes (a custom tab among them), payments of a
// dossier since deleted and of none, a payment without amount, a date with a
// time after it, and movements that are not payments on the same days.
class CashDrawer : public ::testing::Test {
 protected:
  void SetUp() override {
    // There is no dossier 5, although movement 6 below names it. That is how the fixture
    // represents a deleted dossier, and its payment must come out with an empty brand.
    insert_dossier(store, 1, "Rakoto Jean", "Honda Wave", "moto");
    insert_dossier(store, 2, "Hery", "Vélo VTT", "daily_simple");
    insert_dossier(store, 3, "Lova", "Toyota Yaris", "one_time_voiture");
    insert_dossier(store, 4, "Aina", "Bajaj", "tuk_tuk");
    // Payment 9 was created a day before payment 2 but has the same movement date, so sorting by
    // creation time would move it. Payment 10 is NULL wherever the report has to supply a default.
    // Payments 12 and 11 fall one day before and one day after the period from 27 February to 3
    // March used in the next test.
    const Row rows[] = {
        {1, "1", "'moto'", "'2026-02-27'", "'creation'"},
        {2, "1", "'moto'", "'2026-02-28'", "'versement'", "16000", "NULL", "'2026-02-28 09:00:00'", "'Rakoto Jean'"},
        {3, "2", "'daily_simple'", "'2026-03-01'", "'versement'", "5000", "'matin'", "'2026-03-01 07:45:00'", "'Hery'"},
        {4, "3", "'one_time_voiture'", "'2026-03-01'", "'paiement_capitaux'", "90000", "'solde'",
         "'2026-03-01 10:00:00'", "'Lova'"},
        {5, "3", "'one_time_voiture'", "'2026-03-01'", "'cloture'"},
        {6, "5", "'one_time_moto'", "'2026-02-28'", "'versement'", "20000.5", "'reçu n° 6 | dossier supprimé'",
         "'2026-02-28 11:00:00'", "'Zafy'"},
        {7, "4", "'tuk_tuk'", "'2026-03-03'", "'versement'", "12000", "''", "'2026-03-03 16:20:00'", "'Aina'"},
        {8, "1", "'moto'", "'2026-03-01'", "'modification'", "0", "'BACKUP_JSON:{}'"},
        {9, "1", "'moto'", "'2026-02-28'", "'versement'", "8000", "NULL", "'2026-02-27 18:00:00'", "'Rakoto Jean'"},
        {10, "NULL", "NULL", "'2026-03-02 18:30'", "'versement'", "NULL", "NULL", "NULL", "'Anonyme'"},
        {11, "2", "'daily_simple'", "'2026-03-04'", "'versement'", "5000", "NULL", "'2026-03-04 08:00:00'", "'Hery'"},
        {12, "1", "'moto'", "'2026-02-26'", "'versement'", "8000", "NULL", "'2026-02-26 08:00:00'", "'Rakoto Jean'"},
    };
    for (const Row& row : rows) insert(store, row);
  }

  // GoogleTest builds a new fixture object for each test, so each one starts from its own store
  // with exactly these rows.
  TempStore store{now};
};

TEST_F(CashDrawer, AnswersThePaymentsTheDaysAndTheTotalsOfThePeriod) {
  // Worked totals: 28 February adds 16000, 20000.5 and 8000 to 44000.5. By mode, sale is 16000 +
  // 8000 + 0 + 12000 = 36000, onetime is 20000.5 + 90000 = 110000.5 and daily is 5000, together
  // 151000.5. That whole sum is also under "non_precise", as none of these payments names a
  // method. The first day has only a "creation" movement and is still listed, with zero.
  const json expected = json::parse(R"({
    "count": 7,
    "days": [
      {"count": 0, "date": "2026-02-27", "total": 0.0},
      {"count": 3, "date": "2026-02-28", "total": 44000.5},
      {"count": 2, "date": "2026-03-01", "total": 95000.0},
      {"count": 1, "date": "2026-03-02", "total": 0.0},
      {"count": 1, "date": "2026-03-03", "total": 12000.0}
    ],
    "from": "2026-02-27",
    "method_totals": {"airtel_money": 0.0, "cheque": 0.0, "especes": 0.0, "mvola": 0.0, "non_precise": 151000.5,
                      "orange_money": 0.0, "virement": 0.0},
    "payments": [
      {"amount": 16000.0, "brand": "Honda Wave", "client_name": "Rakoto Jean", "created_at": "2026-02-28 09:00:00",
       "id": 2, "mode": "sale", "movement_date": "2026-02-28", "payment_method": null, "payment_reference": null, "note": "", "rental_id": 1, "rental_type": "moto",
       "type": "versement"},
      {"amount": 20000.5, "brand": "", "client_name": "Zafy", "created_at": "2026-02-28 11:00:00",
       "id": 6, "mode": "onetime", "movement_date": "2026-02-28", "payment_method": null, "payment_reference": null, "note": "reçu n° 6 | dossier supprimé",
       "rental_id": 5, "rental_type": "one_time_moto", "type": "versement"},
      {"amount": 8000.0, "brand": "Honda Wave", "client_name": "Rakoto Jean", "created_at": "2026-02-27 18:00:00",
       "id": 9, "mode": "sale", "movement_date": "2026-02-28", "payment_method": null, "payment_reference": null, "note": "", "rental_id": 1, "rental_type": "moto",
       "type": "versement"},
      {"amount": 5000.0, "brand": "Vélo VTT", "client_name": "Hery", "created_at": "2026-03-01 07:45:00",
       "id": 3, "mode": "daily", "movement_date": "2026-03-01", "payment_method": null, "payment_reference": null, "note": "matin", "rental_id": 2,
       "rental_type": "daily_simple", "type": "versement"},
      {"amount": 90000.0, "brand": "Toyota Yaris", "client_name": "Lova", "created_at": "2026-03-01 10:00:00",
       "id": 4, "mode": "onetime", "movement_date": "2026-03-01", "payment_method": null, "payment_reference": null, "note": "solde", "rental_id": 3,
       "rental_type": "one_time_voiture", "type": "paiement_capitaux"},
      {"amount": 0.0, "brand": "", "client_name": "Anonyme", "created_at": "",
       "id": 10, "mode": "sale", "movement_date": "2026-03-02 18:30", "payment_method": null, "payment_reference": null, "note": "", "rental_id": null,
       "rental_type": "", "type": "versement"},
      {"amount": 12000.0, "brand": "Bajaj", "client_name": "Aina", "created_at": "2026-03-03 16:20:00",
       "id": 7, "mode": "sale", "movement_date": "2026-03-03", "payment_method": null, "payment_reference": null, "note": "", "rental_id": 4, "rental_type": "tuk_tuk",
       "type": "versement"}
    ],
    "to": "2026-03-03",
    "totals": {"all": 151000.5, "daily": 5000.0, "onetime": 110000.5, "sale": 36000.0}
  })");
  // The deposit members are removed before the comparison to keep the expected document about
  // payments. The list is first checked to be empty, and the byte comparison in the next test
  // spells out the deposit totals.
  json answered = report(store, "from=2026-02-27&to=2026-03-03");
  EXPECT_EQ(answered["deposits"], json::array()) << "the store holds no deposit";
  answered.erase("deposit_totals");
  answered.erase("deposits");
  EXPECT_EQ(answered, expected);
}

TEST_F(CashDrawer, WritesMembersInNameOrderAndAmountsAsReals) {
  // Parsed JSON would accept 0 for 0.0 and members in another order, so the text itself is
  // compared. Payment sums carry a decimal part even when zero, while the deposit counters are
  // written as plain integers.
  const std::string text = answer_text(store, "/native/reports/cash?from=2026-03-02&to=2026-03-03");
  EXPECT_EQ(text,
            R"({"body":{"count":2,"days":[{"count":1,"date":"2026-03-02","total":0.0},)"
            R"({"count":1,"date":"2026-03-03","total":12000.0}],"deposit_totals":{)"
            R"("airtel_money":{"kept":0,"received":0,"returned":0},"cheque":{"kept":0,"received":0,"returned":0},)"
            R"("document":{"kept":0,"received":0,"returned":0},"especes":{"kept":0,"received":0,"returned":0},)"
            R"("mvola":{"kept":0,"received":0,"returned":0},"orange_money":{"kept":0,"received":0,"returned":0},)"
            R"("virement":{"kept":0,"received":0,"returned":0}},"deposits":[],"from":"2026-03-02",)"
            R"("method_totals":{"airtel_money":0.0,"cheque":0.0,"especes":0.0,"mvola":0.0,"non_precise":12000.0,)"
            R"("orange_money":0.0,"virement":0.0},"payments":[)"
            R"({"amount":0.0,"brand":"","client_name":"Anonyme","created_at":"","id":10,"mode":"sale",)"
            R"("movement_date":"2026-03-02 18:30","note":"","payment_method":null,"payment_reference":null,)"
            R"("rental_id":null,"rental_type":"","type":"versement"},)"
            R"({"amount":12000.0,"brand":"Bajaj","client_name":"Aina","created_at":"2026-03-03 16:20:00","id":7,)"
            R"("mode":"sale","movement_date":"2026-03-03","note":"","payment_method":null,"payment_reference":null,)"
            R"("rental_id":4,"rental_type":"tuk_tuk",)"
            R"("type":"versement"}],"to":"2026-03-03","totals":{"all":12000.0,"daily":0.0,"onetime":0.0,)"
            R"("sale":12000.0}},"status":200})");
}

// The ids are in answer order, days counts calendar days including empty ones, and all is the sum
// of the amounts.
struct PeriodCase {
  std::string query;
  Ids ids;
  std::size_t days;
  double all;
};

TEST_F(CashDrawer, PeriodsTakeTheirDaysInclusiveAndFillTheEmptyOnes) {
  // The fifth period joins the two month cases: 52000.5 + 112000 = 164000.5, over 9 days of
  // February and 10 of March. In the March case, payment 10 comes before 7 because its day is the
  // 2nd, whatever time follows it.
  const PeriodCase cases[] = {
      {"from=2026-03-01&to=2026-03-01", {3, 4}, 1, 95000},                      // one day
      {"from=2026-02-27&to=2026-02-27", {}, 1, 0},                              // a day without payment
      {"from=2026-02-01&to=2026-02-28", {12, 2, 6, 9}, 28, 52000.5},            // a month
      {"from=2026-03-01&to=2026-03-31", {3, 4, 10, 7, 11}, 31, 112000},         // a month, a date with its time
      {"from=2026-02-20&to=2026-03-10", {12, 2, 6, 9, 3, 4, 10, 7, 11}, 19, 164000.5},
      {"from=2024-01-01&to=2024-12-31", {}, 366, 0},                            // a leap year, nothing paid
      {"to=2026-03-01&from=2026-03-01&from=2026-01-01", {3, 4}, 1, 95000},      // the first of a name counts
      {"from=2026%2D03%2D01&to=2026-03-01", {3, 4}, 1, 95000},                  // percent-encoded
  };
  for (const auto& [query, ids, days, all] : cases) {
    const json body = report(store, query);
    EXPECT_EQ(payment_ids(body), ids) << query;
    EXPECT_EQ(body["count"], ids.size()) << query;
    EXPECT_EQ(body["days"].size(), days) << query;
    EXPECT_EQ(body["totals"]["all"], all) << query;
    // Adds the days up again, so a payment that is listed but falls into no day, or into two, is
    // caught. Payment 10, whose date carries a time, is the one most exposed to this.
    double day_sum = 0;
    std::int64_t day_count = 0;
    for (const json& day : body["days"]) {
      day_sum += day["total"].get<double>();
      day_count += day["count"].get<std::int64_t>();
    }
    // Exact comparison of doubles holds here because the seeded amounts are whole numbers or
    // halves, which are represented without rounding.
    EXPECT_EQ(day_sum, all) << query;
    EXPECT_EQ(day_count, static_cast<std::int64_t>(ids.size())) << query;
    // Both ends of the period are listed as days even when nothing was paid on them.
    EXPECT_EQ(body["days"].front()["date"], body["from"]) << query;
    EXPECT_EQ(body["days"].back()["date"], body["to"]) << query;
  }
}

TEST_F(CashDrawer, DaysRunAcrossMonthAndYearEnds) {
  const json body = report(store, "from=2023-12-30&to=2024-03-01");
  std::vector<std::string> dates;
  for (const json& day : body["days"]) dates.push_back(day["date"]);
  // 2 days of December, 31 of January, 29 of February in a leap year and 1 of March make 63. The
  // assertion also protects the iterator arithmetic below, which needs at least three dates.
  ASSERT_EQ(dates.size(), 63u);
  EXPECT_EQ((std::vector<std::string>(dates.begin(), dates.begin() + 3)),
            (std::vector<std::string>{"2023-12-30", "2023-12-31", "2024-01-01"}));
  EXPECT_EQ((std::vector<std::string>(dates.end() - 3, dates.end())),
            (std::vector<std::string>{"2024-02-28", "2024-02-29", "2024-03-01"}));
}

TEST(CashReport, ModeComesFromTheMovementsOwnRentalType) {
  struct ModeCase {
    std::string rental_type;
    std::string mode;
  };
  // "daily" needs the exact text daily_simple, and "onetime" needs the prefix one_time_ at the
  // very start, even with nothing after it. Letter case and trailing blanks count. Anything else,
  // including NULL and the empty text, falls back to "sale", so one_time without its last
  // underscore is a sale.
  const ModeCase cases[] = {
      {"'daily_simple'", "daily"},   {"'one_time_moto'", "onetime"}, {"'one_time_voiture'", "onetime"},
      {"'one_time_'", "onetime"},    {"'moto'", "sale"},             {"'bicyclette'", "sale"},
      {"'tuk_tuk'", "sale"},         {"'vente'", "sale"},            {"NULL", "sale"},
      {"''", "sale"},                {"'one_time'", "sale"},         {"'ONE_TIME_moto'", "sale"},
      {"'daily_simple '", "sale"},   {"'Daily_simple'", "sale"},     {"'x_one_time_moto'", "sale"},
  };
  const TempStore store(now);
  // The dossier's own type says "moto": the movement's type decides.
  insert_dossier(store, 1, "Rakoto", "Honda", "moto");
  json expected_totals = {{"all", 0.0}, {"daily", 0.0}, {"onetime", 0.0}, {"sale", 0.0}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each amount is double the one before, from 1000 up to 16384000 for the fifteenth case. No
    // two groups of cases share a sum, so a payment added to the wrong mode cannot be hidden by
    // another error.
    const double amount = 1000.0 * static_cast<double>(1 << i);
    // The ids follow the order of the cases and the date is the same for all, so payment i in the
    // answer belongs to case i.
    insert(store, {static_cast<int>(i + 1), "1", cases[i].rental_type, "'2026-03-01'", "'versement'",
                   std::to_string(amount)});
    expected_totals[cases[i].mode] = expected_totals[cases[i].mode].get<double>() + amount;
    expected_totals["all"] = expected_totals["all"].get<double>() + amount;
  }
  const json body = report(store, "from=2026-03-01&to=2026-03-01");
  // Stops here on a wrong count, because the loop below indexes the payments by case number.
  ASSERT_EQ(body["payments"].size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(body["payments"][i]["mode"], cases[i].mode) << cases[i].rental_type;
  EXPECT_EQ(body["totals"], expected_totals);
}

TEST(CashReport, OnlyPaymentsWhoseDateFallsInThePeriodCount) {
  struct BelongCase {
    std::string type;
    std::string movement_date;
    bool counted;
  };
  // The type must match exactly, so a capital letter or a trailing blank excludes the row. A time
  // after the date does not matter: 31 March at 10:00 is inside the period, 1 April at midnight is
  // outside. A date without its day, or an empty one, belongs to no period.
  const BelongCase cases[] = {
      {"'versement'", "'2026-03-01'", true},
      {"'paiement_capitaux'", "'2026-03-31'", true},
      {"'versement'", "'2026-03-15 23:59:59'", true},  // the first ten characters decide
      {"'versement'", "'2026-03-31T10:00'", true},
      {"'creation'", "'2026-03-10'", false},
      {"'cloture'", "'2026-03-10'", false},
      {"'modification'", "'2026-03-10'", false},
      {"'Versement'", "'2026-03-10'", false},
      {"'versement '", "'2026-03-10'", false},
      {"'versement'", "'2026-02-28'", false},
      {"'versement'", "'2026-02-28 23:59:59'", false},
      {"'versement'", "'2026-04-01'", false},
      {"'versement'", "'2026-04-01 00:00:00'", false},
      {"'versement'", "'2026-03'", false},
      {"'versement'", "''", false},
  };
  const TempStore store(now);
  Ids counted;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int id = static_cast<int>(i + 1);
    insert(store, {id, "1", "'moto'", cases[i].movement_date, cases[i].type, "1000"});
    // Collects the ids in case order, which is not the order of the answer, so this list serves
    // only for the count and the sum.
    if (cases[i].counted) counted.push_back(id);
  }
  // The days 1, 15 and 31 March give ids 1, 3 and 2. Id 4 comes last because '2026-03-31T10:00'
  // sorts after the shorter text it begins with.
  const json body = report(store, "from=2026-03-01&to=2026-03-31");
  // Ordered by movement_date then id.
  EXPECT_EQ(payment_ids(body), (Ids{1, 3, 2, 4}));
  EXPECT_EQ(body["count"], counted.size());
  EXPECT_EQ(body["totals"]["all"], 1000.0 * static_cast<double>(counted.size()));
}

TEST(CashReport, PaymentsOfADeletedDossierStillCountWithoutBrand) {
  TempStore store("2026-03-02 10:00:00");
  // This test goes through the API rather than SQL, because what deleting a dossier does to its
  // payments is the very thing being checked.
  const json dossier = {{"name", "Rabe Paul"},  {"brand", "Yamaha"},     {"daily_rate", 20000},
                        {"type", "one_time_moto"}, {"start_date", "2026-03-01"}, {"end_date", "2026-03-03"},
                        {"contract_days", 3},     {"notes", "APP_MODE=ONE_TIME"}};
  const json created = expect_answer(store.post("/api/rentals", dossier));
  const std::int64_t id = created["body"]["id"];
  const std::string payment_path = "/api/rentals/" + std::to_string(id) + "/payment";
  // The answer's status is not looked at here. The assertion that the report holds exactly one
  // payment shows that it was recorded.
  expect_answer(store.post(payment_path, {{"amount", 20000}, {"date", "2026-03-02"}, {"note", "acompte"}}));
  const json before = report(store, "from=2026-03-02&to=2026-03-02");
  ASSERT_EQ(before["payments"].size(), 1u) << before.dump();
  EXPECT_EQ(before["payments"][0]["brand"], "Yamaha");

  // Deleting the dossier leaves the payment in place. The brand is lost because it is looked up in
  // the dossier, while the mode survives because it comes from the movement's own rental type.
  expect_answer(store.del("/api/rentals/" + std::to_string(id)));
  const json after = report(store, "from=2026-03-02&to=2026-03-02");
  ASSERT_EQ(after["payments"].size(), 1u) << after.dump();
  const json& payment = after["payments"][0];
  EXPECT_EQ(payment["brand"], "");
  // The payment still carries the id of the dossier that is gone, and the deletion adds its mark
  // after the note typed by the user.
  EXPECT_EQ(payment["rental_id"], id);
  EXPECT_EQ(payment["mode"], "onetime");
  EXPECT_EQ(payment["note"], "acompte | dossier supprimé");
  EXPECT_EQ(after["totals"], (json{{"all", 20000.0}, {"daily", 0.0}, {"onetime", 20000.0}, {"sale", 0.0}}));
}

TEST(CashReport, RefusesPeriodsThatAreNotRealDaysInOrder) {
  struct RefusalCase {
    std::string query;
    std::string error;
  };
  const std::string bad_from = "Paramètre from invalide.";
  const std::string bad_to = "Paramètre to invalide.";
  const std::string reversed = "Période invalide : la fin précède le début.";
  // The limit behind this message is 3700 days with both ends counted, slightly more than ten
  // calendar years.
  const std::string too_long = "Période trop longue : dix ans au plus.";
  // The checks run in a fixed order: from, to, the order of the two dates, then the length. Two
  // bad dates therefore report from, and an impossible end date is reported as such even where the
  // text would also come before the start. Values are percent-decoded first, so %20 and %2B reach
  // the check as a blank and a plus sign and make the date invalid.
  const RefusalCase cases[] = {
      {"", bad_from},
      {"to=2026-03-01", bad_from},
      {"from=&to=2026-03-01", bad_from},
      {"from=2026-03-01", bad_to},
      {"from=2026-03-01&to=", bad_to},
      {"from=2026-02-30&to=2026-03-01", bad_from},
      {"from=2025-02-29&to=2025-03-01", bad_from},  // not a leap year
      {"from=2100-02-29&to=2100-03-01", bad_from},
      {"from=2026-1-5&to=2026-03-01", bad_from},
      {"from=2026-01-05&to=2026-3-1", bad_to},
      {"from=2026-13-01&to=2026-03-01", bad_from},
      {"from=2026-00-10&to=2026-03-01", bad_from},
      {"from=2026-03-00&to=2026-03-01", bad_from},
      {"from=2026-04-31&to=2026-05-01", bad_from},
      {"from=hier&to=2026-03-01", bad_from},
      {"from=2026-03-01&to=aujourd%E2%80%99hui", bad_to},
      {"from=2026/03/01&to=2026-03-01", bad_from},
      {"from=2026-03-01%20&to=2026-03-02", bad_from},  // a blank is not trimmed
      {"from=%2B2026-03-01&to=2026-03-02", bad_from},
      {"from=2026-03-01T00:00&to=2026-03-02", bad_from},
      {"from=20260301&to=2026-03-02", bad_from},
      {"from=bad&to=worse", bad_from},                 // from is checked first
      {"from=2026-03-02&to=2026-03-01", reversed},
      {"from=2026-03-02&to=2025-12-31", reversed},
      {"from=2026-03-02&to=2026-02-30", bad_to},       // dates before order
      {"from=2016-01-01&to=2026-02-17", too_long},     // 3701 days
      {"from=0001-01-01&to=9999-12-31", too_long},
  };
  const TempStore store(now);
  // The whole answer is compared, so a refusal must carry the error alone, without a partial
  // report beside it.
  for (const auto& [query, error] : cases) {
    const json answer = expect_answer(store.get("/api/reports/cash?" + query));
    EXPECT_EQ(answer, (json{{"status", 400}, {"body", {{"error", error}}}})) << query;
  }
}

TEST(CashReport, TakesTheLongestPeriodAndDaysOfAnyYear) {
  const TempStore store(now);
  // The ten years 2016 to 2025 have 3653 days with their three leap days, and 31 + 16 more reach
  // 16 February 2026. One day later is refused in the previous test.
  const json longest = report(store, "from=2016-01-01&to=2026-02-16");  // 3700 days
  EXPECT_EQ(longest["days"].size(), 3700u);
  EXPECT_EQ(report(store, "from=2024-02-29&to=2024-02-29")["days"].size(), 1u);
  // 2000 is a leap year because it is divisible by 400, unlike 2100, whose 29 February is refused
  // above.
  EXPECT_EQ(report(store, "from=2000-02-29&to=2000-02-29")["days"].size(), 1u);
  // Year 0000 is accepted, and the step into year 0001 keeps the four-digit form.
  EXPECT_EQ(report(store, "from=0000-12-31&to=0001-01-01")["days"].size(), 2u);
  // The listing has to end on this day without needing the next one, which would no longer fit a
  // four-digit year.
  EXPECT_EQ(report(store, "from=9999-12-31&to=9999-12-31")["days"][0]["date"], "9999-12-31");
}

TEST(CashReport, AnswersOnlyGetOnItsOwnPath) {
  const TempStore store(now);
  // The report answers under the /native prefix as well as under /api, which the other tests
  // mostly use.
  EXPECT_EQ(expect_answer(store.get("/native/reports/cash?from=2026-03-01&to=2026-03-01"))["status"], 200);
  // Another method, a trailing slash and the shorter parent path are all treated as unknown, so
  // even a POST on the right path gives 404.
  for (const auto& [method, path] : {std::pair{"POST", "/api/reports/cash?from=2026-03-01&to=2026-03-01"},
                                     std::pair{"GET", "/api/reports/cash/?from=2026-03-01&to=2026-03-01"},
                                     std::pair{"GET", "/api/reports?from=2026-03-01&to=2026-03-01"}}) {
    EXPECT_EQ(expect_answer(store.request(method, path))["status"], 404) << method << " " << path;
  }
}

}  // namespace
}  // namespace vora::testing
