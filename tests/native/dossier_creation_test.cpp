/*
 * Posts dossier bodies to a temporary store and checks what was saved by reading the dossier and
 * movement listings back. A shared sale body is changed per test, sent through one helper, and
 * returned as the stored dossier together with its creation movement. That helper expects id 1 and
 * a single row in both listings, so a store serves for one creation only and loops build a new
 * store per value. The cases cover ordinary creations, takeovers of an older contract, and bodies
 * with missing or odd members.
 */
#include <gtest/gtest.h>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// The store's clock. It is compared with created_at, and the dues in the takeover test are counted
// up to its date.
constexpr std::string_view now = "2024-01-10 09:30:00";

// Name and notes are padded with blanks because the tests expect them stored trimmed. Thirty days
// at 8000 give the 240000 expected as the remaining amount.
json sale_body() {
  return json{{"client_id", 3},        {"name", "  Rakoto Jean "}, {"brand", "Honda"},
              {"daily_rate", 8000},    {"type", "moto"},           {"start_date", "2024-01-01"},
              {"end_date", "2024-01-31"}, {"contract_days", 30},   {"notes", " NOTE=casque "}};
}

// A null in the changes is set as a JSON null; it does not remove the member. A test that needs a
// member truly missing has to erase it from the body.
json with(json body, const json& changes) {
  body.update(changes);
  return body;
}

// A failed EXPECT does not stop the test, so an empty list gives a null value here instead of
// being indexed.
json only_row(const TempStore& store, std::string_view path) {
  const json list = expect_answer(store.get(path))["body"];
  EXPECT_EQ(list.size(), 1u) << list.dump();
  return list.empty() ? json() : list[0];
}

// The stored dossier row and its creation movement, as the listings show them.
struct Created {
  json dossier;
  json movement;
};

// Call it once per store, and only on an empty one: a second creation would get another id and add
// a second row to both listings.
Created create(const TempStore& store, const json& body) {
  const json answer = expect_answer(store.post("/api/rentals", body));
  EXPECT_EQ(answer["status"], 200);
  EXPECT_EQ(answer["body"], (json{{"id", 1}}));
  return {only_row(store, "/api/rentals"), only_row(store, "/api/rental-movements")};
}

TEST(DossierCreation, WritesTheRowAndItsCreationMovement) {
  const TempStore store(now);
  const Created created = create(store, sale_body());
  const json& d = created.dossier;
  EXPECT_EQ(d["client_id"], 3);
  EXPECT_EQ(d["name"], "Rakoto Jean");
  EXPECT_EQ(d["daily_rate"], 8000);
  EXPECT_EQ(d["start_date"], "2024-01-01");
  EXPECT_EQ(d["end_date"], "2024-01-31");
  EXPECT_EQ(d["contract_days"], 30);
  EXPECT_EQ(d["notes"], "NOTE=casque");
  EXPECT_EQ(d["is_completed"], 0);
  EXPECT_EQ(d["created_at"], now);
  const json& m = created.movement;
  // The whole object is compared, so a movement with an extra or missing member fails too. The
  // creation itself moves no money: amount and days_count are 0, and the full 30 x 8000 = 240000
  // remains.
  EXPECT_EQ(m, (json{{"id", 1},
                     {"rental_id", 1},
                     {"client_name", "Rakoto Jean"},
                     {"rental_type", "moto"},
                     {"movement_date", "2024-01-01"},
                     {"type", "creation"},
                     {"amount", 0.0},
                     {"days_count", 0},
                     {"remaining_days", 30},
                     {"remaining_amount", 240000.0},
                     {"note", "Création du dossier location"},
                     {"payment_method", nullptr},
                     {"payment_reference", nullptr},
                     {"created_at", now}}));
}

// The changes are laid over the sale body; stored_days is expected both in the dossier and in its
// movement.
struct ContractDaysCase {
  const char* name;
  json changes;
  std::int64_t stored_days;
};

// Makes GoogleTest show the case name in its messages instead of the raw bytes of the struct.
void PrintTo(const ContractDaysCase& c, std::ostream* out) { *out << c.name; }

class ContractDays : public ::testing::TestWithParam<ContractDaysCase> {};

// A positive number is taken as it is, from digits in a string or cut down from a real: 12.9 gives
// 12. Zero, a negative number, null or a string such as "12 " falls back on counting the working
// days between the dates. A date like 2024-1-8 cannot be counted, so the result is 0 and the
// creation still succeeds.
TEST_P(ContractDays, AreReadOrCountedFromTheDates) {
  const TempStore store(now);
  const Created created = create(store, with(sale_body(), GetParam().changes));
  EXPECT_EQ(created.dossier["contract_days"], GetParam().stored_days);
  EXPECT_EQ(created.movement["remaining_days"], GetParam().stored_days);
}

// 2024-01-01 to 2024-01-08: six working days.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContractDays,
    ::testing::Values(
        ContractDaysCase{"zero counts the dates", {{"contract_days", 0}, {"end_date", "2024-01-08"}}, 6},
        ContractDaysCase{"absent counts the dates", {{"contract_days", nullptr}, {"end_date", "2024-01-08"}}, 6},
        ContractDaysCase{"negative counts the dates", {{"contract_days", -4}, {"end_date", "2024-01-08"}}, 6},
        ContractDaysCase{"digit string", {{"contract_days", "12"}}, 12},
        ContractDaysCase{"real number truncated", {{"contract_days", 12.9}}, 12},
        ContractDaysCase{"string with a blank counts the dates", {{"contract_days", "12 "}, {"end_date", "2024-01-08"}}, 6},
        ContractDaysCase{"dates not in exact form count nothing", {{"contract_days", 0}, {"end_date", "2024-1-8"}}, 0}));

TEST(DossierCreation, StoresMembersAsTheyCome) {
  const TempStore store(now);
  json body = sale_body();
  // With contract_days still at 30 the dates are not needed for a count, so the missing end date
  // changes nothing but its own column.
  body.erase("end_date");
  body.erase("client_id");
  body["daily_rate"] = -500;
  body["name"] = "";
  const Created created = create(store, body);
  EXPECT_EQ(created.dossier["end_date"], "");  // empty text, not NULL
  EXPECT_TRUE(created.dossier["client_id"].is_null());
  EXPECT_EQ(created.dossier["name"], "");
  // A negative rate is neither refused nor raised to 0: 30 x -500 = -15000.
  EXPECT_EQ(created.movement["remaining_amount"], -15000.0);
}

// Stricter than contract_days, which also accepts digit strings and reals: here 7.5 and "7" are
// stored as NULL, and the creation succeeds all the same.
TEST(DossierCreation, ClientIdIsTakenOnlyFromAJsonInteger) {
  for (const json& id : {json(nullptr), json(7.5), json("7")}) {
    const TempStore store(now);
    EXPECT_TRUE(create(store, with(sale_body(), {{"client_id", id}})).dossier["client_id"].is_null()) << id.dump();
  }
}

// A remaining-days value turns the creation into a takeover. The 40 days replace the 30 of
// contract_days, and the notes sent in the body give way to the takeover marker, with the
// departure date behind it.
TEST(DossierCreation, TakeoverWithDepartureDate) {
  const TempStore store(now);
  const Created created = create(store, with(sale_body(), {{"initial_remaining_days", 40},
                                                           {"old_real_start_date", "2023-11-02"},
                                                           {"start_date", "2023-10-01"},
                                                           {"end_date", "2024-03-01"}}));
  EXPECT_EQ(created.dossier["notes"], "ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02");
  EXPECT_EQ(created.dossier["contract_days"], 40);
  EXPECT_EQ(created.dossier["start_date"], "2023-10-01");  // the paper contract's dates stay
  EXPECT_EQ(created.movement["movement_date"], "2023-11-02");
  EXPECT_EQ(created.movement["remaining_days"], 40);
  // 40 days x 8000, reckoned from the days taken over and not from the contract dates.
  EXPECT_EQ(created.movement["remaining_amount"], 320000.0);
  EXPECT_EQ(created.movement["note"],
            "Reprise ancien contrat depuis cahier : reste actuel 40 jour(s), vraie date de départ 2023-11-02. "
            "Les dates début/fin du haut restent historiques.");
  // Dues run from the departure: 2023-11-02 to 2024-01-10 is well past 40 days.
  EXPECT_EQ(created.dossier["unpaid_amount"], 320000.0);
}

// Zero is a valid number of remaining days, even as the string "0", so this is still a takeover. A
// blank departure counts as none: the notes get no DEPART part and the movement falls back on the
// start date.
TEST(DossierCreation, TakeoverWithoutDepartureDate) {
  const TempStore store(now);
  const Created created =
      create(store, with(sale_body(), {{"initial_remaining_days", "0"}, {"old_real_start_date", "  "}}));
  EXPECT_EQ(created.dossier["notes"], "ANCIEN_CONTRAT_CAHIER");
  EXPECT_EQ(created.dossier["contract_days"], 0);
  EXPECT_EQ(created.movement["movement_date"], "2024-01-01");
  EXPECT_EQ(created.movement["remaining_amount"], 0.0);
  EXPECT_EQ(created.movement["note"],
            "Reprise ancien contrat depuis cahier : reste actuel 0 jour(s), vraie date de départ non saisie. "
            "Les dates début/fin du haut restent historiques.");
}

// The counterpart of the zero case: below zero, or with nothing readable as a number, the takeover
// is dropped and the body's own notes and 30 contract days are kept.
TEST(DossierCreation, NegativeEmptyOrNullRemainingDaysMakeAnOrdinaryCreation) {
  for (const json& days : {json(-3), json(""), json(nullptr), json("abc")}) {
    const TempStore store(now);
    const Created created = create(store, with(sale_body(), {{"initial_remaining_days", days}}));
    EXPECT_EQ(created.dossier["notes"], "NOTE=casque") << days.dump();
    EXPECT_EQ(created.dossier["contract_days"], 30) << days.dump();
    EXPECT_EQ(created.movement["note"], "Création du dossier location") << days.dump();
  }
}

// A departure date alone does not make a takeover. It moves the date of the movement from
// 2024-01-01 to 2023-12-20 and leaves no trace in the notes.
TEST(DossierCreation, AnOrdinaryCreationWithARealDepartureDatesItsMovementThere) {
  const TempStore store(now);
  const Created created = create(store, with(sale_body(), {{"old_real_start_date", "2023-12-20"}}));
  EXPECT_EQ(created.dossier["notes"], "NOTE=casque");
  EXPECT_EQ(created.movement["movement_date"], "2023-12-20");
  EXPECT_EQ(created.movement["note"], "Création du dossier location");
}

TEST(DossierCreation, ABodyThatIsNotAnObjectStoresDefaults) {
  const TempStore store(now);
  const Created created = create(store, json::array({1, 2}));
  EXPECT_EQ(created.dossier["name"], "");
  EXPECT_EQ(created.dossier["contract_days"], 0);
  EXPECT_EQ(created.dossier["start_date"], "");
  // The movement takes its date from the empty start date; the store's clock does not fill it in.
  EXPECT_EQ(created.movement["movement_date"], "");
}

}  // namespace
}  // namespace vora::testing
