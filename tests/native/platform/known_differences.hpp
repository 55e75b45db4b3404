#pragma once
// Where the platform's own text facilities answer differently from the Linux
// build's ICU, case by case: one file per platform (known_differences_linux.cpp,
// known_differences_windows.cpp), chosen by CMake. The tests expect these
// answers on that platform, so that a change either way is noticed.

#include <span>
#include <string>

namespace vora::testing {

struct CollationAnswer {
  std::string a;
  std::string b;
  int sign;  // of compare_french_base(a, b): -1, 0 or 1
};

std::span<const CollationAnswer> known_collation_differences();

}  // namespace vora::testing
