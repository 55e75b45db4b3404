#pragma once
// Pushing a file, and a folder's entries, down to the disk before the program
// goes on: a copy is renamed into place only once its bytes are on the disk,
// and the rename itself is made durable. One file per platform
// (file_sync_posix.cpp, file_sync_windows.cpp).

#include <filesystem>

#include "store/database.hpp"

namespace vora::store {

// The file's content and size, written through to the disk.
Done sync_file(const std::filesystem::path& file);
// The folder's entries (a rename just made in it), written through to the
// disk. Windows journals renames itself: there this does nothing.
Done sync_folder(const std::filesystem::path& folder);

}  // namespace vora::store
