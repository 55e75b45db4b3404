#pragma once
// The store's daily copy and the check at start, as the desktop application
// runs them on a thread of its own (the window never waits for them).

#include <expected>
#include <filesystem>
#include <optional>

#include "store/copy_name.hpp"
#include "store/database.hpp"
#include "store/local_clock.hpp"
#include "store/store_condition.hpp"

namespace vora::store {

// A daily copy is due when there is none yet, when the newest one is a day
// old or more, or when it is dated after `now` (the clock was put back).
bool daily_copy_due(const std::optional<CopyMoment>& newest_daily, const CopyMoment& now);

// When one is due: a paced copy of the store into its copies folder, then the
// rotation. Answers the new copy's path, or nothing when none was due.
std::expected<std::optional<std::filesystem::path>, Failure> make_daily_copy_if_due(
    const std::filesystem::path& store_path, const LocalClock& clock);

// The check at start: SQLite's quick check and a read of the tables, with
// the outcome left in `condition` (checking while it runs).
void check_store_at_start(const std::filesystem::path& store_path, StoreCondition& condition);

}  // namespace vora::store
