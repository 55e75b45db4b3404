#include "arrears/dated_payments.hpp"

namespace vora::arrears {

namespace {

// The payments index holds every column read here, grouped by dossier and in
// id order inside one; the ten-character range keeps times of day on their day.
constexpr std::string_view up_to_query =
    "SELECT rental_id, movement_date, amount FROM rental_movements "
    "WHERE type IN ('versement','paiement_capitaux') AND rental_id IS NOT NULL "
    "AND substr(movement_date, 1, 10) <= ?1 ORDER BY rental_id, id";

constexpr std::string_view between_query =
    "SELECT TOTAL(amount) FROM rental_movements WHERE rental_id = ?1 "
    "AND type IN ('versement','paiement_capitaux') "
    "AND substr(movement_date, 1, 10) >= ?2 AND substr(movement_date, 1, 10) <= ?3";

bool is_number(int kind) { return kind == SQLITE_INTEGER || kind == SQLITE_FLOAT; }

}  // namespace

std::expected<std::unordered_map<std::int64_t, PaidUpTo>, store::Failure> payments_up_to(const store::Database& db,
                                                                                         std::string_view day) {
  auto statement = db.prepare(up_to_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, day);
  std::unordered_map<std::int64_t, PaidUpTo> paid;
  std::int64_t current_id = 0;
  PaidUpTo* current = nullptr;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return paid;
    if (statement->column_type(0) != SQLITE_INTEGER) continue;
    const std::int64_t id = statement->column_int(0);
    if (!current || id != current_id) {
      current = &paid[id];
      current_id = id;
    }
    const double amount = is_number(statement->column_type(2)) ? statement->column_double(2) : 0;
    current->total += amount;
    const std::string_view date = statement->column_text_view(1);
    // Rows come in id order: a later row of the same date is the newer one.
    if (!current->last || date >= std::string_view(current->last->date)) current->last = LastPayment{std::string(date), amount};
  }
}

std::expected<double, store::Failure> payments_between(const store::Database& db, std::int64_t dossier_id,
                                                       std::string_view first, std::string_view last) {
  auto statement = db.prepare(between_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, dossier_id).bind(2, first).bind(3, last);
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  return statement->column_double(0);
}

}  // namespace vora::arrears
