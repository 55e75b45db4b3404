// The per-user data folder on Windows: the roaming application-data folder
// (FOLDERID_RoamingAppData), read as UTF-16 and kept as a native path, so that
// a user name outside the ANSI code page is carried whole.

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include "host/data_folder.hpp"

namespace vora::host {

std::expected<std::filesystem::path, std::string> platform_data_home() {
  PWSTR folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder);
  if (FAILED(result) || folder == nullptr || *folder == L'\0') {
    CoTaskMemFree(folder);
    return std::unexpected("dossier de données de l’utilisateur introuvable");
  }
  std::filesystem::path home(folder);
  CoTaskMemFree(folder);
  return home;
}

}  // namespace vora::host
