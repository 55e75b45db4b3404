#include <unicode/ucol.h>

#include "ledger/french_collation.hpp"

namespace vora::ledger {

namespace {

// The French collator at primary strength, opened once. Comparing does not
// change it, so it may be shared between threads. Null when ICU cannot open it.
const UCollator* french_base_collator() {
  static const UCollator* collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open("fr", &status);
    if (U_FAILURE(status)) return static_cast<UCollator*>(nullptr);
    ucol_setStrength(opened, UCOL_PRIMARY);
    return opened;
  }();
  return collator;
}

}  // namespace

int compare_french_base(const std::string& a, const std::string& b) {
  const UCollator* collator = french_base_collator();
  if (collator == nullptr) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                   static_cast<int32_t>(b.size()), &status);
  if (U_FAILURE(status)) return a.compare(b);
  return static_cast<int>(result);
}

}  // namespace vora::ledger
