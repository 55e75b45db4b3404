#include "support/temp_store.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "store/schema.hpp"

namespace vora::testing {

namespace {

std::filesystem::path make_unique_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vora-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The template lives in the build folder and is shared by every test process
// (CTest runs each test in its own process); it is made once, atomically.
const std::filesystem::path& template_store() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path path = std::filesystem::path(VORA_TEST_TEMPLATE_DIR) / "template-store.db";
    if (std::filesystem::exists(path)) return path;
    const std::filesystem::path folder = make_unique_folder();
    {
      auto db = store::open_store(folder / "template.db");
      if (!db || !store::initialise_store(*db, test_pin)) std::abort();
    }
    std::error_code error;
    std::filesystem::rename(folder / "template.db", path, error);
    std::filesystem::remove_all(folder, error);
    return path;
  }();
  return file;
}

store::LocalClock fixed_clock(std::string_view now) {
  auto clock = store::LocalClock::fixed_at(now);
  if (!clock) std::abort();
  return *clock;
}

}  // namespace

TempFolder::TempFolder() : path_(make_unique_folder()) {}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TempStore::TempStore(std::string_view now) : file_(folder_.path() / "credits.db") {
  std::filesystem::copy_file(template_store(), file_);
  settings_.clock = fixed_clock(now);
  settings_.initial_pin = std::string(test_pin);
}

json TempStore::request(std::string_view method, std::string_view path, const json& body) const {
  NativeRequest request{std::string(path), std::string(method), body};
  const auto outcome = native_data_request(database_at(file_), request, settings_);
  if (!outcome) return json{{"failure", outcome.error()}};
  return response_json(*outcome);
}

store::Database TempStore::open() const {
  auto db = store::open_store(file_);
  if (!db) std::abort();
  return std::move(*db);
}

void TempStore::execute(std::string_view sql) const {
  const auto db = open();
  const auto done = db.execute(sql);
  ASSERT_TRUE(done.has_value()) << done.error() << "\n" << sql;
}

void TempStore::set_now(std::string_view now) { settings_.clock = fixed_clock(now); }

json expect_answer(const json& answer) {
  EXPECT_FALSE(answer.contains("failure")) << answer.dump();
  return answer;
}

}  // namespace vora::testing
