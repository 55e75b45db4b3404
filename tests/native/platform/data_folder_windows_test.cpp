// The data folder on Windows: the roaming application-data folder followed by
// the application identifier, created with its parents, for a user whose name
// is outside the ANSI code page too.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>

#include "host/data_folder.hpp"
#include "store/utf8_path.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> roaming_app_data() {
  PWSTR folder = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) return std::nullopt;
  fs::path path(folder);
  CoTaskMemFree(folder);
  return path;
}

// Points the user's roaming folder elsewhere for the life of the object,
// through the "User Shell Folders" registry value that SHGetKnownFolderPath
// reads (Wine has no SHSetKnownFolderPath).
class RedirectedRoamingFolder {
 public:
  explicit RedirectedRoamingFolder(const fs::path& folder) {
    fs::create_directories(folder);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) return;
    original_ = read_value();
    redirected_ = write_value(folder.native());
  }
  ~RedirectedRoamingFolder() {
    if (key_ == nullptr) return;
    if (redirected_) {
      if (original_) write_value(*original_);
      else RegDeleteValueW(key_, value_name);
    }
    RegCloseKey(key_);
  }
  bool redirected() const { return redirected_; }

 private:
  static constexpr const wchar_t* key_path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  static constexpr const wchar_t* value_name = L"AppData";

  std::optional<std::wstring> read_value() const {
    DWORD size = 0;
    constexpr DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(key_, nullptr, value_name, flags, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key_, nullptr, value_name, flags, nullptr, value.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    value.resize(wcslen(value.c_str()));
    return value;
  }
  bool write_value(const std::wstring& value) const {
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key_, value_name, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
           ERROR_SUCCESS;
  }

  HKEY key_ = nullptr;
  std::optional<std::wstring> original_;
  bool redirected_ = false;
};

TEST(WindowsDataFolder, IsTheRoamingApplicationDataFolder) {
  const auto home = host::platform_data_home();
  ASSERT_TRUE(home.has_value()) << home.error();
  EXPECT_EQ(*home, roaming_app_data());
  EXPECT_TRUE(fs::is_directory(*home)) << store::utf8_of(*home);
}

TEST(WindowsDataFolder, WorksForAUserNameOutsideTheCodePage) {
  const TempFolder temp;
  const fs::path roaming =
      temp.path() / store::path_from_utf8("Users/H\u00E9rilalaina Rakoto \u0391\u03B8\u03B7\u03BD\u03AC \u4E2D\u6587/AppData/Roaming");
  const RedirectedRoamingFolder redirection(roaming);
  ASSERT_TRUE(redirection.redirected());

  const auto located = host::platform_database_locator("com.vora.location")();
  ASSERT_TRUE(located.has_value()) << located.error();
  EXPECT_EQ(*located, roaming / "com.vora.location" / "credits.db");
  EXPECT_TRUE(fs::is_directory(roaming / "com.vora.location"));

  // The store opens there through SQLite, which takes the path as UTF-8.
  auto db = store::open_store(*located);
  ASSERT_TRUE(db.has_value()) << db.error();
  ASSERT_TRUE(db->execute("CREATE TABLE kept (x)").has_value());
  EXPECT_TRUE(fs::exists(*located));
}

}  // namespace
}  // namespace vora::testing
