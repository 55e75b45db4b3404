/*
 * Opens the path, calls fsync on it and closes it again, handing back the system's error text when
 * opening or syncing fails; files and folders differ only in the open flags.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/file_sync.hpp"

namespace vora::store {

namespace {

Done sync_path(const std::filesystem::path& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
  if (descriptor < 0) return std::unexpected(std::string(std::strerror(errno)));
  const bool synced = ::fsync(descriptor) == 0;
  // Saved before close, which may overwrite errno.
  const int error = errno;
  ::close(descriptor);
  if (!synced) return std::unexpected(std::string(std::strerror(error)));
  return {};
}

}  // namespace

Done sync_file(const std::filesystem::path& file) { return sync_path(file, O_RDWR); }

Done sync_folder(const std::filesystem::path& folder) { return sync_path(folder, O_RDONLY | O_DIRECTORY); }

}  // namespace vora::store
