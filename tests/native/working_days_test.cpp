/*
 * Checks the count of days other than Sundays between two date texts, and the reader that turns
 * such a text into a day number. The count runs over a half-open period, first day included and
 * last excluded, and is 0 when the period is empty or either text is not a real date. One
 * parameterised test serves two tables of cases, and a separate test pins the day numbers.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ledger/working_days.hpp"

namespace vora::ledger {
namespace {

struct WorkingDaysCase {
  const char* first;
  const char* last;
  std::int64_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failing cases are then named by their dates instead of the struct's raw bytes.
void PrintTo(const WorkingDaysCase& c, std::ostream* out) { *out << c.first << " to " << c.last; }

class WorkingDays : public ::testing::TestWithParam<WorkingDaysCase> {};

// From 2024-01-05 to 2024-01-15 there are 10 days; taking out the Sundays 7 and 14 leaves 8.
TEST_P(WorkingDays, CountsEveryDayButSundayFromFirstIncludedToLastExcluded) {
  const auto& c = GetParam();
  EXPECT_EQ(working_days(c.first, c.last), c.expected) << c.first << " -> " << c.last;
}

// 2024-01-07 and 2024-01-14 are Sundays.
INSTANTIATE_TEST_SUITE_P(
    AroundSundays, WorkingDays,
    ::testing::Values(WorkingDaysCase{"2024-01-01", "2024-01-08", 6},   // Monday to Monday
                      WorkingDaysCase{"2024-01-01", "2024-01-07", 6},   // Sunday itself excluded as last
                      WorkingDaysCase{"2024-01-01", "2024-01-10", 8},
                      WorkingDaysCase{"2024-01-06", "2024-01-08", 1},   // Saturday counted, Sunday not
                      WorkingDaysCase{"2024-01-07", "2024-01-08", 0},   // a lone Sunday
                      WorkingDaysCase{"2024-01-07", "2024-01-09", 1},
                      WorkingDaysCase{"2024-01-05", "2024-01-15", 8},   // Friday to the Monday after next
                      WorkingDaysCase{"2024-02-28", "2024-03-01", 2},   // leap day counted
                      WorkingDaysCase{"2023-12-30", "2024-01-02", 2},   // across the year
                      WorkingDaysCase{"2024-01-01", "2025-01-01", 314}, // 366 days, 52 Sundays
                      WorkingDaysCase{"2024-01-08", "2024-01-08", 0},   // last not after first
                      WorkingDaysCase{"2024-01-08", "2024-01-01", 0}));

// Each period would count more than 0 if its text were read leniently, so the 0 comes from the
// refusal. "+024-01-01" has the right length and dashes, which catches a number reader that
// accepts a sign.
INSTANTIATE_TEST_SUITE_P(
    TextsThatAreNotDates, WorkingDays,
    ::testing::Values(WorkingDaysCase{"2024-1-5", "2024-01-10", 0},     // one-digit month and day
                      WorkingDaysCase{"2024-01-01", "2024-01-10 ", 0},  // trailing blank
                      WorkingDaysCase{"", "2024-01-10", 0},
                      WorkingDaysCase{"2023-02-29", "2023-03-10", 0},   // no leap day in 2023
                      WorkingDaysCase{"2024-04-31", "2024-05-10", 0},
                      WorkingDaysCase{"2024-13-01", "2024-12-31", 0},
                      WorkingDaysCase{"2024-00-10", "2024-01-10", 0},
                      WorkingDaysCase{"2024/01/01", "2024-01-10", 0},
                      WorkingDaysCase{"+024-01-01", "2024-01-10", 0}));

TEST(CalendarDay, ReadsOnlyRealDaysInExactForm) {
  EXPECT_EQ(read_calendar_day("1970-01-01"), 0);
  // Days are counted from 1970-01-01 as 0: 30 years with 7 leap days make 10957, plus 31 + 28
  // gives 11016.
  EXPECT_EQ(read_calendar_day("2000-02-29"), 11016);
  // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000. An invalid day
  // is nullopt because negative numbers are real days before 1970.
  EXPECT_EQ(read_calendar_day("1900-02-29"), std::nullopt);
  EXPECT_EQ(read_calendar_day("1969-12-31"), -1);
}

}  // namespace
}  // namespace vora::ledger
