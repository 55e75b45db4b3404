/*
 * Sums the unreturned deposits in SQL and copies one row per dossier into a map.
 */
#include "deposits/held_deposits.hpp"

namespace vora::deposits {

std::expected<std::unordered_map<std::int64_t, std::int64_t>, store::Failure> held_amounts(const store::Database& db) {
  auto statement = db.prepare(
      "SELECT rental_id, SUM(amount) FROM rental_deposits WHERE returned_date IS NULL AND rental_id IS NOT NULL "
      "GROUP BY rental_id");
  if (!statement) return std::unexpected(statement.error());
  std::unordered_map<std::int64_t, std::int64_t> held;
  while (true) {
    auto row = statement->step();
    // A failure midway drops what was read so far, so a caller never gets partial sums as if
    // complete.
    if (!row) return std::unexpected(row.error());
    if (!*row) return held;
    held[statement->column_int(0)] = statement->column_int(1);
  }
}

}  // namespace vora::deposits
