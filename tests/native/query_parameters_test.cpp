// Query strings: percent-decoding, the parameters handed to the handlers, and
// the readers of integer and list parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "router/query_parameters.hpp"
#include "router/request_readers.hpp"

namespace vora {
namespace {

struct DecodeCase {
  std::string encoded;
  std::string decoded;
};

TEST(PercentDecoding, DecodesEscapesAndKeepsEverythingElse) {
  const DecodeCase cases[] = {
      {"a%20b", "a b"},
      {"a+b", "a+b"},                        // a plus sign stays a plus sign
      {"%C3%89T%C3%89", "\u00C9T\u00C9"},    // UTF-8 bytes
      {"%c3%a9", "\u00E9"},                  // lower-case hexadecimal digits
      {"%2C%26%3D%3F%25", ",&=?%"},
      {"%zz", "%zz"},                        // not hexadecimal: kept
      {"%4", "%4"},                          // cut short at the end: kept
      {"%", "%"},
      {"100%", "100%"},
      {"%%41", "%A"},                        // the first % is kept, the second starts an escape
      {"%4g%41", "%4gA"},
      {"%FF", "\xFF"},                       // a byte that is not UTF-8 is kept as decoded
      {std::string("%00x", 4), std::string("\0x", 2)},
      {"", ""},
  };
  for (const auto& [encoded, decoded] : cases) EXPECT_EQ(percent_decode(encoded), decoded) << encoded;
}

struct ParameterCase {
  std::string path;
  std::string name;
  std::optional<std::string> value;  // nullopt: absent
};

TEST(QueryParameters, ReadsTheFirstOfEachNameAfterTheFirstQuestionMark) {
  const ParameterCase cases[] = {
      {"/api/rentals", "a", std::nullopt},
      {"/api/rentals?", "a", std::nullopt},
      {"/api/rentals?a=1&b=2", "a", "1"},
      {"/api/rentals?a=1&b=2", "b", "2"},
      {"/api/rentals?a=1&a=2", "a", "1"},            // the first counts
      {"/api/rentals?a=&a=2", "a", ""},              // also when it is empty
      {"/api/rentals?a&b=2", "a", ""},               // no "=": present, empty
      {"/api/rentals?&&a=1&", "a", "1"},             // empty pieces skipped
      {"/api/rentals?a=1=2", "a", "1=2"},            // split at the first "="
      {"/api/rentals?a=1?b=2", "a", "1?b=2"},        // only the first "?" starts the query
      {"/api/rentals?text=a%20b+c", "text", "a b+c"},
      {"/api/rentals?t%65xt=%C3%89T%C3%89", "text", "\u00C9T\u00C9"},  // names are decoded too
      {"/api/rentals?a=%26b&c=d", "a", "&b"},        // a decoded "&" splits nothing
      {"/api/rentals?a%3Db=c", "a=b", "c"},
      {"/api/rentals?a=%zz", "a", "%zz"},
      {"/api/rentals?A=1", "a", std::nullopt},       // names are case-sensitive
      {"/native/rentals?next=/native/x", "next", "/native/x"},  // the query is read as sent
  };
  for (const auto& [path, name, value] : cases) {
    const QueryParameters parameters = QueryParameters::of_path(path);
    const std::optional<std::string_view> found = parameters.find(name);
    EXPECT_EQ(found, value) << path << " " << name;
    EXPECT_EQ(parameters.value(name), value.value_or("")) << path << " " << name;
  }
}

TEST(StrictDecimal, ReadsASignedDecimalOrNothing) {
  const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
      {"12", 12},
      {"+7", 7},
      {"-3", -3},
      {"007", 7},
      {"0", 0},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12x", std::nullopt},
      {"0x1F", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(read_strict_decimal(text), expected) << text;
}

TEST(CommaPieces, SplitsAtEveryCommaKeepingEmptyPieces) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(comma_pieces("moto,bicyclette"), (Pieces{"moto", "bicyclette"}));
  EXPECT_EQ(comma_pieces("moto"), (Pieces{"moto"}));
  EXPECT_EQ(comma_pieces("a,,b,"), (Pieces{"a", "", "b", ""}));
  EXPECT_EQ(comma_pieces(""), (Pieces{""}));
}

}  // namespace
}  // namespace vora
