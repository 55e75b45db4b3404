#pragma once
// The application's data folder: the platform's per-user data folder followed
// by the application identifier, created with its parents when missing, and
// the database file inside it.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "router/request_cycle.hpp"

namespace vora::host {

inline constexpr std::string_view database_file_name = "credits.db";

// The per-user data folder of the platform (on Linux the XDG data home as GLib
// resolves it; on Windows the roaming application-data folder).
std::expected<std::filesystem::path, std::string> platform_data_home();

// user_data_home / identifier, created with any missing parent; the error text
// is the underlying failure's message.
std::expected<std::filesystem::path, std::string> ensure_data_folder(const std::filesystem::path& user_data_home,
                                                                     std::string_view identifier);

// The database location used at start and by every request: resolves the
// platform folder anew and creates it when missing, then appends credits.db.
DatabaseLocator platform_database_locator(std::string identifier);

}  // namespace vora::host
