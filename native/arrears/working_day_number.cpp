#include "arrears/working_day_number.hpp"

#include <cstdio>

#include "ledger/working_days.hpp"

namespace vora::arrears {

namespace {

// 0 for Sunday to 6 for Saturday; 1970-01-01 was a Thursday.
int weekday(std::int64_t day) {
  const std::int64_t shifted = (day + 4) % 7;
  return static_cast<int>(shifted < 0 ? shifted + 7 : shifted);
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// The inverse of days_from_civil (H. Hinnant's algorithm).
Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto day_of_era = static_cast<unsigned>(z - era * 146097);
  const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned shifted_month = (5 * day_of_year + 2) / 153;
  const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  return {static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::string calendar_text(std::int64_t days) {
  const Civil civil = civil_from_days(days);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(civil.year), civil.month, civil.day);
  return text;
}

std::string working_day_number(std::string_view first, std::int64_t k) {
  const auto start = ledger::read_calendar_day(first);
  if (!start || k < 1) return {};
  // Beyond this many working days (some 9,000 years) no day has a four-digit year.
  constexpr std::int64_t most_days = 3'000'000;
  if (k > most_days) k = most_days;
  // Whole weeks hold six working days each; the rest is walked day by day.
  std::int64_t day = *start + ((k - 1) / 6) * 7;
  std::int64_t left = (k - 1) % 6 + 1;
  for (;; ++day) {
    if (weekday(day) != 0 && --left == 0) return calendar_text(day);
  }
}

}  // namespace vora::arrears
