/*
 * Mirrors the newest store copies into a folder the user picks, and remembers that choice and its
 * outcome in a small JSON file beside the store. A choice is saved first, then handed to the
 * update, which reads the state back from disk, checks the folder, writes the missing copies,
 * thins them out and saves the result. Both operations hold the same lock from start to end, while
 * plain reads take none and rely on the state file being replaced by a rename. The day count and
 * the page's JSON are derived from a state already in memory.
 */
#include "store/second_folder.hpp"

#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <vector>

#include "store/copy_rotation.hpp"
#include "store/copy_shelf.hpp"
#include "store/file_sync.hpp"
#include "store/json_text_reader.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"

namespace vora::store {

namespace {

// The state is read, changed and written back by the copies' thread and by
// the page's choice: one at a time, or a choice could be written over.
std::recursive_mutex& state_guard() {
  // Recursive because choose_second_folder still holds it when it calls
  // bring_second_folder_up_to_date, which locks it again; a plain mutex would deadlock there.
  static std::recursive_mutex guard;
  return guard;
}

std::optional<CopyMoment> moment_of_text(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  // "YYYY-MM-DD HH:MM", read through a copy name of the same moment.
  if (text.size() != 16) return std::nullopt;
  // "2024-03-05 14:07" becomes "credits-2024-03-05_1407-quotidienne.db". The reason in that name
  // only satisfies the parser, since just the moment is kept. The length check above keeps these
  // substr calls within the text.
  const auto name = read_copy_name("credits-" + text.substr(0, 10) + "_" + text.substr(11, 2) + text.substr(14, 2) +
                                   "-quotidienne.db");
  if (!name) return std::nullopt;
  return name->made;
}

// An absent moment is written as null, which moment_of_text reads back as absent, so a state
// survives the round trip.
nlohmann::json text_of_moment(const std::optional<CopyMoment>& moment) {
  return moment ? nlohmann::json(moment_text(*moment)) : nlohmann::json(nullptr);
}

// An empty answer means the folder can be used. A status that cannot be read counts as not found,
// and write permission is not tested here: a refusal only shows when a copy is attempted.
std::string why_unreachable(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return "dossier introuvable (clé ou disque débranché ?)";
  if (!std::filesystem::is_directory(folder, error)) return "ce n’est pas un dossier";
  return {};
}

// Newest first, the `at_most` newest copies only; answers how many were written.
std::expected<int, Failure> copy_missing_ones(const std::filesystem::path& copies, const std::filesystem::path& second,
                                              std::size_t at_most) {
  const std::vector<ShelvedCopy> shelved = shelved_copies(copies);
  int written = 0;
  // `at_most` limits the copies looked at, not those written: with 1 and the newest already
  // present, nothing is written and the answer is 0.
  for (std::size_t i = 0; i < shelved.size() && i < at_most; ++i) {
    const std::filesystem::path target = second / shelved[i].path.filename();
    std::error_code error;
    // Presence is judged by file name alone; the contents are not compared.
    if (std::filesystem::exists(target, error)) continue;
    if (auto copied = write_file_copy(shelved[i].path, target); !copied) return std::unexpected(copied.error());
    ++written;
  }
  return written;
}

}  // namespace

std::filesystem::path second_folder_state_file(const std::filesystem::path& store_path) {
  return store_path.parent_path() / "second-folder.json";
}

SecondFolderState read_second_folder_state(const std::filesystem::path& store_path) {
  std::ifstream in(second_folder_state_file(store_path), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const auto read = read_json_text(text);
  if (!read || !read->is_object()) return {};
  const nlohmann::json& state = *read;
  SecondFolderState folder;
  if (const auto found = state.find("folder"); found != state.end() && found->is_string()) folder.folder = *found;
  if (const auto found = state.find("failure"); found != state.end() && found->is_string()) folder.failure = *found;
  // A missing key takes the same path as null or a value that is not text: the moment is absent
  // and the other fields are still read.
  folder.chosen_at = moment_of_text(state.value("chosen_at", nlohmann::json()));
  folder.written_at = moment_of_text(state.value("written_at", nlohmann::json()));
  return folder;
}

// Written under a temporary name, synced, then renamed over the old file, so a failure before the
// rename leaves the previous state readable.
Done write_second_folder_state(const std::filesystem::path& store_path, const SecondFolderState& state) {
  const nlohmann::json text = {{"chosen_at", text_of_moment(state.chosen_at)},
                               {"failure", state.failure},
                               {"folder", state.folder},
                               {"written_at", text_of_moment(state.written_at)}};
  const std::filesystem::path file = second_folder_state_file(store_path);
  std::filesystem::path temporary = file;
  temporary += ".en-cours";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text.dump(2) << '\n';
    // Flushed explicitly because the stream's destructor could not report a failed write. The
    // enclosing block then closes the file before it is synced and renamed.
    if (!out.flush()) return std::unexpected("écriture impossible : " + utf8_of(temporary));
  }
  if (auto synced = sync_file(temporary); !synced) return synced;
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) return std::unexpected(error.message());
  return {};
}

std::optional<long long> days_without_second_copy(const SecondFolderState& state, const CopyMoment& now) {
  if (state.folder.empty()) return std::nullopt;
  const std::optional<CopyMoment> since = state.written_at ? state.written_at : state.chosen_at;
  if (!since) return std::nullopt;
  const long long minutes = minutes_since_epoch(now) - minutes_since_epoch(*since);
  // Whole days, rounded down: 10079 minutes give 6 and 10080 give 7. A clock set back since the
  // last copy gives 0 rather than a negative count.
  return minutes < 0 ? 0 : minutes / 1440;
}

SecondFolderState bring_second_folder_up_to_date(const std::filesystem::path& store_path, const CopyMoment& now,
                                                 std::size_t at_most) {
  const std::scoped_lock one_at_a_time(state_guard());
  SecondFolderState state = read_second_folder_state(store_path);
  if (state.folder.empty()) return state;
  const std::filesystem::path second = path_from_utf8(state.folder);
  // Replaces the failure of the previous run, so an old message does not outlive a folder that has
  // come back.
  state.failure = why_unreachable(second);
  if (state.failure.empty()) {
    const auto copied = copy_missing_ones(copies_folder_of(store_path), second, at_most);
    if (!copied) {
      state.failure = "écriture refusée (" + copied.error() + ")";
    } else {
      // Only a copy really written moves the date. When the folder already holds everything,
      // written_at stays and the days keep counting from the last write.
      if (*copied > 0) state.written_at = now;
      (void)rotate_shelf(second, now);
    }
  }
  (void)write_second_folder_state(store_path, state);
  return state;
}

std::expected<SecondFolderState, Failure> choose_second_folder(const std::filesystem::path& store_path,
                                                               const std::string& folder, const CopyMoment& now) {
  const std::scoped_lock one_at_a_time(state_guard());
  SecondFolderState state;
  // A new choice starts afresh, even for the same folder: no written copy, no failure, and days
  // counted from now.
  if (!folder.empty()) state = {folder, now, std::nullopt, {}};
  // Must be saved before the update below, which takes the folder from the file and not from this
  // variable. Failing to save is the only error returned; an unreachable folder is reported inside
  // the state.
  if (auto written = write_second_folder_state(store_path, state); !written) return std::unexpected(written.error());
  if (folder.empty()) return state;
  return bring_second_folder_up_to_date(store_path, now, 1);
}

nlohmann::json second_folder_json(const SecondFolderState& state, const CopyMoment& now) {
  const auto days = days_without_second_copy(state, now);
  // With no day count, days_without_copy is null and the warning is false; otherwise the warning
  // starts at exactly 7 days.
  return {{"days_without_copy", days ? nlohmann::json(*days) : nlohmann::json(nullptr)},
          {"failure", state.failure.empty() ? nlohmann::json(nullptr) : nlohmann::json(state.failure)},
          {"folder", state.folder.empty() ? nlohmann::json(nullptr) : nlohmann::json(state.folder)},
          {"last_written_at", text_of_moment(state.written_at)},
          {"warning", days && *days >= days_before_second_folder_warning}};
}

}  // namespace vora::store
