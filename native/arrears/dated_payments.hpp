#pragma once
// What every dossier was paid up to a day: the payments dated on or before it
// (the first ten characters of their date compared with the day), their sum
// and the newest of them. A payment dated after the day never counts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/database.hpp"

namespace vora::arrears {

struct LastPayment {
  std::string date;  // as stored
  double amount = 0;
};

struct PaidUpTo {
  double total = 0;
  std::optional<LastPayment> last;  // latest date; of one date, the last recorded
};

// Every dossier's payments up to `day`, in one pass over the payments index.
// Dossiers absent from the map were paid nothing by then.
std::expected<std::unordered_map<std::int64_t, PaidUpTo>, store::Failure> payments_up_to(const store::Database& db,
                                                                                         std::string_view day);

// The sum of one dossier's payments dated from `first` to `last`, both included.
std::expected<double, store::Failure> payments_between(const store::Database& db, std::int64_t dossier_id,
                                                       std::string_view first, std::string_view last);

}  // namespace vora::arrears
