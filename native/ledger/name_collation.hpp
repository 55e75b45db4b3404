#pragma once
// Client names in the order of the page's Intl.Collator('fr', { sensitivity:
// 'base' }): French collation at primary strength (french_collation.hpp), so
// that case and accents are ignored ("Élodie" and "elodie" are equal, both
// before "Zoé").

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vora::ledger {

// For each name (well-formed UTF-8), its rank in that order: names the
// collation finds equal share a rank. Names keep their byte order when the
// platform's French collation cannot be used.
std::vector<std::uint32_t> french_name_ranks(std::span<const std::string> names);

}  // namespace vora::ledger
