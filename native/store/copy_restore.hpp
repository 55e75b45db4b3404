#pragma once
// Putting a copy back in the store's place.

#include <filesystem>

#include "store/copy_name.hpp"
#include "store/database.hpp"

namespace vora::store {

// Over a sound, open store: SQLite's online backup from the copy into the
// connection's store, in one write transaction (other connections see the
// store before or after, never half-way).
Done put_copy_over_store(const Database& db, const std::filesystem::path& copy);

// Over a damaged store, which is never opened: the damaged file (and its
// journal, if one lies beside it) is moved into `copies_folder` under a
// damaged-store name, then the copy is written in its place (temporary name,
// synced, renamed). Answers the name the damaged file now has.
std::expected<std::filesystem::path, Failure> replace_damaged_store(const std::filesystem::path& store_path,
                                                                    const std::filesystem::path& copies_folder,
                                                                    const std::filesystem::path& copy,
                                                                    const CopyMoment& now);

}  // namespace vora::store
