#pragma once
// Which automatic copies are kept. A copy is kept when any of these keeps it:
//   - it is one of the 7 newest daily copies;
//   - it is the newest daily copy of its week (Monday to Sunday), for the
//     current week and the 4 before it;
//   - it is the newest daily copy of its month, for the current month and the
//     11 before it;
//   - it was made before a restore or a reset less than 30 days ago.
// Everything else goes. A pure function of the names and the clock: it reads
// no folder and deletes nothing itself.

#include <span>
#include <vector>

#include "store/copy_name.hpp"

namespace vora::store {

inline constexpr int kept_daily_copies = 7;
inline constexpr int kept_weeks = 5;
inline constexpr int kept_months = 12;
inline constexpr int kept_days_before_change = 30;

// The copies among `copies` that are no longer kept at `now`, in the order given.
std::vector<CopyName> copies_past_keeping(std::span<const CopyName> copies, const CopyMoment& now);

}  // namespace vora::store
