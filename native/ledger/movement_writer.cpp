/*
 * Prepares, binds and runs one INSERT per call and hands a failed prepare or run back to the
 * caller; a caller that needs several rows written together holds the transaction itself.
 */
#include "ledger/movement_writer.hpp"

namespace vora::ledger {

store::Done insert_movement(const store::Database& db, const NewMovement& movement) {
  auto statement = db.prepare(
      "INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, amount, "
      "days_count, remaining_days, remaining_amount, note, created_at, payment_method, payment_reference) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
  if (!statement) return std::unexpected(statement.error());
  // Position n is the n-th name in the column list, so a new column goes into the list, the VALUES
  // and this chain alike.
  statement->bind(1, movement.rental_id)
      .bind(2, movement.client_name)
      .bind(3, movement.rental_type)
      .bind(4, movement.movement_date)
      .bind(5, movement.type)
      .bind(6, movement.amount)
      .bind(7, movement.days_count)
      .bind(8, movement.remaining_days)
      .bind(9, movement.remaining_amount)
      .bind(10, movement.note)
      .bind(11, movement.created_at)
      .bind(12, movement.payment_method)
      .bind(13, movement.payment_reference);
  return statement->run();
}

}  // namespace vora::ledger
