#include "arrears/dated_payments.hpp"

#include <unordered_set>

#include "ledger/payment_totals.hpp"
#include "ledger/report_period.hpp"

namespace vora::arrears {

namespace {

// The dossiers paid after the day. The date index finds these few payments
// without reading the others: "+type" keeps the planner off the payments
// index, which would make it read every payment.
constexpr std::string_view paid_after_query =
    "SELECT rental_id FROM rental_movements WHERE movement_date >= ?1 "
    "AND +type IN ('versement','paiement_capitaux') AND rental_id IS NOT NULL";

// One dossier's payments, added in the order of the dossier list's totals (the
// payments index, in id order). Naming the index makes the statement fail to
// prepare on a store without it, where each dossier would scan the table.
constexpr std::string_view dossier_total_query =
    "SELECT SUM(amount) FROM rental_movements INDEXED BY rental_movements_payments WHERE rental_id = ?1 "
    "AND type IN ('versement','paiement_capitaux')";

// One dossier's payments up to the day, in the same order.
constexpr std::string_view dossier_up_to_query =
    "SELECT SUM(amount) FROM rental_movements WHERE rental_id = ?1 "
    "AND type IN ('versement','paiement_capitaux') AND movement_date < ?2";

// One dossier's payments, last recorded first, from the payments index.
constexpr std::string_view dossier_newest_query =
    "SELECT movement_date, amount FROM rental_movements WHERE rental_id = ?1 "
    "AND type IN ('versement','paiement_capitaux') ORDER BY id DESC";

constexpr std::string_view between_query =
    "SELECT TOTAL(amount) FROM rental_movements WHERE rental_id = ?1 "
    "AND type IN ('versement','paiement_capitaux') AND movement_date >= ?2 AND movement_date < ?3";

bool is_number(int kind) { return kind == SQLITE_INTEGER || kind == SQLITE_FLOAT; }

std::expected<std::unordered_set<std::int64_t>, store::Failure> dossiers_paid_after(const store::Database& db,
                                                                                    const std::string& end) {
  auto statement = db.prepare(paid_after_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, end);
  std::unordered_set<std::int64_t> dossiers;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return dossiers;
    if (statement->column_type(0) == SQLITE_INTEGER) dossiers.insert(statement->column_int(0));
  }
}

// The sum of a bound statement's single row; 0 for no payment.
std::expected<double, store::Failure> summed(store::Statement& statement) {
  auto row = statement.step();
  if (!row) return std::unexpected(row.error());
  return *row && is_number(statement.column_type(0)) ? statement.column_double(0) : 0.0;
}

}  // namespace

std::expected<PaymentsUpTo, store::Failure> PaymentsUpTo::prepare(const store::Database& db, std::string_view day) {
  std::string end = ledger::after_day(day);
  auto later = dossiers_paid_after(db, end);
  if (!later) return std::unexpected(later.error());
  auto before_end = db.prepare(dossier_up_to_query);
  if (!before_end) return std::unexpected(before_end.error());
  auto each_total = db.prepare(dossier_total_query);
  if (each_total) {
    return PaymentsUpTo(std::move(*each_total), {}, std::move(*before_end), std::move(*later), std::move(end));
  }
  return PaymentsUpTo(std::nullopt, ledger::all_payment_totals(db), std::move(*before_end), std::move(*later),
                      std::move(end));
}

std::expected<double, store::Failure> PaymentsUpTo::of(std::int64_t dossier_id) {
  if (paid_after_.contains(dossier_id)) {
    sqlite3_reset(before_end_.raw());
    before_end_.bind(1, dossier_id).bind(2, end_);
    return summed(before_end_);
  }
  if (!each_total_) {
    const auto found = all_totals_.find(dossier_id);
    return found == all_totals_.end() ? 0.0 : found->second;
  }
  sqlite3_reset(each_total_->raw());
  each_total_->bind(1, dossier_id);
  return summed(*each_total_);
}

std::expected<LastPayments, store::Failure> LastPayments::prepare(const store::Database& db, std::string_view day) {
  auto statement = db.prepare(dossier_newest_query);
  if (!statement) return std::unexpected(statement.error());
  return LastPayments(std::move(*statement), ledger::after_day(day));
}

std::expected<std::optional<LastPayment>, store::Failure> LastPayments::of(std::int64_t dossier_id) {
  sqlite3_reset(statement_.raw());
  statement_.bind(1, dossier_id);
  while (true) {
    auto row = statement_.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<LastPayment>();
    if (statement_.column_type(0) != SQLITE_TEXT) continue;
    const std::string_view date = statement_.column_text_view(0);
    if (date >= std::string_view(end_)) continue;
    const double amount = is_number(statement_.column_type(1)) ? statement_.column_double(1) : 0;
    return std::optional<LastPayment>(LastPayment{std::string(date), amount});
  }
}

std::expected<double, store::Failure> payments_between(const store::Database& db, std::int64_t dossier_id,
                                                       std::string_view first, std::string_view last) {
  auto statement = db.prepare(between_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, dossier_id).bind(2, first).bind(3, ledger::after_day(last));
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  return statement->column_double(0);
}

}  // namespace vora::arrears
