// The data folder on Windows: the roaming application-data folder followed by
// the application identifier, created with its parents, for a user whose name
// is outside the ANSI code page too.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>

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

// Points the user's roaming folder elsewhere for the life of the object.
class RedirectedRoamingFolder {
 public:
  explicit RedirectedRoamingFolder(const fs::path& folder) : original_(roaming_app_data()) {
    fs::create_directories(folder);
    redirected_ = SUCCEEDED(SHSetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, folder.c_str()));
  }
  ~RedirectedRoamingFolder() {
    if (redirected_ && original_) SHSetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, original_->c_str());
  }
  bool redirected() const { return redirected_; }

 private:
  std::optional<fs::path> original_;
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
