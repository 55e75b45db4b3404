/*
 * Makes the daily copy and runs the check at start, both from the store's path. Whether a copy is
 * due depends only on the names in the copies folder, so no other record of the last run is kept
 * here. The check returns nothing: its outcome is left in the condition.
 */
#include "store/daily_copy.hpp"

#include "store/copy_shelf.hpp"
#include "store/store_check.hpp"
#include "store/store_copy.hpp"

namespace vora::store {

bool daily_copy_due(const std::optional<CopyMoment>& newest_daily, const CopyMoment& now) {
  if (!newest_daily) return true;
  const long long age = minutes_since_epoch(now) - minutes_since_epoch(*newest_daily);
  // A copy made at 08:15 is due again at 08:15 the next day, not at 08:14.
  return age >= 1440 || age < 0;
}

std::expected<std::optional<std::filesystem::path>, Failure> make_daily_copy_if_due(
    const std::filesystem::path& store_path, const LocalClock& clock) {
  const std::filesystem::path folder = copies_folder_of(store_path);
  // One reading serves the due test, the copy's name and the rotation.
  const CopyMoment now = copy_moment_of(clock.now());
  const auto newest = newest_copy(folder, CopyReason::daily);
  if (!daily_copy_due(newest ? std::optional(newest->name.made) : std::nullopt, now)) return std::nullopt;
  const auto source = open_store(store_path);
  if (!source) return std::unexpected(source.error());
  auto copy = write_store_copy(*source, folder, now, CopyReason::daily, copy_paced);
  if (!copy) return std::unexpected(copy.error());
  // Runs only after a new copy is written, so a failed copy never costs an old one.
  if (auto rotated = rotate_shelf(folder, now); !rotated) return std::unexpected(rotated.error());
  return *copy;
}

void check_store_at_start(const std::filesystem::path& store_path, StoreCondition& condition) {
  condition.mark_checking();
  std::error_code error;
  // No file, or a folder in its place: nothing to check, and each request
  // meets that failure itself until the cause is gone.
  if (!std::filesystem::is_regular_file(store_path, error)) {
    condition.mark_sound();
    return;
  }
  const auto checked = check_store_file(store_path, true);
  if (checked) {
    condition.mark_sound();
  } else {
    condition.mark_damaged(checked.error().description, checked.error().store_message, store_path);
  }
}

}  // namespace vora::store
