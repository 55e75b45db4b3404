#pragma once
// The full Unicode upper-case mapping as a table, so that upper-casing does not
// depend on the locales installed on the machine.

#include <array>
#include <span>

namespace vora {

struct UpperMapping {
  char32_t from;
  std::array<char32_t, 3> to;  // one to three code points, the rest 0
};

// Every code point whose upper-case form differs from itself, sorted by `from`.
std::span<const UpperMapping> upper_mappings();

}  // namespace vora
