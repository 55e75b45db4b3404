// The page's JavaScript text rules, as the core applies them to the movement
// history: String(number), toLowerCase, the French base collation of names and
// JavaScript's string order. Expected values are what the page's JavaScript gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ledger/history_order.hpp"
#include "ledger/name_collation.hpp"
#include "router/javascript_number_text.hpp"
#include "router/unicode_lower_case.hpp"

namespace vora {
namespace {

struct NumberCase {
  double value;
  std::string text;
};

TEST(JavascriptNumberText, WritesWhatStringOfANumberWrites) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  const NumberCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {8000, "8000"},
      {8000.5, "8000.5"},
      {14000.25, "14000.25"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {0.07 * 100, "7.000000000000001"},
      {-2.5, "-2.5"},
      {100, "100"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},  // 21 digits: still plain
      {1e21, "1e+21"},
      {1.5e21, "1.5e+21"},
      {9007199254740992.0, "9007199254740992"},
      {9007199254740994.0, "9007199254740994"},
      {1e-6, "0.000001"},
      {1.5e-6, "0.0000015"},
      {0.0000012345, "0.0000012345"},
      {1e-7, "1e-7"},
      {-1e-7, "-1e-7"},
      {1.25e-7, "1.25e-7"},
      {123e-20, "1.23e-18"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::nan(""), "NaN"},
      {infinity, "Infinity"},
      {-infinity, "-Infinity"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(javascript_number_text(value), text) << text;
}

TEST(UnicodeLowerCase, MapsAsToLowerCaseDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"ABC xyz 123", "abc xyz 123"},
      {"\u00C9T\u00C9", "\u00E9t\u00E9"},                                  // ÉTÉ → été
      {"\u00C9lodie Rakoto", "\u00E9lodie rakoto"},
      {"\u00C0\u00C7\u00CB\u0152\u00C6\u0178", "\u00E0\u00E7\u00EB\u0153\u00E6\u00FF"},
      {"\u03A3\u0391\u03A3 \u039F\u0394\u039F\u03A3", "\u03C3\u03B1\u03C2 \u03BF\u03B4\u03BF\u03C2"},  // final sigma
      {"\u03A3", "\u03C3"},                                                // a lone sigma is not final
      {"\u0130stanbul", "i\u0307stanbul"},                                 // İ → i + combining dot, longer
      {"\u212A", "k"},                                                     // Kelvin sign → ASCII k
      {"\u1E9E", "\u00DF"},
      {"\u01C5", "\u01C6"},
      {"\U00010400", "\U00010428"},                                        // past U+FFFF
      {"", ""},
  };
  for (const auto& [text, lowered] : cases) EXPECT_EQ(to_lower_unicode(text), lowered) << text;
}

TEST(UnicodeLowerCase, ChangesOnlyTheCapitalsOfAscii) {
  std::string every_byte;
  std::string expected;
  for (int repeat = 0; repeat < 3; ++repeat) {  // words of eight bytes and a tail
    for (char c = 0; c >= 0; ++c) {
      every_byte += c;
      expected += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    every_byte += "Z@[`";
    expected += "z@[`";
  }
  EXPECT_EQ(to_lower_unicode(every_byte), expected);
}

TEST(FrenchNameRanks, IgnoreCaseAndAccentsAndCompareDigitsAsCharacters) {
  // In the order Intl.Collator('fr', { sensitivity: 'base' }) sorts them.
  const std::vector<std::string> names = {
      "Zo\u00E9", "Zoe",                                       // 0, 1: equal
      "\u00E9lodie", "\u00C9lodie", "ELODIE", "elodie",        // 2-5: equal
      "Eloise", "\u00C9mile",
      "\u0152dipe", "oedipe",                                  // 8, 9: equal
      "Rakoto 10", "Rakoto 2",                                 // "1" before "2"
  };
  const std::vector<std::uint32_t> ranks = ledger::french_name_ranks(names);
  ASSERT_EQ(ranks.size(), names.size());
  EXPECT_EQ(ranks[0], ranks[1]);
  for (std::size_t i : {3, 4, 5}) EXPECT_EQ(ranks[i], ranks[2]) << names[i];
  EXPECT_EQ(ranks[8], ranks[9]);
  const auto before = [&](std::size_t a, std::size_t b) { EXPECT_LT(ranks[a], ranks[b]) << names[a] << " < " << names[b]; };
  before(2, 6);   // élodie < Eloise
  before(6, 7);   // Eloise < Émile
  before(7, 8);   // Émile < Œdipe
  before(8, 10);  // Œdipe < Rakoto 10
  before(10, 11); // Rakoto 10 < Rakoto 2
  before(11, 0);  // Rakoto 2 < Zoé
}

TEST(Utf16Order, DiffersFromByteOrderOnlyAboveTheSurrogates) {
  struct Case {
    std::string a;
    std::string b;
    bool less;
  };
  const Case cases[] = {
      {"2024-01-05", "2024-01-06", true},
      {"2024-01-06", "2024-01-05", false},
      {"2024-01-05", "2024-01-05", false},
      {"2024-01", "2024-01-05", true},         // a prefix comes first
      {"\u00E9", "\u4E2D", true},
      {"\U0001F600", "\uFF21", true},          // surrogates sort below U+E000–U+FFFF
      {"\uE000", "\U00010000", false},
      {"\U00010000", "\U0001F600", true},
      {"a\U0001F600", "a\uFFFD", true},
  };
  for (const auto& [a, b, less] : cases) EXPECT_EQ(ledger::utf16_less(a, b), less) << a << " < " << b;
}

}  // namespace
}  // namespace vora
