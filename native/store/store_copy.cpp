#include "store/store_copy.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "store/file_sync.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

namespace {

constexpr std::string_view temporary_prefix = "en-cours-";
// A paced copy starts again from its first page whenever another connection
// writes to the store (SQLite's online backup does so by itself). It is never
// finished in one step instead, which would hold every writer back for the
// whole copy: after this many restarts it gives up, and the next look tries
// again.
constexpr int paced_restarts_allowed = 32;

// One copy at a time in the process: the daily copy's thread and a restore's
// copy never write into the folder together, and clearing leftovers never
// touches a copy being written.
std::mutex& copy_writing() {
  static std::mutex writing;
  return writing;
}

std::filesystem::path journal_of(const std::filesystem::path& file) {
  std::filesystem::path journal = file;
  journal += "-journal";
  return journal;
}

void remove_quietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  std::filesystem::remove(journal_of(file), ignored);
}

// What a copy killed half-way left behind.
void clear_unfinished_copies(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (utf8_of(entry.path().filename()).starts_with(temporary_prefix)) remove_quietly(entry.path());
  }
}

std::filesystem::path free_copy_path(const std::filesystem::path& folder, CopyName name) {
  std::error_code error;
  while (std::filesystem::exists(folder / copy_file_name(name), error)) ++name.sequence;
  return folder / copy_file_name(name);
}

// The destination needs no journal nor syncing of its own: until the rename,
// a crash leaves only a temporary file that is cleared away.
std::expected<Database, Failure> open_copy_target(const std::filesystem::path& file) {
  auto target = open_store(file);
  if (!target) return target;
  if (auto quiet = target->execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"); !quiet) {
    return std::unexpected(quiet.error());
  }
  return target;
}

Done copy_pages(sqlite3* source, sqlite3* target, CopyPace pace) {
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (backup == nullptr) return std::unexpected(std::string(sqlite3_errmsg(target)));
  int restarts = 0;
  int remaining_before = -1;
  int code = SQLITE_OK;
  while (restarts <= paced_restarts_allowed) {
    code = sqlite3_backup_step(backup, pace.pages_per_step);
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_OK && code != SQLITE_BUSY && code != SQLITE_LOCKED) break;
    const int remaining = sqlite3_backup_remaining(backup);
    if (remaining_before >= 0 && remaining > remaining_before) ++restarts;
    remaining_before = remaining;
    if (pace.pause_milliseconds > 0 || code != SQLITE_OK) sqlite3_sleep(std::max(pace.pause_milliseconds, 1));
  }
  sqlite3_backup_finish(backup);
  if (restarts > paced_restarts_allowed) return std::unexpected(std::string("copie interrompue : la base a changé pendant chaque essai"));
  if (code != SQLITE_DONE) return std::unexpected(std::string(sqlite3_errstr(code)));
  if (sqlite3_errcode(target) != SQLITE_OK && sqlite3_errcode(target) != SQLITE_DONE) {
    return std::unexpected(std::string(sqlite3_errmsg(target)));
  }
  return {};
}

// Temporary file → synced → renamed → the rename synced.
Done finish_copy(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  if (auto synced = sync_file(temporary); !synced) return synced;
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) return std::unexpected(error.message());
  return sync_folder(target.parent_path());
}

Done write_through_temporary(const std::filesystem::path& target, sqlite3* source, CopyPace pace) {
  std::filesystem::path temporary = target.parent_path() / (std::string(temporary_prefix) + utf8_of(target.filename()));
  remove_quietly(temporary);
  Done written = [&]() -> Done {
    auto copy = open_copy_target(temporary);
    if (!copy) return std::unexpected(copy.error());
    return copy_pages(source, copy->handle(), pace);
    // The copy's connection closes here, before the file is synced.
  }();
  if (written) written = finish_copy(temporary, target);
  if (!written) remove_quietly(temporary);
  return written;
}

Done ensure_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(error.message());
  return {};
}

}  // namespace

std::filesystem::path copies_folder_of(const std::filesystem::path& store_path) {
  return store_path.parent_path() / "copies";
}

std::expected<std::filesystem::path, Failure> write_store_copy(const Database& source,
                                                               const std::filesystem::path& folder,
                                                               const CopyMoment& made, CopyReason reason,
                                                               CopyPace pace) {
  const std::scoped_lock one_at_a_time(copy_writing());
  if (auto ready = ensure_folder(folder); !ready) return std::unexpected(ready.error());
  clear_unfinished_copies(folder);
  const std::filesystem::path target = free_copy_path(folder, CopyName{made, reason, 1});
  if (auto written = write_through_temporary(target, source.handle(), pace); !written) {
    return std::unexpected(written.error());
  }
  return target;
}

Done write_file_copy(const std::filesystem::path& source, const std::filesystem::path& target) {
  const std::scoped_lock one_at_a_time(copy_writing());
  if (auto ready = ensure_folder(target.parent_path()); !ready) return ready;
  sqlite3* handle = nullptr;
  const int code = sqlite3_open_v2(utf8_of(source).c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  Database from(handle);
  if (code != SQLITE_OK) return std::unexpected(from.last_error());
  sqlite3_busy_timeout(handle, 5000);
  return write_through_temporary(target, handle, copy_at_once);
}

}  // namespace vora::store
