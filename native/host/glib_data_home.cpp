// The per-user data folder on Linux: the XDG data home as GLib resolves it
// ($XDG_DATA_HOME, else ~/.local/share).

#include <glib.h>

#include "host/data_folder.hpp"

namespace vora::host {

std::expected<std::filesystem::path, std::string> platform_data_home() {
  const gchar* folder = g_get_user_data_dir();
  if (folder == nullptr || *folder == '\0') {
    return std::unexpected("dossier de données de l’utilisateur introuvable");
  }
  return std::filesystem::path(folder);
}

}  // namespace vora::host
