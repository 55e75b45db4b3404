#include "router/unicode_lower_by_table.hpp"

#include <algorithm>
#include <vector>

#include "router/unicode_lower_table.hpp"
#include "router/utf8_code_points.hpp"

namespace vora {

namespace {

constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t final_sigma = 0x03C2;

bool in_ranges(std::span<const CodeRange> ranges, char32_t code) {
  const auto found = std::upper_bound(ranges.begin(), ranges.end(), code,
                                      [](char32_t c, const CodeRange& r) { return c < r.first; });
  return found != ranges.begin() && code <= std::prev(found)->last;
}

bool is_case_ignorable(char32_t code) { return in_ranges(case_ignorable_ranges_table(), code); }
bool is_cased(char32_t code) { return in_ranges(cased_ranges_table(), code); }

// The first character that is not case-ignorable, walking from `from` by
// `step`, is cased. A character that is both counts as ignorable, as in ICU.
bool cased_letter_beside(const std::vector<char32_t>& codes, std::size_t from, int step) {
  for (std::size_t at = from; at < codes.size(); at += static_cast<std::size_t>(step)) {
    if (is_case_ignorable(codes[at])) continue;
    return is_cased(codes[at]);
  }
  return false;
}

// Unicode's Final_Sigma context: a cased letter before (past case-ignorable
// characters) and none after.
bool ends_a_word(const std::vector<char32_t>& codes, std::size_t at) {
  return at > 0 && cased_letter_beside(codes, at - 1, -1) && !cased_letter_beside(codes, at + 1, 1);
}

void append_lower(char32_t code, std::string& out) {
  const auto table = lower_mappings();
  const auto found = std::lower_bound(table.begin(), table.end(), code,
                                      [](const LowerMapping& m, char32_t c) { return m.from < c; });
  if (found == table.end() || found->from != code) {
    utf8::encode(code, out);
    return;
  }
  for (const char32_t c : found->to) {
    if (c == 0) break;
    utf8::encode(c, out);
  }
}

}  // namespace

void lower_with_table(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 2);
  // Code points (invalid bytes as not_a_character) with where each starts.
  std::vector<char32_t> codes;
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    const utf8::Decoded decoded = utf8::decode_at(text, at);
    codes.push_back(decoded.code);
    starts.push_back(at);
    at += decoded.length;
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == utf8::not_a_character) {
      out += text[starts[i]];
    } else if (codes[i] == capital_sigma && ends_a_word(codes, i)) {
      utf8::encode(final_sigma, out);
    } else {
      append_lower(codes[i], out);
    }
  }
}

}  // namespace vora
