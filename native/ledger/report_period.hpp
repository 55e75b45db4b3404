#pragma once
// The period of a report, read from the query parameters `from` and `to`:
// two calendar dates written YYYY-MM-DD (a real day of the Gregorian
// calendar: 2026-02-30 and 2026-1-5 are refused), `to` not before `from`, at
// most most_report_days days from the first to the last, both included.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "router/query_parameters.hpp"

namespace vora::ledger {

inline constexpr int most_report_days = 3700;

struct ReportPeriod {
  std::string from;  // YYYY-MM-DD, as given
  std::string to;
  std::chrono::sys_days first;
  std::chrono::sys_days last;
};

// The period, or the French message of the 400 answer refusing it (`from`
// checked first, then `to`, then their order, then the length).
std::expected<ReportPeriod, std::string_view> read_report_period(const QueryParameters& query);

// The day a YYYY-MM-DD text names, or nullopt when it names none.
std::optional<std::chrono::sys_days> calendar_day(std::string_view text);

// Every day of the period in order, as YYYY-MM-DD texts.
std::vector<std::string> period_days(const ReportPeriod& period);

// The lowest text above every text whose first ten characters sort at most as
// high as `day` (a YYYY-MM-DD day): its last digit raised by one, the open end
// of a range over dates that an index can read.
std::string after_day(std::string_view day);

}  // namespace vora::ledger
