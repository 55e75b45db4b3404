#include "ledger/payment_totals.hpp"

namespace vora::ledger {

namespace {

constexpr std::string_view one_total_query =
    "SELECT SUM(amount) FROM rental_movements "
    "WHERE rental_id=?1 AND type IN ('versement','paiement_capitaux')";

constexpr std::string_view grouped_totals_query =
    "SELECT rental_id, SUM(amount) FROM rental_movements "
    "WHERE type IN ('versement','paiement_capitaux') AND rental_id IS NOT NULL GROUP BY rental_id";

bool is_number(int kind) { return kind == SQLITE_INTEGER || kind == SQLITE_FLOAT; }

}  // namespace

double payment_total(const store::Database& db, std::int64_t dossier_id) {
  auto statement = db.prepare(one_total_query);
  if (!statement) return 0;
  statement->bind(1, dossier_id);
  const auto row = statement->step();
  if (!row || !*row || !is_number(statement->column_type(0))) return 0;
  return statement->column_double(0);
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

}  // namespace vora::ledger
