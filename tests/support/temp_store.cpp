#include "support/temp_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

// True when the two files hold the same bytes.
bool same_contents(const std::filesystem::path& first, const std::filesystem::path& second) {
  std::ifstream a(first, std::ios::binary);
  std::ifstream b(second, std::ios::binary);
  return a && b &&
         std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

// The template lives in the build folder and is shared by every test process
// (CTest runs each test in its own process), so it is never written in place:
// each process initialises a copy in a folder of its own (a template left by
// an older build lacks the tables added since; an up-to-date one comes out
// unchanged) and renames it over the template only when the initialisation
// changed it, or when there was no template to copy. A rename replaces the
// file at once: a process copying the template reads the old one or the new.
const std::filesystem::path& template_store() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path path = std::filesystem::path(VORA_TEST_TEMPLATE_DIR) / "template-store.db";
    const std::filesystem::path folder = make_unique_folder();
    const std::filesystem::path fresh = folder / "template.db";
    std::error_code error;
    const bool copied = std::filesystem::copy_file(path, fresh, error);
    {
      auto db = store::open_store(fresh);
      if (!db || !store::initialise_store(*db, test_pin)) std::abort();
    }
    if (!copied || !same_contents(path, fresh)) std::filesystem::rename(fresh, path, error);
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
