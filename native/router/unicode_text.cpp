#include "router/unicode_text.hpp"

#include <algorithm>
#include <array>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <optional>

namespace vora {

namespace {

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
  else return {0xFFFFFFFF, 1};
  if (at + length > text.size()) return {0xFFFFFFFF, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFFFFFF, 1};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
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

// Unconditional multi-character upper-case mappings (SpecialCasing).
struct SpecialUpper {
  char32_t from;
  std::u32string_view to;
};
constexpr std::array<SpecialUpper, 24> special_upper = {{
    {0x00DF, U"SS"},        {0x0149, U"\u02BCN"},   {0x01F0, U"J\u030C"},       {0x0390, U"\u0399\u0308\u0301"},
    {0x03B0, U"\u03A5\u0308\u0301"}, {0x0587, U"\u0535\u0552"}, {0x1E96, U"H\u0331"}, {0x1E97, U"T\u0308"},
    {0x1E98, U"W\u030A"},   {0x1E99, U"Y\u030A"},   {0x1E9A, U"A\u02BE"},       {0x1F50, U"\u03A5\u0313"},
    {0xFB00, U"FF"},        {0xFB01, U"FI"},        {0xFB02, U"FL"},            {0xFB03, U"FFI"},
    {0xFB04, U"FFL"},       {0xFB05, U"ST"},        {0xFB06, U"ST"},            {0xFB13, U"\u0544\u0546"},
    {0xFB14, U"\u0544\u0535"}, {0xFB15, U"\u0544\u053B"}, {0xFB16, U"\u054E\u0546"}, {0xFB17, U"\u0544\u053D"},
}};

locale_t utf8_locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

char32_t simple_upper(char32_t code) {
  if (code < 0x80) return (code >= 'a' && code <= 'z') ? code - 0x20 : code;
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(0)) return code;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale));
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
    if (d.code == 0xFFFFFFFF) {
      out += text[at];
    } else if (const auto special = std::find_if(special_upper.begin(), special_upper.end(),
                                                 [&](const SpecialUpper& s) { return s.from == d.code; });
               special != special_upper.end()) {
      for (const char32_t c : special->to) encode(c, out);
    } else {
      encode(simple_upper(d.code), out);
    }
    at += d.length;
  }
  return out;
}

}  // namespace vora
