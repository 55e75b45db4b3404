#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "store/civil_date.hpp"

namespace vora::store {
namespace {

std::string written(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// Every day from 0000-01-01 to 9999-12-31, walked in calendar order: the day
// counts follow each other and each one is written back as its date.
TEST(CivilText, WritesBackEveryDayOfTheFourDigitYears) {
  std::int64_t expected = days_from_civil(0, 1, 1);
  int mismatches = 0;
  for (int year = 0; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= days_in_month(year, month); ++day) {
        const std::int64_t days = days_from_civil(year, month, day);
        if (days != expected || civil_text(days) != written(year, month, day)) {
          if (++mismatches <= 5) ADD_FAILURE() << written(year, month, day) << " gave " << civil_text(days);
        }
        ++expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(CivilText, KnownDaysAndAYearPastFourDigits) {
  EXPECT_EQ(civil_text(0), "1970-01-01");
  EXPECT_EQ(civil_text(-1), "1969-12-31");
  EXPECT_EQ(civil_text(19'782), "2024-02-29");
  EXPECT_EQ(civil_text(days_from_civil(9999, 12, 31) + 1), "10000-01-01");
}

TEST(Weekday, OfADayCountAgreesWithTheDate) {
  EXPECT_EQ(weekday(0), 4);   // 1970-01-01, a Thursday
  EXPECT_EQ(weekday(-4), 0);  // 1969-12-28, a Sunday
  for (int day = 1; day <= 31; ++day) {
    EXPECT_EQ(weekday(days_from_civil(2024, 3, day)), weekday_of(2024, 3, day)) << day;
    EXPECT_EQ(weekday(days_from_civil(2024, 3, day)), (day + 4) % 7) << day;  // 2024-03-03 a Sunday
  }
}

}  // namespace
}  // namespace vora::store
