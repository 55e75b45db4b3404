/*
 * Trims and upper-cases UTF-8 text by decoding one code point at a time and moving on by its
 * decoded length. An ill-formed byte decodes as not_a_character with length 1, so the loops still
 * advance and the byte is kept as ordinary text. Upper-case forms beyond ASCII come from the table
 * of upper_mappings.
 */
#include "router/unicode_text.hpp"

#include <algorithm>
#include <array>

#include "router/unicode_upper_table.hpp"
#include "router/utf8_code_points.hpp"

namespace vora {

namespace {

using utf8::Decoded;
using utf8::decode_at;
using utf8::encode;
using utf8::not_a_character;

bool is_white_space(char32_t code) {
  static constexpr std::array<char32_t, 14> singles = {0x09, 0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                                       0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  if (code >= 0x2000 && code <= 0x200A) return true;
  return std::find(singles.begin(), singles.end(), code) != singles.end();
}

// The upper-case form of one code point, appended to `out`.
void append_upper(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>((code >= 'a' && code <= 'z') ? code - 0x20 : code);
    return;
  }
  const auto table = upper_mappings();
  // The binary search relies on the table being sorted by `from`. It finds the first entry not
  // below `code`, so equality is still to be checked.
  const auto found = std::lower_bound(table.begin(), table.end(), code,
                                      [](const UpperMapping& m, char32_t c) { return m.from < c; });
  if (found == table.end() || found->from != code) {
    encode(code, out);
    return;
  }
  for (const char32_t c : found->to) {
    if (c == 0) break;
    encode(c, out);
  }
}

}  // namespace

std::string trim_unicode(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = decode_at(text, begin);
    if (!is_white_space(d.code)) break;
    begin += d.length;
  }
  std::size_t end = begin;
  std::size_t cursor = begin;
  // `end` moves only past characters that are not white space: "a b  " ends at 3, keeping the
  // inner space. Text of white space alone leaves it at `begin`, which gives an empty string.
  while (cursor < text.size()) {
    const Decoded d = decode_at(text, cursor);
    cursor += d.length;
    if (!is_white_space(d.code)) end = cursor;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string to_upper_unicode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const Decoded d = decode_at(text, at);
    if (d.code == not_a_character) {
      out += text[at];
    } else {
      append_upper(d.code, out);
    }
    at += d.length;
  }
  return out;
}

}  // namespace vora
