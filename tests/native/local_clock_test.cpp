// The fixed clock (--now): which local times it accepts, and the dates and
// time stamps it gives. Checked by calendar arithmetic, so the answers are the
// same on every platform, in every time zone, for every year 0000–9999.
#include <gtest/gtest.h>

#include <string>

#include "store/civil_date.hpp"
#include "store/local_clock.hpp"

namespace vora::store {
namespace {

TEST(FixedClock, AcceptsEveryRealLocalTimeAndNothingElse) {
  const std::pair<std::string, bool> cases[] = {
      {"2025-03-01 14:05:09", true},
      {"1969-12-31 23:59:59", true},  // one second before the epoch: mktime's -1 in UTC
      {"1970-01-01 00:00:00", true},
      {"1960-06-15 08:00:00", true},  // before 1970
      {"3001-01-01 00:00:00", true},  // past year 3000
      {"9999-12-31 23:59:59", true},
      {"2400-02-29 12:00:00", true},  // a multiple of 400 is a leap year
      {"2024-02-29 00:00:00", true},
      {"2000-02-29 00:00:00", true},
      {"1900-02-29 00:00:00", false},  // not a leap year
      {"2025-02-29 00:00:00", false},
      {"2025-04-31 00:00:00", false},
      {"2025-13-01 00:00:00", false},
      {"2025-00-10 00:00:00", false},
      {"2025-01-00 00:00:00", false},
      {"2025-01-01 24:00:00", false},
      {"2025-01-01 23:60:00", false},
      {"2025-01-01 23:59:60", false},
      {"2025-03-01", false},
      {"2025-03-01 1:05:09 ", false},
      {"+025-03-01 14:05:09", false},
      {"2025-03-01T14:05:09", false},
  };
  for (const auto& [text, accepted] : cases) {
    const auto clock = LocalClock::fixed_at(text);
    EXPECT_EQ(clock.has_value(), accepted) << text;
    if (!clock) continue;
    EXPECT_EQ(clock->local_timestamp(), text);
    EXPECT_EQ(clock->local_date(), text.substr(0, 10));
  }
}

TEST(FixedClock, YearsBelowOneThousandAreWrittenUnpadded) {
  // As strftime's %Y writes them, which the stores' dates have always used.
  EXPECT_EQ(LocalClock::fixed_at("0999-01-02 03:04:05")->local_timestamp(), "999-01-02 03:04:05");
  EXPECT_EQ(LocalClock::fixed_at("0000-02-29 00:00:00")->local_date(), "0-02-29");  // year 0 is a leap year
}

TEST(FixedClock, KnowsTheWeekdayAndDayOfTheYear) {
  struct Case {
    std::string now;
    int weekday;  // 0 Sunday
    int day_of_year;
  };
  const Case cases[] = {
      {"1970-01-01 00:00:00", 4, 0},   {"1969-12-31 23:59:59", 3, 364}, {"1969-12-27 12:00:00", 6, 360},
      {"2000-02-29 00:00:00", 2, 59},  {"2025-03-01 14:05:09", 6, 59},  {"2024-12-31 00:00:00", 2, 365},
      {"1600-01-01 00:00:00", 6, 0},   {"0001-01-01 00:00:00", 1, 0},   {"3001-01-01 00:00:00", 4, 0},
  };
  for (const auto& c : cases) {
    const auto clock = LocalClock::fixed_at(c.now);
    ASSERT_TRUE(clock.has_value()) << c.now;
    EXPECT_EQ(clock->now().tm_wday, c.weekday) << c.now;
    EXPECT_EQ(clock->now().tm_yday, c.day_of_year) << c.now;
  }
}

TEST(CivilDate, CountsDaysFromTheEpochBothWays) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(days_from_civil(0, 1, 1), -719528);
  EXPECT_EQ(days_from_civil(9999, 12, 31), 2932896);
  EXPECT_EQ(days_in_month(2100, 2), 28);
  EXPECT_EQ(days_in_month(2400, 2), 29);
}

}  // namespace
}  // namespace vora::store
