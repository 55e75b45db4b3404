/*
 * Reorders a date by fixed positions, so 2024-03-09 becomes 09/03/2024; the check comes first
 * because the slices need that layout.
 */
#include "fleet/display_date.hpp"

#include "ledger/working_days.hpp"

namespace vora::fleet {

std::string display_date(std::string_view date) {
  if (!ledger::read_calendar_day(date)) return std::string(date);
  std::string shown;
  shown.append(date.substr(8, 2)).append("/").append(date.substr(5, 2)).append("/").append(date.substr(0, 4));
  return shown;
}

}  // namespace vora::fleet
