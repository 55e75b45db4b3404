/*
 * Flushes a file through a handle opened just for that; a failure comes back as a French message
 * with the Windows error number.
 */
#include <windows.h>

#include "store/file_sync.hpp"

namespace vora::store {

Done sync_file(const std::filesystem::path& file) {
  // FlushFileBuffers needs write access; OPEN_EXISTING makes a missing file an error instead of
  // creating it.
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::unexpected("fichier inaccessible (erreur " + std::to_string(GetLastError()) + ")");
  const bool flushed = FlushFileBuffers(handle) != 0;
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!flushed) return std::unexpected("écriture sur le disque impossible (erreur " + std::to_string(error) + ")");
  return {};
}

Done sync_folder(const std::filesystem::path&) { return {}; }

}  // namespace vora::store
