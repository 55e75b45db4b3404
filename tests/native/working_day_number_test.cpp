/*
 * Runs working_day_number over a table of dates, one parameterised test per row, and compares the
 * answer with the date written in the row. The rows cover Sundays, a leap day, a change of year,
 * the upper cap and refused input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "arrears/working_day_number.hpp"

namespace vora::arrears {
namespace {

struct WorkingDayNumberCase {
  const char* first;
  // Counts from one, the first day included: from Saturday 2024-01-06, 1 gives that Saturday and 2
  // gives Monday 2024-01-08.
  std::int64_t k;
  // Empty where no date can be given: a k of 0, or a first day such as 2024-02-30.
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
void PrintTo(const WorkingDayNumberCase& c, std::ostream* out) { *out << c.first << " #" << c.k; }

class WorkingDayNumber : public ::testing::TestWithParam<WorkingDayNumberCase> {};

TEST_P(WorkingDayNumber, NamesTheDayThatIsTheKthWorkingDayFromTheFirstIncluded) {
  const auto& c = GetParam();
  EXPECT_EQ(working_day_number(c.first, c.k), c.expected);
}

// 2024-01-07 is a Sunday; 2000-01-03 a Monday.
INSTANTIATE_TEST_SUITE_P(
    Days, WorkingDayNumber,
    ::testing::Values(WorkingDayNumberCase{"2024-01-06", 1, "2024-01-06"},   // a Saturday counts
                      WorkingDayNumberCase{"2024-01-06", 2, "2024-01-08"},   // the Sunday is passed over
                      WorkingDayNumberCase{"2024-01-07", 1, "2024-01-08"},   // beginning on a Sunday
                      WorkingDayNumberCase{"2024-01-01", 6, "2024-01-06"},
                      WorkingDayNumberCase{"2024-01-01", 7, "2024-01-08"},
                      WorkingDayNumberCase{"2024-02-27", 3, "2024-02-29"},   // leap day
                      WorkingDayNumberCase{"2023-12-30", 2, "2024-01-01"},   // across the year
                      WorkingDayNumberCase{"2000-01-03", 3'000'000, "11582-09-04"},
                      WorkingDayNumberCase{"2000-01-03", 9'000'000, "11582-09-04"},  // capped
                      WorkingDayNumberCase{"2024-01-06", 0, ""},
                      WorkingDayNumberCase{"2024-02-30", 1, ""}));

}  // namespace
}  // namespace vora::arrears
