/*
 * Writes a copy of the store into the folder beside it and answers with the copy's name and size,
 * calling the rotation of copies only once the new one is written.
 */
#include "store/reduction_copy.hpp"

#include <system_error>

#include "store/change_copy.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

namespace {

constexpr std::string_view no_store_file = "Copie de sécurité impossible : la base n’a pas de fichier.";
constexpr std::string_view copy_failed = "Copie de sécurité impossible, aucune photo n’a été réduite : ";

}  // namespace

CommandOutcome copy_before_photo_reduction(const RouteContext& context) {
  const auto folder = copies_folder_beside(context.db);
  if (!folder) return error_answer(409, no_store_file);
  const auto copy = write_store_copy(context.db, *folder, copy_moment_of(context.clock.now()),
                                     CopyReason::before_photo_reduction);
  if (!copy) return error_answer(409, std::string(copy_failed) + copy.error());
  rotate_copies_after_change(context.db, context.clock);
  // The error code keeps file_size from throwing: the copy already exists, so an unreadable size
  // is answered as 0, not as a failure.
  std::error_code unknown;
  const std::uintmax_t size = std::filesystem::file_size(*copy, unknown);
  return success(json{{"name", utf8_of(copy->filename())}, {"size", unknown ? 0 : size}});
}

}  // namespace vora::store
