/*
 * Brings a chosen copy back as the store in one of two ways. put_copy_over_store goes through
 * SQLite and copies the pages into an open connection, while replace_damaged_store works on files
 * alone, moving the old file aside before the copy takes its name. Neither checks that the copy is
 * sound, so the caller must do that first. Failures come back as text.
 */
#include "store/copy_restore.hpp"

#include <system_error>

#include "store/file_sync.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

namespace {

std::filesystem::path with_suffix(std::filesystem::path file, std::string_view suffix) {
  file += std::string(suffix);
  return file;
}

std::filesystem::path free_damaged_path(const std::filesystem::path& folder, const CopyMoment& now) {
  std::error_code error;
  std::filesystem::path candidate = folder / damaged_store_file_name(now);
  // An error while looking counts as "not there" and ends the loop with the current candidate.
  for (int sequence = 2; std::filesystem::exists(candidate, error); ++sequence) {
    std::string name = damaged_store_file_name(now);
    // The last three characters are ".db", so the number goes just before them:
    // "credits-endommage-2027-03-14_0815.db" becomes "credits-endommage-2027-03-14_0815-2.db".
    name.insert(name.size() - 3, "-" + std::to_string(sequence));
    candidate = folder / name;
  }
  return candidate;
}

Done move_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error) return std::unexpected(error.message());
  return {};
}

}  // namespace

Done put_copy_over_store(const Database& db, const std::filesystem::path& copy) {
  sqlite3* handle = nullptr;
  const int code = sqlite3_open_v2(utf8_of(copy).c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  // Owned before the code is tested, because SQLite usually hands back a handle even when opening
  // fails, and it must still be closed.
  Database source(handle);
  if (code != SQLITE_OK) return std::unexpected(source.last_error());
  sqlite3_backup* backup = sqlite3_backup_init(db.handle(), "main", source.handle(), "main");
  if (backup == nullptr) return std::unexpected(db.last_error());
  // Whoever holds the store (a copy being read) lets go within the busy timeout.
  int stepped = sqlite3_backup_step(backup, -1);
  // Each try asks for all remaining pages (-1). Up to 500 sleeps of 10 ms make the 5000 ms limit;
  // any other result ends the loop at once.
  for (int waited = 0; (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED) && waited < 5000; waited += 10) {
    sqlite3_sleep(10);
    stepped = sqlite3_backup_step(backup, -1);
  }
  // Needed on success and failure alike, to release the backup and drop an unfinished write. It
  // does not report a busy or locked step as an error, hence the separate test of `stepped`.
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) return std::unexpected(std::string(sqlite3_errstr(stepped)));
  if (finished != SQLITE_OK) return std::unexpected(db.last_error());
  return {};
}

std::expected<std::filesystem::path, Failure> replace_damaged_store(const std::filesystem::path& store_path,
                                                                    const std::filesystem::path& copies_folder,
                                                                    const std::filesystem::path& copy,
                                                                    const CopyMoment& now) {
  std::error_code error;
  std::filesystem::create_directories(copies_folder, error);
  if (error) return std::unexpected(error.message());
  const std::filesystem::path aside = free_damaged_path(copies_folder, now);
  if (auto moved = move_file(store_path, aside); !moved) return std::unexpected(moved.error());
  // A rollback journal left beside the store's name could be played back into the new file when it
  // is next opened, so it leaves before the copy arrives and keeps matching the damaged file's new
  // name.
  const std::filesystem::path journal = with_suffix(store_path, "-journal");
  if (std::filesystem::exists(journal, error)) {
    if (auto moved = move_file(journal, with_suffix(aside, "-journal")); !moved) return std::unexpected(moved.error());
  }
  (void)sync_folder(copies_folder);
  if (auto written = write_file_copy(copy, store_path); !written) return std::unexpected(written.error());
  return aside;
}

}  // namespace vora::store
