#pragma once
// Comparison of two names in French at primary strength (case and accents
// ignored), by the platform's collation: ICU on Linux
// (french_collation_icu.cpp), the system's NLS (CompareStringEx on "fr-FR")
// on Windows (french_collation_windows.cpp).

#include <string>

namespace vora::ledger {

// Negative, zero or positive as `a` sorts before, with or after `b`. Byte
// order when the platform's collation cannot be used.
int compare_french_base(const std::string& a, const std::string& b);

}  // namespace vora::ledger
