// The fuzzer's inputs in the normal suite: the inputs that once broke a rule
// (fuzz/regressions) and the seeds taken from the route tests (fuzz/corpus),
// each replayed line by line on a fresh store exactly as the fuzz target runs
// it, against the same rules: every answer is one of the three forms, no PIN
// setting ever holds a plain PIN, and the store can still be listed and saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/answer_rules.hpp"
#include "router/request_line.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

constexpr std::size_t most_lines = 24;  // as the fuzz target

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void replay(const std::filesystem::path& input) {
  SCOPED_TRACE(input.string());
  const TempStore store;
  CycleSettings settings;
  settings.clock = *store::LocalClock::fixed_at(default_now);
  settings.initial_pin = std::string(test_pin);
  const std::string text = file_text(input);
  std::string_view rest = text;
  for (std::size_t lines = 0; lines < most_lines && !rest.empty(); ++lines) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string answer = answer_request_line(line, database_at(store.path()), settings);
    EXPECT_EQ(fuzz::broken_answer_rule(answer), std::nullopt) << "line " << lines + 1 << ": " << answer;
    EXPECT_EQ(fuzz::plain_pin_in(store.path()), std::nullopt) << "line " << lines + 1;
  }
  EXPECT_EQ(fuzz::unreadable_store(database_at(store.path()), settings), std::nullopt);
}

TEST(FuzzInputs, RegressionsKeepTheAnswerRules) {
  const auto inputs = inputs_in(std::filesystem::path(VORA_FUZZ_DIR) / "regressions");
  for (const auto& input : inputs) replay(input);
}

TEST(FuzzInputs, SeedsKeepTheAnswerRules) {
  const auto inputs = inputs_in(std::filesystem::path(VORA_FUZZ_DIR) / "corpus");
  ASSERT_FALSE(inputs.empty()) << "fuzz/make_seed_corpus.sh makes the seeds";
  for (const auto& input : inputs) replay(input);
}

}  // namespace
}  // namespace vora::testing
