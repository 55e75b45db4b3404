#pragma once
// Automatic copies of the store: a consistent SQLite file made with SQLite's
// online backup, written under a temporary name, pushed to the disk, then
// renamed. A copy therefore exists whole or not at all, even when the process
// is killed or the power goes in the middle: a half-written copy only ever
// lies under its temporary name ("en-cours-…"), which no listing takes for a
// copy and which the next copy clears away.

#include <expected>
#include <filesystem>

#include "store/copy_name.hpp"
#include "store/database.hpp"

namespace vora::store {

// The copies of a store live in the folder "copies" beside it.
std::filesystem::path copies_folder_of(const std::filesystem::path& store_path);

// How a copy shares the store with writers. At once: one step, holding the
// store's read lock throughout (for a copy made by the writer itself, right
// before a restore). Paced: a few pages at a time, letting go of the store
// between steps so that a payment made meanwhile waits one step at most.
struct CopyPace {
  int pages_per_step = -1;  // -1: all pages in one step
  int pause_milliseconds = 0;
};
inline constexpr CopyPace copy_at_once{};
inline constexpr CopyPace copy_paced{64, 2};

// Copies the main database of `source` into `folder` (created when missing)
// under the name of `made` and `reason`, the next free sequence number when a
// copy of that minute and reason exists. Answers the copy's path.
std::expected<std::filesystem::path, Failure> write_store_copy(const Database& source,
                                                               const std::filesystem::path& folder,
                                                               const CopyMoment& made, CopyReason reason,
                                                               CopyPace pace = copy_at_once);

// Copies an SQLite file into `target`, the same way: temporary name beside
// it, synced, renamed over whatever `target` was.
Done write_file_copy(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace vora::store
