#pragma once
// Working days: every calendar day except Sunday.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vora::ledger {

// A calendar day as a count of days since 1970-01-01, when the text is exactly
// YYYY-MM-DD and names a real day of the Gregorian calendar.
std::optional<std::int64_t> read_calendar_day(std::string_view text);

// The days d with first <= d < last that are not Sundays; 0 when either text is
// not a calendar day or last is not after first.
std::int64_t working_days(std::string_view first, std::string_view last);

}  // namespace vora::ledger
