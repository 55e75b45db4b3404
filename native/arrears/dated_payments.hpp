#pragma once
// What the dossiers were paid up to a day: the payments whose date, by its
// first ten characters, is on or before that day. A payment dated after the
// day never counts.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "store/database.hpp"

namespace vora::arrears {

// Every dossier's payment total up to `day`: the dossier list's own totals,
// read again, for the few dossiers paid after that day, without those
// payments. Dossiers absent from the map were paid nothing by then.
std::expected<std::unordered_map<std::int64_t, double>, store::Failure> payments_up_to(const store::Database& db,
                                                                                       std::string_view day);

struct LastPayment {
  std::string date;  // as stored
  double amount = 0;
};

// The last payment recorded on a dossier among those dated up to a day, its
// statement prepared once for all the dossiers of an answer.
class LastPayments {
 public:
  static std::expected<LastPayments, store::Failure> prepare(const store::Database& db, std::string_view day);
  std::expected<std::optional<LastPayment>, store::Failure> of(std::int64_t dossier_id);

 private:
  LastPayments(store::Statement statement, std::string end) : statement_(std::move(statement)), end_(std::move(end)) {}
  store::Statement statement_;
  std::string end_;
};

// The sum of one dossier's payments dated from `first` to `last`, both included.
std::expected<double, store::Failure> payments_between(const store::Database& db, std::int64_t dossier_id,
                                                       std::string_view first, std::string_view last);

}  // namespace vora::arrears
