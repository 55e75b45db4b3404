#include "router/unicode_text.hpp"

#include <algorithm>
#include <array>

#include "router/unicode_upper_table.hpp"

namespace vora {

namespace {

// Marks a byte that does not start a well-formed UTF-8 character.
constexpr char32_t not_a_character = 0xFFFFFFFF;

struct Decoded {
  char32_t code;
  std::size_t length;
};

// Decodes one UTF-8 sequence; an invalid byte decodes as itself (length 1) so
// that it is kept unchanged.
Decoded decode_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; }
  else return {not_a_character, 1};
  if (at + length > text.size()) return {not_a_character, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {not_a_character, 1};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {not_a_character, 1};
  return {code, length};
}

void encode(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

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
