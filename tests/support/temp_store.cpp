#include "support/temp_store.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "store/schema.hpp"

namespace vora::testing {

namespace {

// A new folder under the system's temporary folder, named at random; an
// existing name is never reused (create_directory tells a new folder apart).
std::filesystem::path make_unique_folder() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "vora-test-%016llx", static_cast<unsigned long long>(random()));
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) return base / name;
  }
  std::abort();
}

// The template lives in the build folder and is shared by every test process
// (CTest runs each test in its own process); it is made once, atomically.
const std::filesystem::path& template_store() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path path = std::filesystem::path(VORA_TEST_TEMPLATE_DIR) / "template-store.db";
    if (std::filesystem::exists(path)) {
      // A template left by an older build lacks the tables added since: the
      // initialisation adds them in place (it derives no PIN on a store that has them).
      auto db = store::open_store(path);
      if (!db || !store::initialise_store(*db, test_pin)) std::abort();
      return path;
    }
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

// When VORA_RECORD_REQUESTS names a folder, every request a store sends is
// appended there as a request line of vora-request, one file per store named
// after the test: fuzz/make_seed_corpus.sh takes the fuzzer's seeds from them.
void record_request_line(const std::filesystem::path& store_folder, const NativeRequest& request) {
  const char* folder = std::getenv("VORA_RECORD_REQUESTS");
  if (folder == nullptr || *folder == '\0') return;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-tests";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const json line = {{"path", request.path}, {"method", request.method}, {"body", request.body}};
  std::ofstream(std::filesystem::path(folder) / (name + "." + store_folder.filename().string() + ".jsonl"),
                std::ios::app)
      << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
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
  record_request_line(folder_.path(), request);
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
