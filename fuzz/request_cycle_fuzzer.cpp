// Fuzz target of the request cycle: each input is one or more request lines,
// answered one after another exactly as vora-request answers them, on a store
// that starts freshly initialised for every input. Arbitrary bytes reach the
// line reader; the structured mutator (request_mutator.cpp) turns valid
// requests into hostile ones. Built with AddressSanitizer and
// UndefinedBehaviorSanitizer: any memory error, undefined behaviour, uncaught
// exception or broken answer rule (answer_rules.hpp) ends the run with the
// input that caused it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "answer_rules.hpp"
#include "fuzz_store.hpp"
#include "router/request_line.hpp"

namespace {

// More lines than a realistic sequence of requests needs; bounds the time of
// one input.
constexpr std::size_t most_lines = 24;

void stop_if_broken(const std::optional<std::string>& broken, std::string_view line, std::string_view answer) {
  if (!broken) return;
  std::fprintf(stderr, "\n== broken rule: %s\n== request line (%zu bytes): %.*s\n== answer: %.*s\n", broken->c_str(),
               line.size(), static_cast<int>(std::min<std::size_t>(line.size(), 2000)), line.data(),
               static_cast<int>(std::min<std::size_t>(answer.size(), 2000)), answer.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)vora::fuzz::fuzz_store();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vora::fuzz::FuzzStore& store = vora::fuzz::fuzz_store();
  store.reset();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t lines = 0; lines < most_lines && !input.empty(); ++lines) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::string answer = vora::answer_request_line(line, store.locate(), store.settings());
    stop_if_broken(vora::fuzz::broken_answer_rule(answer), line, answer);
    stop_if_broken(vora::fuzz::plain_pin_in(store.path()), line, answer);
  }
  stop_if_broken(vora::fuzz::unreadable_store(store.locate(), store.settings()), "(after the input)", "");
  return 0;
}
