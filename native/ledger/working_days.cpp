/*
 * Turns YYYY-MM-DD texts into day numbers and counts the days other than Sundays between two of
 * them. read_calendar_day checks shape, digits and ranges before it converts, so the arithmetic
 * helpers do no checks of their own.
 */
#include "ledger/working_days.hpp"

#include <array>

#include "store/civil_date.hpp"

namespace vora::ledger {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digits_value(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t days_from_civil(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int year_of_era = y - era * 400;
  // Counts from 1 March, which puts the leap day at the end of the counted year: 1 March gives 0,
  // 1 January gives (153 * 10 + 2) / 5 = 306.
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return static_cast<std::int64_t>(era) * 146097 + day_of_era - 719468;
}

}  // namespace

std::optional<std::int64_t> read_calendar_day(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!is_digit(text[i])) return std::nullopt;
  }
  const int year = digits_value(text.substr(0, 4));
  const int month = digits_value(text.substr(5, 2));
  const int day = digits_value(text.substr(8, 2));
  // The month is tested first because days_in_month uses it as an array index.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
  return days_from_civil(year, month, day);
}

std::int64_t working_days(std::string_view first, std::string_view last) {
  const auto from = read_calendar_day(first);
  const auto to = read_calendar_day(last);
  if (!from || !to || *to <= *from) return 0;
  const std::int64_t span = *to - *from;
  // Seven consecutive days hold exactly one Sunday, so the loop below only walks the zero to six
  // days left over. Monday to Wednesday of the next week spans 9 days: 6 for the week, then Monday
  // and Tuesday, 8 in all.
  std::int64_t count = (span / 7) * 6;
  for (std::int64_t day = *from + (span / 7) * 7; day < *to; ++day) {
    if (store::weekday(day) != 0) ++count;
  }
  return count;
}

}  // namespace vora::ledger
