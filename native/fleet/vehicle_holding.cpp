/*
 * Answers whether a vehicle exists and which open rental holds it, and writes or undoes its
 * cession to a client. The lookups keep three outcomes apart: a store failure, nothing found, and
 * a value. The refusal functions turn these into error answers, with nullopt meaning go on.
 * Cession state lives in the vehicles row, so cede_vehicle and take_back_cession work as a pair:
 * the first saves the status that the second restores.
 */
#include "fleet/vehicle_holding.hpp"

namespace vora::fleet {

namespace {

std::expected<bool, store::Failure> vehicle_exists(const store::Database& db, std::int64_t vehicle_id) {
  auto found = store::query_integer(db, "SELECT id FROM vehicles WHERE id=?1", vehicle_id);
  if (!found) return std::unexpected(found.error());
  return found->has_value();
}

}  // namespace

std::expected<std::optional<Holder>, store::Failure> open_holder(const store::Database& db, std::int64_t vehicle_id,
                                                                 std::optional<std::int64_t> except) {
  // When ?2 is null, id<>?2 is null as well and would match no row, so the IS NULL test is what
  // lets a call without `except` see each open rental.
  auto statement = db.prepare(
      "SELECT id, name FROM rentals WHERE vehicle_id=?1 AND is_completed=0 AND (?2 IS NULL OR id<>?2) "
      "ORDER BY id LIMIT 1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, vehicle_id);
  statement->bind(2, except);
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  // No row is a successful result holding an empty optional, so callers test the result twice:
  // once for failure, once for a holder.
  if (!*row) return std::optional<Holder>();
  return std::optional(Holder{statement->column_int(0), statement->column_text(1)});
}

std::optional<CommandOutcome> refusal_of_unknown_vehicle(const store::Database& db, std::int64_t vehicle_id) {
  auto exists = vehicle_exists(db, vehicle_id);
  if (!exists) return command_failure(exists.error());
  if (!*exists) return error_answer(404, unknown_vehicle);
  return std::nullopt;
}

std::optional<CommandOutcome> refusal_of_holder(const store::Database& db, std::int64_t vehicle_id,
                                                std::optional<std::int64_t> except) {
  auto holder = open_holder(db, vehicle_id, except);
  if (!holder) return command_failure(holder.error());
  if (*holder) return error_answer(409, "Ce véhicule est déjà loué à " + (*holder)->name + ".");
  return std::nullopt;
}

std::optional<CommandOutcome> refusal_to_hold(const store::Database& db, std::int64_t vehicle_id,
                                              std::optional<std::int64_t> own_rental_id) {
  // Existence comes first because an unknown id has no open rental either, and the holder check
  // alone would let it through.
  if (auto refused = refusal_of_unknown_vehicle(db, vehicle_id)) return refused;
  return refusal_of_holder(db, vehicle_id, own_rental_id);
}

store::Done cede_vehicle(const store::Database& db, std::int64_t vehicle_id, std::int64_t rental_id,
                         std::string_view date) {
  // The right-hand sides read the row as it was, so status_before_cession receives the old status.
  // Without the status<>'cede' guard a second call would save 'cede' over it, and the undo would
  // restore 'cede'.
  auto statement = db.prepare(
      "UPDATE vehicles SET status_before_cession=status, status='cede', ceded_rental_id=?2, ceded_date=?3 "
      "WHERE id=?1 AND status<>'cede'");
  if (!statement) return std::unexpected(statement.error());
  return statement->bind(1, vehicle_id).bind(2, rental_id).bind(3, date).run();
}

store::Done take_back_cession(const store::Database& db, std::int64_t rental_id) {
  // A saved status that is null or empty becomes 'disponible'; a saved 'x' comes back as 'x'.
  // Clearing ceded_rental_id makes a second call for the same rental match nothing.
  auto statement = db.prepare(
      "UPDATE vehicles SET status=COALESCE(NULLIF(status_before_cession, ''), 'disponible'), "
      "status_before_cession=NULL, ceded_rental_id=NULL, ceded_date=NULL "
      "WHERE ceded_rental_id=?1 AND status='cede'");
  if (!statement) return std::unexpected(statement.error());
  return statement->bind(1, rental_id).run();
}

}  // namespace vora::fleet
