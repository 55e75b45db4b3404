// The data folder: the platform's per-user data folder followed by the
// application identifier, created with its parents at start and on every
// request.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>

#include "host/data_folder.hpp"
#include "host_temp_folder.hpp"

namespace fs = std::filesystem;
using vora::host::ensure_data_folder;

TEST(DataFolder, IsCreatedWithItsParents) {
  HostTempFolder temp;
  const fs::path home = temp.path() / "a" / "b" / "share";
  const auto folder = ensure_data_folder(home, "com.vora.location");
  ASSERT_TRUE(folder) << folder.error();
  EXPECT_EQ(*folder, home / "com.vora.location");
  EXPECT_TRUE(fs::is_directory(*folder));

  std::ofstream(*folder / "keep.txt") << "x";
  const auto again = ensure_data_folder(home, "com.vora.location");
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(fs::exists(*folder / "keep.txt")) << "an existing folder is used as it is";
}

TEST(DataFolder, FailureCarriesTheUnderlyingMessageOnly) {
  HostTempFolder temp;
  std::ofstream(temp.path() / "share") << "a file where a folder should be";
  const auto below_a_file = ensure_data_folder(temp.path() / "share", "com.vora.location");
  ASSERT_FALSE(below_a_file);
  EXPECT_FALSE(below_a_file.error().empty());
  EXPECT_EQ(below_a_file.error().find("Erreur"), std::string::npos) << "the caller adds its own prefix";

  fs::create_directories(temp.path() / "home");
  std::ofstream(temp.path() / "home" / "com.vora.location") << "a file named like the folder";
  EXPECT_FALSE(ensure_data_folder(temp.path() / "home", "com.vora.location"));

  EXPECT_FALSE(ensure_data_folder({}, "com.vora.location"));
}

// The only test that asks GLib, which keeps the first answer for the life of
// the process: it sets the XDG data home before anything else reads it.
TEST(DataFolder, PlatformLocatorFollowsTheXdgDataHomeAndRecreatesTheFolder) {
  HostTempFolder temp;
  const fs::path home = temp.path() / "nested" / "data";
  ASSERT_EQ(setenv("XDG_DATA_HOME", home.c_str(), 1), 0);
  const auto platform_home = vora::host::platform_data_home();
  ASSERT_TRUE(platform_home) << platform_home.error();
  ASSERT_EQ(*platform_home, home) << "GLib resolved the data home before this test set it";

  const auto locate = vora::host::platform_database_locator("com.vora.location");
  const auto first = locate();
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, home / "com.vora.location" / "credits.db");
  EXPECT_TRUE(fs::is_directory(home / "com.vora.location"));

  fs::remove_all(temp.path() / "nested");
  const auto after_removal = locate();
  ASSERT_TRUE(after_removal) << after_removal.error();
  EXPECT_TRUE(fs::is_directory(home / "com.vora.location")) << "every request creates the folder again";
}
