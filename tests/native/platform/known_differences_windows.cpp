// CompareStringEx("fr-FR") at primary strength, as measured under Wine 8
// (Wine's NLS tables, not Windows' own; to be measured again on Windows).
#include "platform/known_differences.hpp"

#include <array>

namespace vora::testing {

namespace {

const std::array<CollationAnswer, 13> differences = {{
    // A hyphen or an apostrophe sorts before a space (ICU: after).
    {"D Arc", "D'Arc", 1},
    {"Dubois Martin", "Dubois-Martin", 1},
    {"Jean Paul", "Jean-Paul", 1},
    {"Saint \u00C9loi", "Saint-\u00C9loi", 1},
    // An underscore sorts after "!" (ICU: before).
    {"Rakoto_", "Rakoto!", 1},
    // Dotless ı is i (ICU: a letter of its own after i).
    {"ilgaz", "\u0131lgaz", 0},
    {"Ipek", "\u0131lgaz", 1},
    // Thorn is "th" (ICU: a letter of its own after z).
    {"Thor", "\u00DE\u00F3r", 0},
    {"Zoe", "\u00DE\u00F3r", 1},
    // ŉ is n (ICU: apostrophe n, after every letter).
    {"n", "\u0149", 0},
    {"Zoe", "\u0149", 1},
    {"\u00DE\u00F3r", "\u0149", 1},
    {"Nunez", "\u0149", 1},
}};

}  // namespace

std::span<const CollationAnswer> known_collation_differences() { return differences; }

}  // namespace vora::testing
