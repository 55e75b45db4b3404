// The embedded page: every file of the built page is served as it is, with
// its media type, and nothing else is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/asset_table.hpp"
#include "host/media_types.hpp"

namespace fs = std::filesystem;
using vora::host::answer_page_path;

namespace {

std::string file_content(const fs::path& file) {
  // Binary mode leaves line endings as they are on disk, so the comparison is byte for byte.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace

TEST(AssetTable, ServesEveryFileOfTheBuiltPageUnchanged) {
  const fs::path dist = VORA_PAGE_DIST;
  // Without an embedded page only the placeholder can be checked. An index.html present in dist at
  // that point means the application was built before the page, and the test stops there.
  if (!vora::host::embedded_page_was_built()) {
    ASSERT_FALSE(fs::exists(dist / "index.html")) << "the page was built after the application: rebuild it";
    const auto answer = answer_page_path("/index.html");
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.content.find("n’a pas été construite"), std::string::npos);
    return;
  }
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // The generic form uses forward slashes, as page addresses do: dist/assets/a.js is asked for
    // as /assets/a.js.
    const std::string path = fs::relative(entry.path(), dist).generic_string();
    const auto answer = answer_page_path("/" + path);
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.media_type, vora::host::media_type_for(path)) << path;
    // Inside EXPECT_TRUE a mismatch prints the path alone; EXPECT_EQ would print both files whole.
    EXPECT_TRUE(answer.content == file_content(entry.path())) << path << " differs from the built page";
  }
  // The loop shows that each built file is served; equal counts then rule out entries left in the
  // table from an earlier page.
  EXPECT_EQ(files, vora::host::embedded_assets().size()) << "the table holds files that the built page no longer has";
  EXPECT_GE(files, 3u) << "index.html, one script bundle and one style sheet";
}

TEST(AssetTable, EntryAndAddressDecorationsReachIndex) {
  const std::string index = answer_page_path("/index.html").content;
  // An empty index would make the comparisons below pass on empty answers.
  ASSERT_FALSE(index.empty());
  // The root and the empty path stand for index.html, a query or fragment is ignored, and a
  // doubled leading slash counts as one.
  for (const char* path : {"/", "", "/index.html?x=1", "/index.html#top", "//index.html"}) {
    const auto answer = answer_page_path(path);
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.media_type, "text/html; charset=utf-8") << path;
    EXPECT_EQ(answer.content, index) << path;
  }
}

// The lookup is exact: no case folding, no percent-decoding, no resolving of dot segments, no
// folder listing and no trailing slash. Even "/assets/../index.html", which would resolve to an
// existing entry, is refused.
TEST(AssetTable, PathsOutsideTheTableAnswer404) {
  for (const char* path : {"/missing.html", "/assets/", "/assets", "/../index.html", "/./index.html",
                           "/INDEX.HTML", "/index.html/", "/%69ndex.html", "/assets/../index.html"}) {
    const auto answer = answer_page_path(path);
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_EQ(answer.content, "Introuvable") << path;
  }
}

TEST(MediaTypes, FollowTheExtension) {
  // The extension is matched without regard to case (logo.SVG) and only the last one counts (.xz,
  // not .tar). A dot in a folder name is not an extension, so assets.d/README gets the type for
  // unknown files.
  const std::pair<const char*, const char*> cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"assets/index-Ab1.js", "text/javascript; charset=utf-8"},
      {"assets/index-Ab1.css", "text/css; charset=utf-8"},
      {"assets/logo.SVG", "image/svg+xml"},
      {"assets/photo.png", "image/png"},
      {"assets/font.woff2", "font/woff2"},
      {"assets/data.json", "application/json"},
      {"assets.d/README", "application/octet-stream"},
      {"archive.tar.xz", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(vora::host::media_type_for(path), type) << path;
}
