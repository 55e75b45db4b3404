#pragma once
// The figures of the cash report from the period's date groups: one line per
// day of the period, days without payment included with nothing, and the
// totals in all and per mode. Each date group's sums come from SQL; a day
// takes the groups whose movement_date begins with it (one, unless some dates
// carry more than the day), and the totals add the groups up in date order.

#include <cstdint>
#include <string>
#include <vector>

#include "ledger/cash_report_queries.hpp"
#include "ledger/report_period.hpp"

namespace vora::ledger {

struct DayFigures {
  std::string date;  // YYYY-MM-DD
  std::int64_t count = 0;
  double total = 0;
};

struct CashFigures {
  std::int64_t count = 0;  // payments of the period
  std::vector<DayFigures> days;
  ModeSums totals;
};

CashFigures cash_figures(const ReportPeriod& period, const std::vector<DateGroup>& groups);

}  // namespace vora::ledger
