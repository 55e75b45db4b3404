#pragma once
// The ids=I1,I2,… query parameter of the list routes: at most 1000 decimal
// integers separated by commas, kept in the order given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vora::ledger {

struct IdList {
  std::vector<std::int64_t> ids;  // in the order given, repeats kept
  std::string json;               // the same ids as a JSON array, for json_each in SQL
};

// The ids, or nullopt when there are more than 1000 or one is not a decimal integer.
std::optional<IdList> read_id_list(std::string_view text);

}  // namespace vora::ledger
