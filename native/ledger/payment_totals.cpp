#include "ledger/payment_totals.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ledger/listing_order_sum.hpp"

namespace vora::ledger {

namespace {

constexpr std::string_view one_total_query =
    "SELECT SUM(amount) FROM rental_movements "
    "WHERE rental_id=?1 AND type IN ('versement','paiement_capitaux')";

// The grouped passes read the payments index (rental_movements_payments): it
// holds every column they need, grouped by dossier and in id order inside a
// dossier, so the amounts add in the table's order without a sort. Without the
// index (a store it could not be made in) the same queries scan the table.
constexpr std::string_view grouped_totals_query =
    "SELECT rental_id, SUM(amount) FROM rental_movements "
    "WHERE type IN ('versement','paiement_capitaux') AND rental_id IS NOT NULL GROUP BY rental_id";

// The grouped query above with one more column: the day's payments summed.
constexpr std::string_view grouped_sums_query =
    "SELECT rental_id, SUM(amount), listing_order_sum(id, amount) FILTER (WHERE movement_date=?1) "
    "FROM rental_movements "
    "WHERE type IN ('versement','paiement_capitaux') AND rental_id IS NOT NULL GROUP BY rental_id";

// The grouped query above for some dossiers only.
constexpr std::string_view chosen_sums_query =
    "SELECT rental_id, SUM(amount), listing_order_sum(id, amount) FILTER (WHERE movement_date=?1) "
    "FROM rental_movements "
    "WHERE type IN ('versement','paiement_capitaux') AND rental_id IN (SELECT value FROM json_each(?2)) "
    "GROUP BY rental_id";

constexpr std::string_view dossier_zero_day_query =
    "SELECT listing_order_sum(id, amount) FROM rental_movements "
    "WHERE (rental_id=0 OR rental_id IS NULL) AND type IN ('versement','paiement_capitaux') AND movement_date=?1";

bool is_number(int kind) { return kind == SQLITE_INTEGER || kind == SQLITE_FLOAT; }

// Dossier 0's day sum, its payments and those without rental_id together; 0
// when the query fails.
double dossier_zero_paid_on(const store::Database& db, std::string_view day) {
  auto statement = db.prepare(dossier_zero_day_query);
  if (!statement) return 0;
  statement->bind(1, day);
  const auto row = statement->step();
  if (!row || !*row) return 0;
  return statement->column_double(0);
}

// The rows of a grouped sums query, bound and ready to step; nullopt when a step fails.
std::optional<std::unordered_map<std::int64_t, PaymentSums>> grouped_sums(store::Statement& statement) {
  std::unordered_map<std::int64_t, PaymentSums> sums;
  while (true) {
    const auto row = statement.step();
    if (!row) return std::nullopt;
    if (!*row) return sums;
    if (statement.column_type(0) != SQLITE_INTEGER) continue;
    PaymentSums& dossier = sums[statement.column_int(0)];
    if (is_number(statement.column_type(1))) dossier.total = statement.column_double(1);
    dossier.on_day = statement.column_double(2);
  }
}

// The grouped sums of every dossier, or of the chosen ones; dossier 0's day sum
// takes the payments without dossier, and is read only when dossier 0 is wanted.
std::unordered_map<std::int64_t, PaymentSums> payment_sums_of(const store::Database& db, std::string_view day,
                                                              const IdList* chosen) {
  if (!register_listing_order_sum(db)) return {};
  auto statement = db.prepare(chosen ? chosen_sums_query : grouped_sums_query);
  if (!statement) return {};
  statement->bind(1, day);
  if (chosen) statement->bind(2, chosen->json);
  auto sums = grouped_sums(*statement);
  if (!sums) return {};
  const bool zero_wanted = !chosen || std::ranges::find(chosen->ids, 0) != chosen->ids.end();
  if (zero_wanted) (*sums)[0].on_day = dossier_zero_paid_on(db, day);
  return std::move(*sums);
}

}  // namespace

double payment_total(const store::Database& db, std::int64_t dossier_id) {
  auto statement = db.prepare(one_total_query);
  if (!statement) return 0;
  statement->bind(1, dossier_id);
  const auto row = statement->step();
  if (!row || !*row || !is_number(statement->column_type(0))) return 0;
  // Amounts whose sum overflows a double (only a damaged or hand-made store
  // holds such) give no total that a payment could add to.
  const double total = statement->column_double(0);
  return std::isfinite(total) ? total : 0;
}

std::unordered_map<std::int64_t, double> all_payment_totals(const store::Database& db) {
  std::unordered_map<std::int64_t, double> totals;
  auto statement = db.prepare(grouped_totals_query);
  if (!statement) return totals;
  while (true) {
    const auto row = statement->step();
    if (!row) return {};
    if (!*row) return totals;
    if (statement->column_type(0) != SQLITE_INTEGER || !is_number(statement->column_type(1))) continue;
    totals[statement->column_int(0)] = statement->column_double(1);
  }
}

std::unordered_map<std::int64_t, PaymentSums> all_payment_sums(const store::Database& db, std::string_view day) {
  return payment_sums_of(db, day, nullptr);
}

std::unordered_map<std::int64_t, PaymentSums> chosen_payment_sums(const store::Database& db, std::string_view day,
                                                                  const IdList& ids) {
  return payment_sums_of(db, day, &ids);
}

}  // namespace vora::ledger
