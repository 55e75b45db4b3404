/*
 * Derives the copies folder from the connection's own file, so that the copy made before a change
 * and the rotation made after it work on the same folder; a caller must stop when the copy fails.
 */
#include "store/change_copy.hpp"

#include <optional>

#include "store/copy_shelf.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

std::optional<std::filesystem::path> copies_folder_beside(const Database& db) {
  const char* file = sqlite3_db_filename(db.handle(), "main");
  // SQLite gives a null or empty name for a database without a file, and both end as "no folder",
  // which copy_before_change treats as success.
  if (file == nullptr || *file == '\0') return std::nullopt;
  return copies_folder_of(path_from_utf8(file));
}

Done copy_before_change(const Database& db, CopyReason reason, const LocalClock& clock) {
  const auto folder = copies_folder_beside(db);
  if (!folder) return {};
  if (auto copied = write_store_copy(db, *folder, copy_moment_of(clock.now()), reason); !copied) {
    return std::unexpected("Copie de sécurité impossible, rien n’a été changé : " + copied.error());
  }
  return {};
}

void rotate_copies_after_change(const Database& db, const LocalClock& clock) {
  // A copy that cannot be deleted today is deleted by a later rotation.
  if (const auto folder = copies_folder_beside(db)) (void)rotate_shelf(*folder, copy_moment_of(clock.now()));
}

}  // namespace vora::store
