#pragma once
// A whole amount as the page writes it: digits in groups of three separated
// by "." (50000 → "50.000", -1200 → "-1.200").

#include <cstdint>
#include <string>

namespace vora::deposits {

std::string grouped_amount(std::int64_t amount);

}  // namespace vora::deposits
