/*
 * Gives a test its own folder under the system's temporary directory for as long as the object
 * lives, and deletes it with its contents at the end of the scope.
 */
#pragma once
// A fresh temporary folder for one test, removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class HostTempFolder {
 public:
  HostTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vora-host-test-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so the string holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~HostTempFolder() {
    std::error_code ignored;
    // Owner rights come back first, because a folder that a test left read-only could not be
    // emptied.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // Two copies would delete the same folder, the first while the second is still in use.
  HostTempFolder(const HostTempFolder&) = delete;
  HostTempFolder& operator=(const HostTempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
