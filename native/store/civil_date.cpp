/*
 * Converts between dates and day counts with integer arithmetic alone; the weekday and day-of-year
 * functions build on that count. Both conversions start the year in March, which puts the leap day
 * last, and work in 400-year eras of 146097 days. Days are not checked: 31 April counts as 1 May.
 */
#include "store/civil_date.hpp"

#include <cstdio>

namespace vora::store {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// Howard Hinnant's days_from_civil: years counted from March, in 400-year eras.
std::int64_t days_from_civil(int year, int month, int day) {
  const std::int64_t y = month <= 2 ? year - 1 : year;
  // Division truncates toward zero, so negative years are shifted first: year -1 gives -400 / 400
  // = -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  // March is month 0 here; for 1 May, (153 * 2 + 2) / 5 = 61, the days of March and April.
  const std::int64_t day_of_year_from_march = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year_from_march;
  return era * 146097 + day_of_era - 719468;
}

// Howard Hinnant's civil_from_days, the inverse of days_from_civil.
std::string civil_text(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year_from_march = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year_from_march + 2) / 153;
  const std::int64_t day = day_of_year_from_march - (153 * shifted_month + 2) / 5 + 1;
  const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  // Room for three 64-bit numbers of up to 20 characters, two dashes and the final zero.
  char text[80];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day));
  return text;
}

int weekday_of(int year, int month, int day) { return weekday(days_from_civil(year, month, day)); }

int weekday(std::int64_t days) {
  // 1970-01-01 was a Thursday (4).
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

int day_of_year(int year, int month, int day) {
  return static_cast<int>(days_from_civil(year, month, day) - days_from_civil(year, 1, 1));
}

}  // namespace vora::store
