/*
 * Finds the copies to drop by first collecting the daily copies to keep. These are sorted newest
 * first, then three passes add to one list: the newest few, the newest of each week and the newest
 * of each month. A copy chosen by several passes appears there more than once, which does no harm
 * as only membership is tested. Copies made before a change skip the list and are judged by age.
 */
#include "store/copy_rotation.hpp"

#include <algorithm>
#include <set>

#include "store/civil_date.hpp"

namespace vora::store {

namespace {

// Rounds down where C++ division rounds toward zero: -1 by 7 gives -1, not 0, so the days just
// before week 0 do not fall into it.
long long floor_divide(long long value, long long by) { return value / by - (value % by != 0 && value < 0 ? 1 : 0); }

// Weeks counted from Monday 1969-12-29 (1970-01-01 was a Thursday).
long long week_of(const CopyMoment& moment) {
  return floor_divide(days_from_civil(moment.year, moment.month, moment.day) + 3, 7);
}

// Consecutive across years: December 2026 is 24323 and January 2027 is 24324.
long long month_of(const CopyMoment& moment) { return moment.year * 12LL + (moment.month - 1); }

bool newer(const CopyName& a, const CopyName& b) {
  return a.made != b.made ? a.made > b.made : a.sequence > b.sequence;
}

std::vector<CopyName> daily_newest_first(std::span<const CopyName> copies) {
  std::vector<CopyName> daily;
  for (const CopyName& copy : copies) {
    if (copy.reason == CopyReason::daily) daily.push_back(copy);
  }
  std::ranges::sort(daily, newer);
  return daily;
}

// The newest daily copy of each period among the `count` periods ending with now's.
template <typename PeriodOf>
void keep_newest_per_period(const std::vector<CopyName>& daily, PeriodOf period_of, const CopyMoment& now, int count,
                            std::vector<CopyName>& kept) {
  const long long current = period_of(now);
  std::set<long long> covered;
  for (const CopyName& copy : daily) {
    const long long period = period_of(copy.made);
    // With `current` 100 and `count` 5, periods 96 to 100 pass. The input must be newest first,
    // since the first copy met in a period is the one kept.
    if (period > current || period <= current - count || covered.contains(period)) continue;
    covered.insert(period);
    kept.push_back(copy);
  }
}

bool recent_change_copy(const CopyName& copy, const CopyMoment& now) {
  // At exactly 30 days (43200 minutes) a copy is no longer recent; one dated after `now` has a
  // negative age and stays.
  return minutes_since_epoch(now) - minutes_since_epoch(copy.made) < kept_days_before_change * 1440LL;
}

}  // namespace

std::vector<CopyName> copies_past_keeping(std::span<const CopyName> copies, const CopyMoment& now) {
  const std::vector<CopyName> daily = daily_newest_first(copies);
  std::vector<CopyName> kept(daily.begin(), daily.begin() + std::min<std::ptrdiff_t>(kept_daily_copies, daily.size()));
  keep_newest_per_period(daily, week_of, now, kept_weeks, kept);
  keep_newest_per_period(daily, month_of, now, kept_months, kept);
  std::vector<CopyName> gone;
  for (const CopyName& copy : copies) {
    const bool is_kept = copy.reason == CopyReason::daily ? std::ranges::find(kept, copy) != kept.end()
                                                          : recent_change_copy(copy, now);
    if (!is_kept) gone.push_back(copy);
  }
  return gone;
}

}  // namespace vora::store
