#include "store/change_copy.hpp"

#include "store/copy_shelf.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

Done copy_before_change(const Database& db, CopyReason reason, const LocalClock& clock) {
  const char* file = sqlite3_db_filename(db.handle(), "main");
  if (file == nullptr || *file == '\0') return {};
  const std::filesystem::path folder = copies_folder_of(path_from_utf8(file));
  const CopyMoment now = copy_moment_of(clock.now());
  if (auto copied = write_store_copy(db, folder, now, reason); !copied) {
    return std::unexpected("Copie de sécurité impossible, rien n’a été changé : " + copied.error());
  }
  (void)rotate_shelf(folder, now);  // a copy that cannot be deleted today is deleted by a later rotation
  return {};
}

}  // namespace vora::store
