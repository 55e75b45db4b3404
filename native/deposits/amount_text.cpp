#include "deposits/amount_text.hpp"

namespace vora::deposits {

std::string grouped_amount(std::int64_t amount) {
  // The magnitude as unsigned, so that the lowest 64-bit value has one too.
  std::uint64_t magnitude = amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return amount < 0 ? "-" + grouped : grouped;
}

}  // namespace vora::deposits
