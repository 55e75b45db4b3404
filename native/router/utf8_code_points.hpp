#pragma once
// Reading and writing UTF-8 one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace vora::utf8 {

// Marks a byte that does not start a well-formed UTF-8 character.
inline constexpr char32_t not_a_character = 0xFFFFFFFF;

struct Decoded {
  char32_t code;
  std::size_t length;
};

// Decodes one UTF-8 sequence; an invalid byte decodes as not_a_character
// (length 1) so that the caller can keep it unchanged.
Decoded decode_at(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a code point.
void encode(char32_t code, std::string& out);

}  // namespace vora::utf8
