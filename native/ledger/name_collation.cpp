#include "ledger/name_collation.hpp"

#include <unicode/ucol.h>

#include <algorithm>
#include <numeric>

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

int compare_names(const UCollator* collator, const std::string& a, const std::string& b) {
  if (collator == nullptr) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                   static_cast<int32_t>(b.size()), &status);
  if (U_FAILURE(status)) return a.compare(b);
  return static_cast<int>(result);
}

}  // namespace

std::vector<std::uint32_t> french_name_ranks(std::span<const std::string> names) {
  const UCollator* collator = french_base_collator();
  std::vector<std::uint32_t> order(names.size());
  std::iota(order.begin(), order.end(), 0u);
  std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) {
    return compare_names(collator, names[a], names[b]) < 0;
  });
  std::vector<std::uint32_t> ranks(names.size());
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && compare_names(collator, names[order[i - 1]], names[order[i]]) != 0) ++rank;
    ranks[order[i]] = rank;
  }
  return ranks;
}

}  // namespace vora::ledger
