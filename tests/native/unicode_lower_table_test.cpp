// The generated lower-case tables (the Windows build's lower-casing) against
// ICU's root locale (the Linux build's): the same answer for every code point,
// alone and around a capital sigma. Needs ICU, so it runs in the Linux build.
#include <gtest/gtest.h>

#include <string>

#include "router/unicode_lower_beyond_ascii.hpp"
#include "router/unicode_lower_by_table.hpp"
#include "router/utf8_code_points.hpp"

namespace vora {
namespace {

std::string utf8(char32_t code) {
  std::string out;
  utf8::encode(code, out);
  return out;
}

std::string by_icu(const std::string& text) {
  std::string out;
  lower_beyond_ascii(text, out);
  return out;
}

std::string by_table(const std::string& text) {
  std::string out;
  lower_with_table(text, out);
  return out;
}

TEST(UnicodeLowerTable, AnswersAsIcuForEveryCodePointAndEverySigmaContext) {
  const std::string sigma = utf8(0x03A3);
  int differences = 0;
  for (char32_t code = 0x80; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const std::string c = utf8(code);
    // Alone; as the letter before a final sigma; as what follows a sigma;
    // as what stands between a letter and a sigma.
    for (const std::string& text : {c, c + sigma, "A" + sigma + c, "A" + c + sigma, sigma + c}) {
      const std::string expected = by_icu(text);
      const std::string got = by_table(text);
      if (got != expected && ++differences <= 20)
        ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(code) << " in \"" << text << "\": table \""
                      << got << "\", ICU \"" << expected << "\"";
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(UnicodeLowerTable, KeepsBytesThatAreNotUtf8) {
  EXPECT_EQ(by_table(std::string("A\xFF\xC3") + "\u00C9"), std::string("a\xFF\xC3") + "\u00E9");
}

}  // namespace
}  // namespace vora
