#pragma once
// The copy made right before a change of the whole store (a restore, a
// reset), so that the change can be undone.

#include <filesystem>
#include <optional>

#include "store/copy_name.hpp"
#include "store/database.hpp"
#include "store/local_clock.hpp"

namespace vora::store {

// The copies folder beside the connection's store file; nothing for a store in memory.
std::optional<std::filesystem::path> copies_folder_beside(const Database& db);

// Copies the connection's store into the copies folder beside its file. A
// store without a file (in memory) has nothing to copy. The failure text says
// that the change was not made.
Done copy_before_change(const Database& db, CopyReason reason, const LocalClock& clock);

// The rotation of the copies beside the connection's store, once the change
// is made (before it, the rotation could take away the copy being restored).
void rotate_copies_after_change(const Database& db, const LocalClock& clock);

}  // namespace vora::store
