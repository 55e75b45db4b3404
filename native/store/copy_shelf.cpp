/*
 * Treats a folder as the only record of which copies exist. Looking up a name, finding the newest
 * and rotating all start from a new listing by shelved_copies, and nothing is remembered between
 * calls. Rotation passes the names to copies_past_keeping and deletes what comes back.
 */
#include "store/copy_shelf.hpp"

#include <algorithm>
#include <system_error>

#include "store/copy_rotation.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

std::vector<ShelvedCopy> shelved_copies(const std::filesystem::path& folder) {
  std::vector<ShelvedCopy> copies;
  std::error_code error;
  // With an error code, a folder that cannot be opened gives an iterator already at its end, hence
  // an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const auto name = read_copy_name(utf8_of(entry.path().filename()));
    if (!name || !entry.is_regular_file(error)) continue;
    const std::uintmax_t size = entry.file_size(error);
    // A copy whose size cannot be read is still listed, with size 0.
    copies.push_back({*name, entry.path(), error ? 0 : size});
  }
  std::ranges::sort(copies, [](const ShelvedCopy& a, const ShelvedCopy& b) {
    return a.name.made != b.name.made ? a.name.made > b.name.made : a.name.sequence > b.name.sequence;
  });
  return copies;
}

std::optional<ShelvedCopy> shelved_copy_named(const std::filesystem::path& folder, std::string_view file_name) {
  if (!read_copy_name(file_name)) return std::nullopt;
  for (ShelvedCopy& copy : shelved_copies(folder)) {
    if (utf8_of(copy.path.filename()) == file_name) return copy;
  }
  return std::nullopt;
}

std::expected<int, Failure> rotate_shelf(const std::filesystem::path& folder, const CopyMoment& now) {
  const std::vector<ShelvedCopy> copies = shelved_copies(folder);
  std::vector<CopyName> names;
  for (const ShelvedCopy& copy : copies) names.push_back(copy.name);
  int removed = 0;
  for (const CopyName& gone : copies_past_keeping(names, now)) {
    std::error_code error;
    // A file already gone yields false without an error and is still counted. A real error stops
    // the pass, and earlier deletions stand.
    if (!std::filesystem::remove(folder / copy_file_name(gone), error) && error) return std::unexpected(error.message());
    ++removed;
  }
  return removed;
}

std::optional<ShelvedCopy> newest_copy(const std::filesystem::path& folder, CopyReason reason) {
  // The list is newest first, so the first match is the newest.
  for (ShelvedCopy& copy : shelved_copies(folder)) {
    if (copy.name.reason == reason) return copy;
  }
  return std::nullopt;
}

}  // namespace vora::store
