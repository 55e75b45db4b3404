/*
 * Answers the requests about copies along two paths. Routes that need only the store's path sit in
 * a table searched by match_file_route, while restore_copy works on an open connection. Both ways
 * of restoring get their copy from sound_copy_named, so the name in a request body leads only to a
 * file listed as a copy that has just passed the check.
 */
#include "store/copy_routes.hpp"

#include <array>

#include "router/request_readers.hpp"
#include "store/change_copy.hpp"
#include "store/copy_restore.hpp"
#include "store/copy_shelf.hpp"
#include "store/second_folder.hpp"
#include "store/store_check.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

namespace {

constexpr std::string_view copy_not_found = "Copie introuvable.";

json copy_entry(const ShelvedCopy& copy) {
  return {{"made_at", moment_text(copy.name.made)},
          {"name", utf8_of(copy.path.filename())},
          {"reason", copy_reason_word(copy.name.reason)},
          {"size", copy.size}};
}

// Every copy with its counts, or the reason it cannot be read; with the check,
// only the copies that pass it.
json copies_list(const std::filesystem::path& folder, bool checked) {
  json listed = json::array();
  for (const ShelvedCopy& copy : shelved_copies(folder)) {
    json entry = copy_entry(copy);
    const auto contents = check_store_file(copy.path, checked);
    if (!contents && checked) continue;
    // One of the two fields is null in each entry, so either tells a readable copy from one that
    // is not.
    entry["counts"] = contents ? counts_json(*contents) : json(nullptr);
    entry["damage"] = contents ? json(nullptr) : json(contents.error().description);
    listed.push_back(std::move(entry));
  }
  return listed;
}

CommandOutcome store_condition(const FileRouteContext& context) {
  // A context without a condition counts as sound; recover_store reads it the same way and
  // refuses.
  if (context.condition == nullptr) return success(json{{"damage", nullptr}, {"state", "sound"}});
  return success(context.condition->as_json());
}

CommandOutcome list_copies(const FileRouteContext& context) {
  const std::filesystem::path folder = copies_folder_of(context.store_path);
  // Only the exact value "1" asks for the check; anything else lists unreadable copies too.
  const bool checked = context.query.value("checked") == "1";
  return success(json{{"copies", copies_list(folder, checked)}, {"folder", utf8_of(folder)}});
}

// The chosen copy, if it exists and passes the check.
std::expected<ShelvedCopy, CommandOutcome> sound_copy_named(const std::filesystem::path& folder, const json& body) {
  // The name is compared with those found in the folder, not joined to a path, so a name with
  // folders in it finds nothing and gets the 404.
  const auto copy = shelved_copy_named(folder, body_text_field(body, "name"));
  if (!copy) return std::unexpected(error_answer(404, copy_not_found));
  // Checked at the moment of use, whatever an earlier list showed, because the file may have
  // changed since.
  if (const auto checked = check_store_file(copy->path, true); !checked) {
    return std::unexpected(error_answer(409, "Cette copie est endommagée : " + checked.error().description));
  }
  return *copy;
}

CommandOutcome recover_store(const FileRouteContext& context) {
  // Comes before any file is touched: the steps below move the store's file away, which must not
  // happen to a store that is not held damaged.
  if (context.condition == nullptr || !context.condition->still_damaged(context.store_path)) {
    return error_answer(409, "Le fichier des données n’est pas endommagé : rien à réparer.");
  }
  const std::filesystem::path folder = copies_folder_of(context.store_path);
  auto copy = sound_copy_named(folder, context.body);
  if (!copy) return std::move(copy.error());
  const auto aside = replace_damaged_store(context.store_path, folder, copy->path, copy_moment_of(context.clock.now()));
  if (!aside) return command_failure("Restauration de la copie impossible : " + aside.error());
  // Reached only once the copy is in place. An earlier return leaves the condition as it was, so
  // the request can be made again with another copy.
  context.condition->mark_sound();
  return success(json{{"damaged_file", utf8_of(aside->filename())}, {"success", true}});
}

CommandOutcome read_second_folder(const FileRouteContext& context) {
  const CopyMoment now = copy_moment_of(context.clock.now());
  return success(second_folder_json(read_second_folder_state(context.store_path), now));
}

CommandOutcome choose_folder(const FileRouteContext& context) {
  const std::string folder = body_text_field(context.body, "folder");
  // An empty folder goes through, as it means "none". A relative path is refused because its
  // meaning would depend on the process's current directory.
  if (!folder.empty() && !path_from_utf8(folder).is_absolute()) {
    return error_answer(400, "Choisissez un dossier par son chemin complet.");
  }
  // Read once, so the choice and the state shown in the answer refer to the same minute.
  const CopyMoment now = copy_moment_of(context.clock.now());
  const auto state = choose_second_folder(context.store_path, folder, now);
  if (!state) return command_failure(state.error());
  return success(second_folder_json(*state, now));
}

constexpr std::array file_routes = {
    FileRoute{"GET", "/api/store/condition", store_condition},
    FileRoute{"GET", "/api/copies", list_copies},
    FileRoute{"POST", "/api/store/recover", recover_store},
    FileRoute{"GET", "/api/copies/second-folder", read_second_folder},
    FileRoute{"POST", "/api/copies/second-folder", choose_folder},
};

}  // namespace

// Both texts must match exactly. The pointer leads into a constant table that lasts as long as the
// program, so callers may keep it and must not free it.
const FileRoute* match_file_route(std::string_view method, std::string_view path) {
  for (const FileRoute& route : file_routes) {
    if (route.method == method && route.path == path) return &route;
  }
  return nullptr;
}

CommandOutcome damaged_store_refusal(const StoreCondition& condition) {
  return command_failure(condition.store_message());
}

// The order matters: the chosen copy is checked, the present store is copied, and only then is the
// store overwritten. If either of the first two steps fails, the store's contents have not been
// replaced.
CommandOutcome restore_copy(const RouteContext& context) {
  // SQLite gives no name, or an empty one, for an in-memory or temporary database; without a file
  // there is no copies folder, hence the 404.
  const char* file = sqlite3_db_filename(context.db.handle(), "main");
  if (file == nullptr || *file == '\0') return error_answer(404, copy_not_found);
  const std::filesystem::path folder = copies_folder_of(path_from_utf8(file));
  auto copy = sound_copy_named(folder, context.body);
  if (!copy) return std::move(copy.error());
  if (auto copied = copy_before_change(context.db, CopyReason::before_restore, context.clock); !copied) {
    return command_failure(copied.error());
  }
  if (auto restored = put_copy_over_store(context.db, copy->path); !restored) {
    return command_failure("Restauration de la copie impossible : " + restored.error());
  }
  // Left to the end, since rotating before the restore could delete the chosen copy if the rules
  // no longer keep it. Its outcome does not alter the answer.
  rotate_copies_after_change(context.db, context.clock);
  return success_true();
}

}  // namespace vora::store
