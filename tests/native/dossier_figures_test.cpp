/*
 * Checks the arithmetic behind a dossier's ten figures, without a store: a JSON record, a payment
 * total and today's date go in, and the computed days and amounts are compared with a table of
 * cases. Dates and mode flags in the record decide how many days are due; the payment total is
 * then set against the due amount and against the whole contract. Further tests push the numbers
 * to their limits and check how the figures are written over a copy of the record for listing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "ledger/dossier_figures.hpp"

namespace vora::ledger {

// Declared outside the unnamed namespace so that GoogleTest finds it through the namespace of its
// argument; the same goes for PrintTo below. Amounts are compared exactly, without tolerance. A
// member added to DossierFigures has to be added here, or the tests will not look at it.
bool operator==(const DossierFigures& a, const DossierFigures& b) {
  return a.contract_days == b.contract_days && a.paid_days == b.paid_days && a.paid_amount == b.paid_amount &&
         a.days_elapsed == b.days_elapsed && a.advance_days == b.advance_days &&
         a.advance_amount == b.advance_amount && a.unpaid_days == b.unpaid_days &&
         a.unpaid_amount == b.unpaid_amount && a.remaining_days == b.remaining_days &&
         a.remaining_amount == b.remaining_amount;
}

void PrintTo(const DossierFigures& f, std::ostream* out) {
  *out << "{C " << f.contract_days << ", paid " << f.paid_amount << "/" << f.paid_days << "d, elapsed "
       << f.days_elapsed << ", advance " << f.advance_amount << "/" << f.advance_days << "d, unpaid "
       << f.unpaid_amount << "/" << f.unpaid_days << "d, remaining " << f.remaining_amount << "/"
       << f.remaining_days << "d}";
}

namespace {

using json = nlohmann::json;

// The stored paid_days of 77 matches no expected result, so a figure copied from the record
// instead of computed from the payments would fail.
json dossier(std::string_view notes, std::string_view start, std::string_view end, std::int64_t contract_days,
             std::int64_t rate) {
  return json{{"id", 1},         {"name", "Rakoto"},         {"brand", "Honda"},
              {"type", "moto"},  {"start_date", start},      {"end_date", end},
              {"notes", notes},  {"contract_days", contract_days}, {"daily_rate", rate},
              {"paid_days", 77}, {"is_completed", 0},        {"client_id", nullptr},
              {"created_at", "2024-01-01 08:00:00"}};
}

// First case traced: from 1 to 10 January 8 days have elapsed, and today makes 9 due, so 9 x 8000
// = 72000. Of this 40000 is paid, leaving 32000 or 4 days unpaid. Over the contract, 240000 -
// 40000 = 200000 remains, or 25 days.
struct FiguresCase {
  const char* name;
  json record;
  double payment_total;
  const char* today;
  // Paid and advance days round down, unpaid and remaining days round up. With 76000 paid at 8000
  // a day, 9.5 days count as 9, the advance of 4000 as 0 days, and the remaining 164000, or 20.5
  // days, as 21. Rounding down also holds below zero: -5000 gives -1 paid day.
  DossierFigures expected;  // contract, paid_days, paid, elapsed, advance_days, advance, unpaid_days, unpaid,
                            // remaining_days, remaining
};

void PrintTo(const FiguresCase& c, std::ostream* out) { *out << c.name; }

// Elapsed days run from the start up to, but not including, today and skip Sundays: 1 to 7 January
// gives 6. Today is then added to get the due days, so a departure today already owes one day
// while one in the future owes none. The result is capped at the contract: 53 due days on a 5-day
// contract become 5.
class Figures : public ::testing::TestWithParam<FiguresCase> {};

// APP_MODE=ONE_TIME makes nothing due before the end date and the whole contract due on it;
// without an end date nothing falls due. APP_MODE=DAILY_SIMPLE sets the remaining figures to 0.
// With both flags, both effects apply.
TEST_P(Figures, ComputesTheTenMembers) {
  const auto& c = GetParam();
  // The mode flags count anywhere in the notes, but DEPART is read only at the start of a part
  // between bars. An empty DEPART still replaces the start date and counts as reached, with 0 days
  // elapsed and 1 due.
  EXPECT_EQ(dossier_figures(c.record, c.payment_total, c.today), c.expected) << c.name;
}

// 2024-01-01 is a Monday, 2024-01-07 a Sunday.
INSTANTIATE_TEST_SUITE_P(
    Cases, Figures,
    ::testing::Values(
        FiguresCase{"worked example", dossier("", "2024-01-01", "2024-01-31", 30, 8000), 40000, "2024-01-10",
                    {30, 5, 40000, 8, 0, 0, 4, 32000, 25, 200000}},
        FiguresCase{"worked example after 36000", dossier("", "2024-01-01", "2024-01-31", 30, 8000), 76000,
                    "2024-01-10", {30, 9, 76000, 8, 0, 4000, 0, 0, 21, 164000}},
        FiguresCase{"worked example settled", dossier("", "2024-01-01", "2024-01-31", 30, 8000), 240000,
                    "2024-01-10", {30, 30, 240000, 8, 21, 168000, 0, 0, 0, 0}},
        FiguresCase{"part of a day unpaid rounds up", dossier("", "2024-01-10", "", 30, 8000), 1000, "2024-01-10",
                    {30, 0, 1000, 0, 0, 0, 1, 7000, 30, 239000}},
        FiguresCase{"rate 0 gives no days and nothing remaining", dossier("", "2024-01-01", "", 30, 0), 0,
                    "2024-01-10", {30, 0, 0, 8, 0, 0, 0, 0, 0, 0}},
        FiguresCase{"daily dossier has no remaining balance", dossier("APP_MODE=DAILY_SIMPLE", "2024-01-01", "", 30, 5000),
                    10000, "2024-01-10", {30, 2, 10000, 8, 0, 0, 7, 35000, 0, 0}},
        FiguresCase{"flag inside the free text counts", dossier("NOTE=APP_MODE=DAILY_SIMPLE", "2024-01-01", "", 30, 5000),
                    0, "2024-01-10", {30, 0, 0, 8, 0, 0, 9, 45000, 0, 0}},
        FiguresCase{"one-time before its end date", dossier("APP_MODE=ONE_TIME", "2024-01-01", "2024-01-15", 12, 10000),
                    20000, "2024-01-10", {12, 2, 20000, 8, 2, 20000, 0, 0, 10, 100000}},
        FiguresCase{"one-time on its end date", dossier("APP_MODE=ONE_TIME", "2024-01-01", "2024-01-15", 12, 10000),
                    20000, "2024-01-15", {12, 2, 20000, 12, 0, 0, 10, 100000, 10, 100000}},
        FiguresCase{"one-time without end date", dossier("APP_MODE=ONE_TIME", "2024-01-01", "", 12, 10000), 0,
                    "2024-03-15", {12, 0, 0, 64, 0, 0, 0, 0, 12, 120000}},
        FiguresCase{"both mode flags", dossier("APP_MODE=ONE_TIME|APP_MODE=DAILY_SIMPLE", "2024-01-01", "2024-01-05", 4, 1000),
                    0, "2024-01-10", {4, 0, 0, 8, 0, 0, 4, 4000, 0, 0}},
        FiguresCase{"departure in the future", dossier("", "2024-02-01", "", 30, 8000), 8000, "2024-01-10",
                    {30, 1, 8000, 0, 1, 8000, 0, 0, 29, 232000}},
        FiguresCase{"departure today is one due day", dossier("", "2024-01-10", "", 30, 8000), 0, "2024-01-10",
                    {30, 0, 0, 0, 0, 0, 1, 8000, 30, 240000}},
        FiguresCase{"Monday to the next Sunday", dossier("", "2024-01-01", "", 30, 1000), 0, "2024-01-07",
                    {30, 0, 0, 6, 0, 0, 7, 7000, 30, 30000}},
        FiguresCase{"due days stop at the contract", dossier("", "2024-01-01", "", 5, 8000), 0, "2024-03-01",
                    {5, 0, 0, 52, 0, 0, 5, 40000, 5, 40000}},
        FiguresCase{"contract of 0 days", dossier("", "2024-01-01", "", 0, 8000), 8000, "2024-01-10",
                    {0, 1, 8000, 8, 1, 8000, 0, 0, 0, 0}},
        FiguresCase{"takeover counts from DEPART", dossier("ANCIEN_CONTRAT_CAHIER|DEPART=2024-01-08", "2023-06-01",
                                                           "2023-12-01", 40, 8000),
                    0, "2024-01-10", {40, 0, 0, 2, 0, 0, 3, 24000, 40, 320000}},
        FiguresCase{"empty DEPART is always reached", dossier("ANCIEN_CONTRAT_CAHIER|DEPART=", "2024-02-01", "", 40, 8000),
                    0, "2024-01-10", {40, 0, 0, 0, 0, 0, 1, 8000, 40, 320000}},
        FiguresCase{"DEPART inside a segment is not read", dossier("NOTE=parti le DEPART=2024-01-08", "2024-01-01", "",
                                                                   40, 1000),
                    0, "2024-01-10", {40, 0, 0, 8, 0, 0, 9, 9000, 40, 40000}},
        FiguresCase{"negative payment total", dossier("", "2024-02-01", "", 3, 8000), -5000, "2024-01-10",
                    {3, -1, -5000, 0, 0, 0, 1, 5000, 4, 29000}}));

// Null notes and a null end date give the same result as empty strings: 9 due days at 1000.
TEST(Figures, NullTextsReadAsEmpty) {
  json record = dossier("", "2024-01-01", "", 30, 1000);
  record["notes"] = nullptr;
  record["end_date"] = nullptr;
  EXPECT_EQ(dossier_figures(record, 0, "2024-01-10"), (DossierFigures{30, 0, 0, 8, 0, 0, 9, 9000, 30, 30000}));
}

TEST(Figures, WholeNumbersHoldAtThe64BitLimits) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  // The start lies in the future, so nothing is due and the whole payment is an advance. Both day
  // counts stop at the largest 64-bit value, since 1e30 does not fit.
  const DossierFigures huge_payment = dossier_figures(dossier("", "2024-02-01", "", 3, 1), 1e30, "2024-01-10");
  EXPECT_EQ(huge_payment.paid_days, max);
  EXPECT_EQ(huge_payment.advance_days, max);
  const DossierFigures huge_contract = dossier_figures(dossier("", "2024-02-01", "", max, 2), 0, "2024-01-10");
  // The contract's value, max x 2, is held at max instead of wrapping round. As a double that is
  // 2^63, and at a rate of 2 it gives 2^62 days, which is max / 2 + 1.
  EXPECT_EQ(huge_contract.remaining_amount, static_cast<double>(max));
  EXPECT_EQ(huge_contract.remaining_days, max / 2 + 1);
}

TEST(WithFigures, SetsTheTenMembersAndKeepsTheRecord) {
  const json record = dossier("", "2024-01-01", "2024-01-31", 30, 8000);
  const json listed = dossier_with_figures(record, 40000, "2024-01-10");
  EXPECT_EQ(listed.size(), record.size() + 8);  // contract_days and paid_days are replaced
  EXPECT_EQ(listed["paid_days"], 5);            // the computed value, not the stored 77
  EXPECT_EQ(listed["brand"], "Honda");
  EXPECT_EQ(listed["unpaid_amount"], 32000.0);
  // JSON comparison treats 32000 and 32000.0 as equal, so the number types need checks of their
  // own: amounts are reals, days are integers.
  EXPECT_TRUE(listed["unpaid_amount"].is_number_float());
  EXPECT_TRUE(listed["unpaid_days"].is_number_integer());
  EXPECT_EQ(listed["remaining_days"], 25);
  EXPECT_EQ(listed["days_elapsed"], 8);
}

// JSON has no infinity, so the paid and advance amounts become null in the object itself.
// Remaining and unpaid stop at 0 instead of going to minus infinity, and the day count stops at
// the 64-bit maximum.
TEST(WithFigures, NonFiniteAmountsAreWrittenAsNull) {
  const json listed =
      dossier_with_figures(dossier("", "2024-02-01", "", 3, 8000), std::numeric_limits<double>::infinity(), "2024-01-10");
  EXPECT_TRUE(listed["paid_amount"].is_null());
  EXPECT_TRUE(listed["advance_amount"].is_null());
  EXPECT_EQ(listed["remaining_amount"], 0.0);
  EXPECT_EQ(listed["unpaid_amount"], 0.0);
  EXPECT_EQ(listed["paid_days"], std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace vora::ledger
