#include "ledger/cash_report_queries.hpp"

#include <string>
#include <string_view>

#include "ledger/payment_method.hpp"

namespace vora::ledger {

namespace {

// The payments of the period among the movements named `m` (?1 the first day,
// ?2 the last day, ?3 after_day of the last day). The date condition is the comparison
// of the first ten characters; the plain range on movement_date around it
// holds for every row it takes, and lets SQLite read the rows from the date
// index (rental_movements_date) in date then id order, so that the payments
// need no sort and each date's sums add in id order.
std::string payment_of_period(std::string_view m) {
  // The prefix carries its own dot: "movement." gives movement.movement_date, and "" gives the
  // bare column for queries without an alias.
  const std::string date = std::string(m) + "movement_date";
  // As plain text '2024-03-31 18:05' sorts after ?2 = '2024-03-31', so a range ending at ?2 would
  // lose that payment; its first ten characters equal ?2 and pass the BETWEEN. A NULL
  // movement_date or type fails the condition, so such rows are left out.
  return std::string(m) + "type IN ('versement','paiement_capitaux') AND " + date + " >= ?1 AND " + date +
         " < ?3 AND substr(" + date + ", 1, 10) BETWEEN ?1 AND ?2";
}

// The mode of the movement named `m`, from its rental_type.
std::string mode_of(std::string_view m) {
  // A NULL rental_type satisfies neither WHEN and falls to 'sale', so each row has exactly one
  // mode and the three filtered sums together cover the whole group.
  const std::string type = std::string(m) + "rental_type";
  return "CASE WHEN " + type + " = 'daily_simple' THEN 'daily' WHEN substr(" + type +
         ", 1, 9) = 'one_time_' THEN 'onetime' ELSE 'sale' END";
}

}  // namespace

const std::string& cash_payments_sql() {
  // The LEFT JOIN keeps payments whose dossier is gone. movement_date and type need no IFNULL
  // because the WHERE clause already drops their NULLs, while payment_method and payment_reference
  // stay NULL for the writer to show as null.
  static const std::string sql =
      "SELECT movement.id, movement.rental_id, IFNULL(movement.client_name, '') AS client_name, "
      "IFNULL(movement.rental_type, '') AS rental_type, movement.movement_date, movement.type, movement.amount, "
      "IFNULL(movement.note, '') AS note, IFNULL(movement.created_at, '') AS created_at, "
      "IFNULL(dossier.brand, '') AS brand, movement.payment_method, movement.payment_reference, " +
      mode_of("movement.") +
      " AS mode FROM rental_movements AS movement LEFT JOIN rentals AS dossier ON dossier.id = movement.rental_id "
      "WHERE " +
      payment_of_period("movement.") + " ORDER BY movement.movement_date, movement.id";
  return sql;
}

const std::string& cash_date_groups_sql() {
  // TOTAL gives 0.0 where SUM would give NULL, for example for a date with no 'daily' payment.
  // period_date_groups reads these columns by position, so their order must change in both places
  // together.
  static const std::string sql = "SELECT movement_date, COUNT(*), TOTAL(amount), TOTAL(amount) FILTER (WHERE " +
                                 mode_of("") + " = 'daily'), TOTAL(amount) FILTER (WHERE " + mode_of("") +
                                 " = 'onetime'), TOTAL(amount) FILTER (WHERE " + mode_of("") +
                                 " = 'sale') FROM rental_movements WHERE " + payment_of_period("") +
                                 " GROUP BY movement_date ORDER BY movement_date";
  return sql;
}

namespace {

std::expected<store::Statement, store::Failure> prepared_for(const store::Database& db, std::string_view sql,
                                                             const ReportPeriod& period) {
  auto statement = db.prepare(sql);
  if (!statement) return statement;
  statement->bind(1, period.from).bind(2, period.to).bind(3, after_day(period.to));
  return statement;
}

}  // namespace

std::expected<store::Statement, store::Failure> period_payments(const store::Database& db,
                                                               const ReportPeriod& period) {
  return prepared_for(db, cash_payments_sql(), period);
}

std::expected<std::vector<DateGroup>, store::Failure> period_date_groups(const store::Database& db,
                                                                        const ReportPeriod& period) {
  auto statement = prepared_for(db, cash_date_groups_sql(), period);
  if (!statement) return std::unexpected(statement.error());
  std::vector<DateGroup> groups;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    // A step without a row is the normal end; a period without payments returns an empty vector.
    if (!*row) return groups;
    groups.push_back({.movement_date = statement->column_text(0),
                      .count = statement->column_int(1),
                      .sums = {.all = statement->column_double(2),
                               .daily = statement->column_double(3),
                               .onetime = statement->column_double(4),
                               .sale = statement->column_double(5)}});
  }
}

std::expected<MethodSums, store::Failure> period_method_sums(const store::Database& db, const ReportPeriod& period) {
  static const std::string sql = "SELECT payment_method, TOTAL(amount) FROM rental_movements WHERE " +
                                 payment_of_period("") + " GROUP BY payment_method";
  auto statement = prepared_for(db, sql, period);
  if (!statement) return std::unexpected(statement.error());
  MethodSums sums;
  // Every key is set to 0 beforehand, so a mode nobody used still appears in the report.
  for (const std::string_view method : payment_methods) sums.emplace(method, 0.0);
  sums.emplace(unspecified_method, 0.0);
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return sums;
    // NULL, a value that is not text and an unknown text all go to unspecified_method. Several SQL
    // groups can therefore share one key, hence the addition: a NULL group of 2000 and an unknown
    // one of 500 give 2500.
    const bool known = statement->column_type(0) == SQLITE_TEXT && is_payment_method(statement->column_text(0));
    sums[known ? statement->column_text(0) : std::string(unspecified_method)] += statement->column_double(1);
  }
}

}  // namespace vora::ledger
