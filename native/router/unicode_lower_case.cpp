#include "router/unicode_lower_case.hpp"

#include <unicode/ucasemap.h>

#include <cstdint>
#include <cstring>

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

// ICU's case map of the root locale, opened once; using it does not change it,
// so it may be shared between threads. Null when ICU cannot open it.
const UCaseMap* root_case_map() {
  static const UCaseMap* map = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* opened = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return map;
}

// `text` lower-cased by ICU into `out`; `text` is left as it is when ICU fails.
void lower_with_icu(const std::string& text, std::string& out) {
  const UCaseMap* map = root_case_map();
  if (map == nullptr) {
    out = text;
    return;
  }
  // Lower-casing grows UTF-8 text by at most half (İ, 2 bytes, becomes i̇, 3 bytes).
  out.resize(text.size() + text.size() / 2 + 4);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                        static_cast<int32_t>(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<std::size_t>(length));
    status = U_ZERO_ERROR;
    length = ucasemap_utf8ToLower(map, out.data(), length, text.data(), static_cast<int32_t>(text.size()), &status);
  }
  if (U_FAILURE(status)) {
    out = text;
    return;
  }
  out.resize(static_cast<std::size_t>(length));
}

}  // namespace

void lower_unicode_in_place(std::string& text, std::string& scratch) {
  if (is_ascii(text)) {
    lower_ascii(text);
    return;
  }
  lower_with_icu(text, scratch);
  text.swap(scratch);
}

std::string to_lower_unicode(std::string_view text) {
  std::string lowered(text);
  std::string scratch;
  lower_unicode_in_place(lowered, scratch);
  return lowered;
}

}  // namespace vora
