/*
 * Sums deposit money per day and kind with one query that serves both the daily cash figure and
 * the period report. Its first half takes a deposit on its deposit_date, its second half the
 * returned and kept parts on the returned_date, so one deposit can feed two rows.
 * day_cash_deposits narrows it to one day and the cash kind, while period_deposits leaves the kind
 * open.
 */
#include "deposits/deposit_cash.hpp"

#include <string_view>

#include "deposits/deposit_kinds.hpp"

namespace vora::deposits {

namespace {

// Deposits dated within [?1, ?2], with ?3 an optional kind (NULL for all).
constexpr std::string_view deposit_money_query =
    "SELECT day, kind, TOTAL(received), TOTAL(returned), TOTAL(kept) FROM ("
    "SELECT deposit_date AS day, kind, amount AS received, 0 AS returned, 0 AS kept FROM rental_deposits "
    "WHERE deposit_date BETWEEN ?1 AND ?2 AND (?3 IS NULL OR kind = ?3) "
    "UNION ALL SELECT returned_date, kind, 0, returned_amount, kept_amount FROM rental_deposits "
    "WHERE returned_date BETWEEN ?1 AND ?2 AND (?3 IS NULL OR kind = ?3)"
    ") GROUP BY day, kind ORDER BY day, kind";

// A deposit of 100000 taken on the 3rd and settled on the 10th with 80000 returned and 20000 kept
// gives received 100000 on the 3rd, then returned 80000 and kept 20000 on the 10th. While
// returned_date is NULL the second half matches nothing.
std::expected<std::vector<DayKindDeposits>, store::Failure> deposit_money(const store::Database& db,
                                                                          const std::string& first,
                                                                          const std::string& last,
                                                                          std::optional<std::string> kind) {
  auto statement = db.prepare(deposit_money_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, first).bind(2, last).bind(3, kind);
  std::vector<DayKindDeposits> rows;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return rows;
    // TOTAL yields a float, 0.0 when its values are all NULL, hence the casts to whole amounts.
    rows.push_back({.date = statement->column_text(0),
                    .kind = statement->column_text(1),
                    .money = {.received = static_cast<std::int64_t>(statement->column_double(2)),
                              .returned = static_cast<std::int64_t>(statement->column_double(3)),
                              .kept = static_cast<std::int64_t>(statement->column_double(4))}});
  }
}

}  // namespace

std::expected<DepositMoney, store::Failure> day_cash_deposits(const store::Database& db, const std::string& day) {
  auto rows = deposit_money(db, day, day, std::string(cash_kind));
  if (!rows) return std::unexpected(rows.error());
  // Stays at zero when the day has no row.
  DepositMoney money;
  for (const DayKindDeposits& row : *rows) {
    money.received += row.money.received;
    money.returned += row.money.returned;
    money.kept += row.money.kept;
  }
  return money;
}

std::expected<std::vector<DayKindDeposits>, store::Failure> period_deposits(const store::Database& db,
                                                                            const ledger::ReportPeriod& period) {
  return deposit_money(db, period.from, period.to, std::nullopt);
}

}  // namespace vora::deposits
