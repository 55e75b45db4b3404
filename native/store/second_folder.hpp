#pragma once
// The optional second folder of the copies (a USB key, a synchronised
// folder): every copy is also written there when it is reachable. What the
// application knows of it lives in a small file of the data folder,
// "second-folder.json", not in the store: it belongs to this computer, and a
// copy restored from before it was chosen must not forget it.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/copy_name.hpp"
#include "store/database.hpp"

namespace vora::store {

inline constexpr int days_before_second_folder_warning = 7;

struct SecondFolderState {
  std::string folder;                     // empty: none chosen
  std::optional<CopyMoment> chosen_at;    // when it was chosen
  std::optional<CopyMoment> written_at;   // the last copy written there
  std::string failure;                    // why the last attempt wrote nothing, empty after a success
};

std::filesystem::path second_folder_state_file(const std::filesystem::path& store_path);
// A missing or unreadable file reads as no folder chosen.
SecondFolderState read_second_folder_state(const std::filesystem::path& store_path);
Done write_second_folder_state(const std::filesystem::path& store_path, const SecondFolderState& state);

// Whole days since a copy last reached the folder (since it was chosen, when
// none has yet); nothing when no folder is chosen.
std::optional<long long> days_without_second_copy(const SecondFolderState& state, const CopyMoment& now);

// Writes into the second folder the copies of the copies folder that it does
// not hold yet, among the `at_most` newest, then applies the rotation there. The state
// records the outcome (and is written back); a folder that is missing or
// refuses the copy is a failure of the state, not an error.
SecondFolderState bring_second_folder_up_to_date(const std::filesystem::path& store_path, const CopyMoment& now,
                                                 std::size_t at_most = static_cast<std::size_t>(-1));

// A folder chosen (an empty text: the choice taken back), then the newest
// copy written there at once, so that the answer tells whether the folder
// takes copies; the older ones follow with the next daily look.
std::expected<SecondFolderState, Failure> choose_second_folder(const std::filesystem::path& store_path,
                                                               const std::string& folder, const CopyMoment& now);

// The state as the page reads it:
// {days_without_copy, failure, folder, last_written_at, warning}
nlohmann::json second_folder_json(const SecondFolderState& state, const CopyMoment& now);

}  // namespace vora::store
