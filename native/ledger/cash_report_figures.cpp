/*
 * Spreads the date groups, already summed by SQL, over a list holding each day of the period, and
 * adds them up into the totals in the same pass.
 */
#include "ledger/cash_report_figures.hpp"

#include <algorithm>
#include <string_view>

namespace vora::ledger {

namespace {

constexpr std::size_t date_length = 10;  // YYYY-MM-DD

void add(ModeSums& into, const ModeSums& sums) {
  into.all += sums.all;
  into.daily += sums.daily;
  into.onetime += sums.onetime;
  into.sale += sums.sale;
}

// The period's day that the group's movement_date begins with, or nullptr.
DayFigures* day_of(std::vector<DayFigures>& days, const DateGroup& group) {
  const std::string_view day = std::string_view(group.movement_date).substr(0, date_length);
  // The binary search needs the days in ascending order, which period_days must give; a group
  // matching no day yields nullptr.
  const auto found = std::ranges::lower_bound(days, day, {}, &DayFigures::date);
  return found != days.end() && found->date == day ? &*found : nullptr;
}

}  // namespace

CashFigures cash_figures(const ReportPeriod& period, const std::vector<DateGroup>& groups) {
  CashFigures figures;
  for (std::string& date : period_days(period)) figures.days.push_back({.date = std::move(date)});
  for (const DateGroup& group : groups) {
    // The totals take the group before its day is looked up, so they do not depend on a day being
    // found.
    figures.count += group.count;
    add(figures.totals, group.sums);
    if (DayFigures* day = day_of(figures.days, group)) {
      day->count += group.count;
      day->total += group.sums.all;
    }
  }
  return figures;
}

}  // namespace vora::ledger
