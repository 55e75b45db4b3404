/*
 * Builds the database's path in steps, from the per-user data home to the application's folder to
 * the file name; the first step that fails ends the chain and its text reaches the caller.
 */
#include "host/data_folder.hpp"

#include <system_error>

namespace vora::host {

std::expected<std::filesystem::path, std::string> ensure_data_folder(const std::filesystem::path& user_data_home,
                                                                     std::string_view identifier) {
  // With an empty home the path would be relative: "" / "app" gives "app", created in the current
  // working directory.
  if (user_data_home.empty()) return std::unexpected("dossier de données de l’utilisateur introuvable");
  const std::filesystem::path folder = user_data_home / identifier;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(error.message());
  // create_directories also returns false for a folder that already exists, so what stands at the
  // path decides.
  if (!std::filesystem::is_directory(folder, error)) {
    return std::unexpected(std::make_error_code(std::errc::not_a_directory).message());
  }
  return folder;
}

DatabaseLocator platform_database_locator(std::string identifier) {
  // The closure owns the identifier and may outlive this call.
  return [identifier = std::move(identifier)]() -> std::expected<std::filesystem::path, std::string> {
    const auto home = platform_data_home();
    if (!home) return std::unexpected(home.error());
    const auto folder = ensure_data_folder(*home, identifier);
    if (!folder) return std::unexpected(folder.error());
    return *folder / database_file_name;
  };
}

}  // namespace vora::host
