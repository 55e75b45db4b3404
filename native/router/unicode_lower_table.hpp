#pragma once
// Unicode's full lower-case mapping and the two character properties of its
// final-sigma rule, as tables (generate_lower_table.py), for lower-casing
// without ICU.

#include <array>
#include <span>

namespace vora {

struct LowerMapping {
  char32_t from;
  std::array<char32_t, 2> to;  // one or two code points, the rest 0
};

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Every code point whose lower-case form differs from itself, sorted by `from`.
std::span<const LowerMapping> lower_mappings();
// The Cased and Case_Ignorable properties, as sorted disjoint ranges.
std::span<const CodeRange> cased_ranges_table();
std::span<const CodeRange> case_ignorable_ranges_table();

}  // namespace vora
