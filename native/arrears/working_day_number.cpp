#include "arrears/working_day_number.hpp"

#include "ledger/working_days.hpp"
#include "store/civil_date.hpp"

namespace vora::arrears {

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
    if (store::weekday(day) != 0 && --left == 0) return store::civil_text(day);
  }
}

}  // namespace vora::arrears
