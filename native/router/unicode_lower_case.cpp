/*
 * Lower-cases UTF-8 text in place, choosing the path by one scan of the whole string. Pure ASCII
 * is changed inside its own buffer; a single byte of 0x80 or more sends the entire text through
 * lower_beyond_ascii. to_lower_unicode wraps this with its own copy and scratch.
 */
#include "router/unicode_lower_case.hpp"

#include <cstdint>
#include <cstring>

#include "router/unicode_lower_beyond_ascii.hpp"

namespace vora {

namespace {

constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
constexpr std::uint64_t each_byte(unsigned char byte) { return 0x0101010101010101ULL * byte; }

bool is_ascii(std::string_view text) {
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    if (word & high_bits) return false;
  }
  for (; at < text.size(); ++at)
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  return true;
}

// Eight ASCII bytes at a time: the bytes from 'A' to 'Z' get the 0x20 bit.
std::uint64_t lower_ascii_word(std::uint64_t word) {
  // Bytes are below 0x80 here, so no sum carries into its neighbour. 'A' (0x41) + 0x3F reaches
  // 0x80, '@' stops at 0x7F; below, '[' + 0x25 reaches 0x80, 'Z' does not.
  const std::uint64_t from_a = (word + each_byte(0x80 - 'A')) & high_bits;
  const std::uint64_t past_z = (word + each_byte(0x80 - 'Z' - 1)) & high_bits;
  return word | ((from_a & ~past_z) >> 2);
}

void lower_ascii(std::string& text) {
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    word = lower_ascii_word(word);
    std::memcpy(text.data() + at, &word, 8);
  }
  for (; at < text.size(); ++at)
    if (text[at] >= 'A' && text[at] <= 'Z') text[at] = static_cast<char>(text[at] - 'A' + 'a');
}

}  // namespace

void lower_unicode_in_place(std::string& text, std::string& scratch) {
  if (is_ascii(text)) {
    lower_ascii(text);
    return;
  }
  lower_beyond_ascii(text, scratch);
  // The old buffer stays in `scratch`, ready for the next call.
  text.swap(scratch);
}

std::string to_lower_unicode(std::string_view text) {
  std::string lowered(text);
  std::string scratch;
  lower_unicode_in_place(lowered, scratch);
  return lowered;
}

}  // namespace vora
