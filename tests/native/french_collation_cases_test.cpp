// French ordering of awkward client names (apostrophes, hyphens, spaces,
// ligatures, letters outside French) as the page's Intl.Collator('fr',
// { sensitivity: 'base' }) gives it through ICU; the platform's known
// differences (platform/known_differences_*.cpp) replace ICU's answer there.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ledger/french_collation.hpp"
#include "ledger/name_collation.hpp"
#include "platform/known_differences.hpp"

namespace vora::testing {
namespace {

int sign_of(int value) { return (value > 0) - (value < 0); }

// ICU's answers: the same primary letter (0) or the first before the second (-1).
const std::vector<CollationAnswer>& icu_answers() {
  static const std::vector<CollationAnswer> answers = {
      // Case, accents, ligatures, widths and letters with strokes are ignored.
      {"Aesop", "\u00C6sop", 0}, {"Amp\u00E8re", "ampere", 0}, {"Angstrom", "\u00C5ngstr\u00F6m", 0},
      {"Celik", "\u00C7elik", 0}, {"cote", "cot\u00E9", 0}, {"c\u00F4te", "c\u00F4t\u00E9", 0},
      {"Dong", "\u00D0\u00F4ng", 0}, {"Dorde", "\u0110or\u0111e", 0}, {"elodie", "\u00C9lodie", 0},
      {"filles", "\uFB01lles", 0}, {"IJssel", "\u0132ssel", 0}, {"Ipek", "\u0130pek", 0},
      {"Lukasz", "\u0141ukasz", 0}, {"Nunez", "\u00D1u\u00F1ez", 0}, {"Odegaard", "\u00D8degaard", 0},
      {"Oeuvre", "\u0152uvre", 0}, {"Rakoto", "\uFF32\uFF41\uFF4B\uFF4F\uFF54\uFF4F", 0},
      {"Strasse", "Stra\u00DFe", 0}, {"y", "\u0178", 0}, {"Yvon", "\u0178von", 0}, {"Zoe", "Zo\u00E9", 0},
      // Spaces, then hyphens, then apostrophes (straight, then typographic), then letters.
      {"D Arc", "D'Arc", -1}, {"D'Arc", "D\u2019Arc", -1}, {"D\u2019Arc", "Darc", -1}, {"Darc", "Dong", -1},
      {"Du Bois", "Dubois", -1}, {"Dubois", "Dubois Martin", -1}, {"Dubois Martin", "Dubois-Martin", -1},
      {"Dubois-Martin", "Duboismartin", -1}, {"Jean Paul", "Jean-Paul", -1}, {"Jean-Paul", "Jeanpaul", -1},
      {"L'Huillier", "Le Goff", -1}, {"Le Goff", "Legoff", -1}, {"Legoff", "Lhuillier", -1},
      {"O'Neil", "Odegaard", -1}, {"Oeuvre", "Oneil", -1}, {"Oneil", "Ouvrard", -1},
      {"Saint \u00C9loi", "Saint-\u00C9loi", -1}, {"Saint-\u00C9loi", "Sainteloi", -1},
      // Digits one by one, punctuation after the name's end.
      {"Rakoto", "Rakoto 10", -1}, {"Rakoto 10", "Rakoto 2", -1}, {"Rakoto 2", "Rakoto_", -1},
      {"Rakoto_", "Rakoto!", -1}, {"Rakoto!", "Rakoto.", -1},
      {"Eloise", "\u00C9mile", -1}, {"n", "Nunez", -1},
      // Letters outside French: dotless ı after i, thorn after z, ŉ last.
      {"ilgaz", "Ipek", -1}, {"Ipek", "\u0131lgaz", -1}, {"ilgaz", "\u0131lgaz", -1}, {"\u0131lgaz", "Jean Paul", -1},
      {"Thor", "y", -1}, {"Thor", "\u00DE\u00F3r", -1}, {"Zoe", "\u00DE\u00F3r", -1}, {"\u00DE\u00F3r", "\u0149", -1},
      {"n", "\u0149", -1}, {"Zoe", "\u0149", -1}, {"Nunez", "\u0149", -1},
  };
  return answers;
}

// ICU's answer, or the platform's where it is a known difference.
int expected_sign(const CollationAnswer& icu) {
  const auto differences = known_collation_differences();
  const auto known = std::ranges::find_if(differences, [&](const CollationAnswer& d) {
    return d.a == icu.a && d.b == icu.b;
  });
  return known == differences.end() ? icu.sign : known->sign;
}

TEST(FrenchCollationCases, AnswersAsIcuApartFromThePlatformsKnownDifferences) {
  for (const CollationAnswer& c : icu_answers()) {
    const int expected = expected_sign(c);
    EXPECT_EQ(sign_of(ledger::compare_french_base(c.a, c.b)), expected) << c.a << " / " << c.b;
    EXPECT_EQ(sign_of(ledger::compare_french_base(c.b, c.a)), -expected) << c.b << " / " << c.a;
  }
}

TEST(FrenchCollationCases, EveryKnownDifferenceIsACaseOfTheTable) {
  for (const CollationAnswer& d : known_collation_differences()) {
    const auto found = std::ranges::find_if(icu_answers(), [&](const CollationAnswer& c) {
      return c.a == d.a && c.b == d.b;
    });
    ASSERT_NE(found, icu_answers().end()) << d.a << " / " << d.b;
    EXPECT_NE(found->sign, d.sign) << "not a difference: " << d.a << " / " << d.b;
  }
}

TEST(FrenchCollationCases, RanksFollowTheComparison) {
  const std::vector<std::string> names = {"Dubois-Martin", "Du Bois", "\u0152uvre", "Oeuvre", "Dubois"};
  const std::vector<std::uint32_t> ranks = ledger::french_name_ranks(names);
  EXPECT_EQ(ranks, (std::vector<std::uint32_t>{2, 0, 3, 3, 1}));
}

}  // namespace
}  // namespace vora::testing
