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
#include <unordered_set>
#include <utility>

#include "store/database.hpp"

namespace vora::arrears {

// The dossiers' payment totals up to a day, read one dossier at a time: each
// total is the dossier list's own (the same payments added in the same order),
// read again without the later payments for the few dossiers paid after that
// day.
class PaymentsUpTo {
 public:
  static std::expected<PaymentsUpTo, store::Failure> prepare(const store::Database& db, std::string_view day);
  // 0 for a dossier paid nothing by then.
  std::expected<double, store::Failure> of(std::int64_t dossier_id);

 private:
  PaymentsUpTo(std::optional<store::Statement> each_total, std::unordered_map<std::int64_t, double> all_totals,
               store::Statement before_end, std::unordered_set<std::int64_t> paid_after, std::string end)
      : each_total_(std::move(each_total)),
        all_totals_(std::move(all_totals)),
        before_end_(std::move(before_end)),
        paid_after_(std::move(paid_after)),
        end_(std::move(end)) {}
  // One dossier's total through the payments index; absent on a store without
  // that index, whose totals are then read all at once into all_totals_.
  std::optional<store::Statement> each_total_;
  std::unordered_map<std::int64_t, double> all_totals_;
  store::Statement before_end_;
  std::unordered_set<std::int64_t> paid_after_;
  std::string end_;
};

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
