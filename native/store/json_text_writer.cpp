/*
 * Appends JSON pieces to a string the caller owns. Each string is first checked as UTF-8:
 * well-formed text is copied in runs with escapes between them, and anything else goes whole to
 * nlohmann, which applies its own replacement rules. text_as_written relies on the same check, so
 * it writes and parses the text again only when replacements would change it.
 */
#include "store/json_text_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace vora::store {

namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Length of the well-formed UTF-8 sequence (Unicode table 3-7) that starts at
// `at`, or 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  const unsigned char lead = byte(0);
  // Tests the length first, so that byte(i) cannot read past the end of a text cut off in the
  // middle of a sequence.
  const auto continued = [&](std::size_t count) {
    if (left < count + 1) return false;
    for (std::size_t i = 1; i <= count; ++i)
      if (!in_range(byte(i), 0x80, 0xBF)) return false;
    return true;
  };
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
  if (in_range(lead, 0xC2, 0xDF)) return continued(1) ? 2 : 0;
  if (in_range(lead, 0xE0, 0xEF)) {
    if (!continued(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && byte(1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (in_range(lead, 0xF0, 0xF4)) {
    if (!continued(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

// Eight bytes at a time: most stored texts are plain ASCII.
bool is_ascii(std::string_view text) {
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    // The mask keeps the top bit of each of the eight bytes, so a single byte of 0x80 or more
    // gives a non-zero result, whatever the machine's byte order.
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; at < text.size(); ++at)
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  return true;
}

bool needs_escape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

void append_escape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  constexpr std::string_view hex = "0123456789abcdef";
  out += "\\u00";
  out += hex[byte >> 4];
  out += hex[byte & 0x0F];
}

}  // namespace

bool is_well_formed_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = sequence_length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// The result points into `text` or into `scratch`, so it is valid only while that one lives
// unchanged.
std::string_view text_as_written(std::string_view text, std::string& scratch) {
  if (is_ascii(text) || is_well_formed_utf8(text)) return text;
  std::string written;
  append_json_string(written, text);
  scratch = nlohmann::json::parse(written).get<std::string>();
  return scratch;
}

void append_json_string(std::string& out, std::string_view text) {
  if (!is_well_formed_utf8(text)) {
    // Rare: nlohmann's own replacement rules, applied by nlohmann.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!needs_escape(byte)) continue;
    // Copies the plain bytes gathered since the last escape. For a"b, the quote at index 1 appends
    // a, then the escape, and run becomes 2, which leaves b to the append after the loop.
    out.append(text, run, i - run);
    append_escape(out, byte);
    run = i + 1;
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

void append_json_integer(std::string& out, std::int64_t value) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room and its error needs no test.
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
}

void append_json_real(std::string& out, double value) {
  // JSON has no spelling for NaN or infinity, and nlohmann's to_chars accepts finite values only.
  if (!std::isfinite(value)) {
    append_json_null(out);
    return;
  }
  std::array<char, 64> digits{};
  const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void append_json_member_name(std::string& out, std::string_view name) {
  append_json_string(out, name);
  out += ':';
}

}  // namespace vora::store
