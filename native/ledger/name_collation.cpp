/*
 * Sorts positions instead of the names themselves, then walks them in order to number the groups
 * of equal names, so each rank lands at its name's own index.
 */
#include "ledger/name_collation.hpp"

#include <algorithm>
#include <numeric>

#include "ledger/french_collation.hpp"

namespace vora::ledger {

std::vector<std::uint32_t> french_name_ranks(std::span<const std::string> names) {
  std::vector<std::uint32_t> order(names.size());
  std::iota(order.begin(), order.end(), 0u);
  std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) {
    return compare_french_base(names[a], names[b]) < 0;
  });
  std::vector<std::uint32_t> ranks(names.size());
  std::uint32_t rank = 0;
  // For "Zoé", "Élodie", "elodie" the two equal names come first and get rank 0, and "Zoé" gets 1:
  // the result is 1, 0, 0.
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && compare_french_base(names[order[i - 1]], names[order[i]]) != 0) ++rank;
    ranks[order[i]] = rank;
  }
  return ranks;
}

}  // namespace vora::ledger
