#pragma once
// The copies present in a folder, newest first, and the rotation applied to
// them. Only files named as copies are ever listed or deleted.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "store/copy_name.hpp"
#include "store/database.hpp"

namespace vora::store {

struct ShelvedCopy {
  CopyName name;
  std::filesystem::path path;
  std::uintmax_t size = 0;  // bytes
};

// Newest first; an empty list for a folder that does not exist.
std::vector<ShelvedCopy> shelved_copies(const std::filesystem::path& folder);

// The copy of that file name in the folder, if there is one.
std::optional<ShelvedCopy> shelved_copy_named(const std::filesystem::path& folder, std::string_view file_name);

// Deletes the copies the rotation no longer keeps at `now`; answers how many went.
std::expected<int, Failure> rotate_shelf(const std::filesystem::path& folder, const CopyMoment& now);

// The newest copy made for `reason`, if any.
std::optional<ShelvedCopy> newest_copy(const std::filesystem::path& folder, CopyReason reason);

}  // namespace vora::store
