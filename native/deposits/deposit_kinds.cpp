/*
 * Tests a text against the fixed kinds, by exact spelling and case.
 */
#include "deposits/deposit_kinds.hpp"

#include <algorithm>

namespace vora::deposits {

bool is_deposit_kind(std::string_view text) { return std::ranges::find(deposit_kinds, text) != deposit_kinds.end(); }

}  // namespace vora::deposits
