// The readers shared by the handlers: ids in paths and text members of bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "router/request_readers.hpp"
#include "router/unicode_text.hpp"

namespace vora {
namespace {

using json = nlohmann::json;

// A path and the id read from it, where 0 stands for a path without a readable id.
struct IdCase {
  std::string path;
  std::int64_t expected;
};

// What is left after the prefix must be one optional sign and decimal digits, with nothing before
// or after, and must fit 64 bits; otherwise the id is 0. The prefix is removed as often as it
// occurs at the front: "/api/rental-clients//api/rental-clients/5" leaves "/api/rental-clients/5"
// and then "5". With a single slash between them the rest is "api/rental-clients/5", which no
// longer starts with the prefix.
TEST(PathId, ReadsASignedDecimalAfterThePrefix) {
  constexpr std::string_view prefix = "/api/rental-clients/";
  const IdCase cases[] = {
      {"/api/rental-clients/7", 7},
      {"/api/rental-clients/+7", 7},
      {"/api/rental-clients/-3", -3},
      {"/api/rental-clients/007", 7},
      {"/api/rental-clients/abc", 0},
      {"/api/rental-clients/12x", 0},
      {"/api/rental-clients/", 0},
      {"/api/rental-clients/+", 0},
      {"/api/rental-clients/-", 0},
      {"/api/rental-clients/+-1", 0},
      {"/api/rental-clients/ 7", 0},
      {"/api/rental-clients/7 ", 0},
      {"/api/rental-clients/1.5", 0},
      {"/api/rental-clients/\u0661", 0},  // Arabic-Indic one is not a decimal digit here
      {"/api/rental-clients/9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"/api/rental-clients/-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"/api/rental-clients/9223372036854775808", 0},
      {"/api/rental-clients/-9223372036854775809", 0},
      {"/api/rental-clients/99999999999999999999999", 0},
      {"/api/rental-clients//api/rental-clients/5", 5},
      {"/api/rental-clients/api/rental-clients/5", 0},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(path_id(path, prefix), expected) << path;
}

// In "/api/rentals/payment" the prefix and the suffix share one slash, so no digits are left
// whichever is removed first. A suffix other than the one passed in stays and makes the id
// unreadable.
TEST(PathId, StripsRepeatedSuffixes) {
  constexpr std::string_view prefix = "/api/rentals/";
  const IdCase cases[] = {
      {"/api/rentals/12/payment", 12},
      {"/api/rentals/12/payment/payment", 12},
      {"/api/rentals//api/rentals/12/payment", 12},
      {"/api/rentals/payment", 0},
      {"/api/rentals/12/undo-last-change", 0},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(path_id(path, prefix, "/payment"), expected) << path;
  EXPECT_EQ(path_id("/api/rentals/4/undo-last-change/undo-last-change", prefix, "/undo-last-change"), 4);
}

// The affixes are cut off and nothing else is touched: no decoding of %20, no trimming, and a
// final slash stays part of the rest.
TEST(StripRouteAffixes, KeepsTheRestAsItStands) {
  EXPECT_EQ(strip_route_affixes("/api/settings/", "/api/settings/"), "");
  EXPECT_EQ(strip_route_affixes("/api/settings//api/settings/x", "/api/settings/"), "x");
  EXPECT_EQ(strip_route_affixes("/api/settings/a%20b/", "/api/settings/"), "a%20b/");
  EXPECT_EQ(strip_route_affixes("/api/settings/ Key ", "/api/settings/"), " Key ");
}

struct FieldCase {
  json body;
  std::string expected;
};

// A number is not turned into text: 4000 gives "", just like a missing member or a body that is
// not an object. Callers therefore cannot tell these cases from a blank string.
TEST(BodyTextField, TrimsUnicodeWhiteSpaceOfStringsOnly) {
  const FieldCase cases[] = {
      {{{"nom", "  Rakoto  "}}, "Rakoto"},
      {{{"nom", "\t\n\r\v\f Rakoto\n"}}, "Rakoto"},
      {{{"nom", "\u00A0\u2003Rakoto\u3000\u202F"}}, "Rakoto"},
      {{{"nom", "\u0085\u1680\u2028\u2029\u205F\u200ARa koto\u2000"}}, "Ra koto"},
      {{{"nom", "\u200BRakoto\uFEFF"}}, "\u200BRakoto\uFEFF"},  // zero-width characters are not white space
      {{{"nom", "\u00A0"}}, ""},
      {{{"nom", ""}}, ""},
      {{{"nom", "é à"}}, "é à"},
      {{{"nom", 4000}}, ""},
      {{{"nom", 40.5}}, ""},
      {{{"nom", true}}, ""},
      {{{"nom", nullptr}}, ""},
      {{{"nom", json::array({"x"})}}, ""},
      {{{"nom", {{"x", "y"}}}}, ""},
      {{{"other", "x"}}, ""},
      {json::array({"nom"}), ""},
      {json("nom"), ""},
      {json(nullptr), ""},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(body_text_field(body, "nom"), expected) << body.dump();
}

TEST(TrimUnicode, LeavesMalformedBytesInPlace) {
  // \xC3 opens a two-byte character, but a blank follows it, so the byte stands alone. It is kept
  // while the blanks on both sides go.
  EXPECT_EQ(trim_unicode(" \xC3 "), "\xC3");
  // The two bytes in the middle begin a three-byte character that never ends; the letters around
  // them are still mapped.
  EXPECT_EQ(to_upper_unicode("a\xE2\x82z"), "A\xE2\x82Z");
  EXPECT_EQ(to_upper_unicode("\xC0\xA1"), "\xC0\xA1");  // overlong form is not decoded
}

}  // namespace
}  // namespace vora
