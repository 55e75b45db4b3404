// POST /api/rentals/{id}/undo-last-change: one step back on a dossier. The
// last change is the dossier's payment ("versement", "paiement_capitaux") or
// "modification" movement with the highest id. Undoing a payment deletes its
// movement and the closure it caused, and reopens the dossier; undoing a
// modification writes back the row saved in its backup note and deletes that
// movement.
//
// The statements of one undo run in one transaction: on any failure the store
// is left exactly as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "fleet/vehicle_holding.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/dossier_routes.hpp"
#include "ledger/ignorable_statement.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/notes_flags.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

using store::Done;
using store::Failure;

constexpr std::string_view nothing_to_undo = "Aucune modification ou versement à annuler pour ce dossier.";
constexpr std::string_view backup_missing = "Sauvegarde de l'ancienne information introuvable.";
constexpr std::string_view modification_undone =
    "Dernière modification annulée. Les anciennes informations du dossier ont été rétablies.";
constexpr std::string_view payment_undone =
    "Dernier versement annulé. Le reste à payer a été recalculé automatiquement.";

CommandOutcome undone(std::string_view message) {
  return success(json{{"success", true}, {"message", std::string(message)}});
}

std::expected<json, Failure> last_change(const store::Database& db, std::int64_t dossier_id) {
  auto statement = db.prepare(
      "SELECT * FROM rental_movements WHERE rental_id=?1 "
      "AND type IN ('versement','paiement_capitaux','modification') ORDER BY id DESC LIMIT 1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, dossier_id);
  return store::read_optional_record(*statement, store::movement_form());
}

Done run_with_id(const store::Database& db, std::string_view sql, std::int64_t id) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  return statement->bind(1, id).run();
}

Done delete_movement_row(const store::Database& db, std::int64_t movement_id) {
  return run_with_id(db, "DELETE FROM rental_movements WHERE id=?1", movement_id);
}

// Writes back the saved row, read with the request reading rules; a saved
// value that is not an object gives every column its default.
Done restore_saved_dossier(const store::Database& db, std::int64_t dossier_id, const json& saved) {
  auto statement = db.prepare(
      "UPDATE rentals SET client_id=?1, name=?2, brand=?3, daily_rate=?4, type=?5, start_date=?6, "
      "end_date=?7, contract_days=?8, paid_days=?9, notes=?10, is_completed=?11, vehicle_id=?13 WHERE id=?12");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, optional_id(saved, "client_id"));
  return statement->bind(2, body_text_field(saved, "name"))
      .bind(3, body_text_field(saved, "brand"))
      .bind(4, integer_value(saved, "daily_rate", 0))
      .bind(5, body_text_field(saved, "type"))
      .bind(6, body_text_field(saved, "start_date"))
      .bind(7, body_text_field(saved, "end_date"))
      .bind(8, integer_value(saved, "contract_days", 0))
      .bind(9, integer_value(saved, "paid_days", 0))
      .bind(10, body_text_field(saved, "notes"))
      .bind(11, integer_value(saved, "is_completed", 0))
      .bind(12, dossier_id)
      .bind(13, optional_id(saved, "vehicle_id"))
      .run();
}

CommandOutcome undo_modification(const store::Database& db, std::int64_t dossier_id, const json& movement) {
  const json& note = movement["note"];
  const std::string note_text = note.is_string() ? note.get<std::string>() : std::string();
  if (!store::has_backup_note_prefix(note_text)) return error_answer(400, backup_missing);
  auto saved = store::backup_note_value(note_text);
  if (!saved) return command_failure(saved.error());
  // The vehicle the saved row names may since have gone to another open dossier.
  if (const auto vehicle = optional_id(*saved, "vehicle_id")) {
    if (auto refused = fleet::refusal_of_holder(db, *vehicle, dossier_id)) return std::move(*refused);
  }
  if (auto restored = restore_saved_dossier(db, dossier_id, *saved); !restored)
    return command_failure(restored.error());
  if (auto deleted = delete_movement_row(db, movement["id"].get<std::int64_t>()); !deleted)
    return command_failure(deleted.error());
  return undone(modification_undone);
}

// The closure movement that the payment wrote right after its own movement
// goes with it; the failure of that deletion alone is ignored.
Done delete_later_closures(const store::Database& db, std::int64_t dossier_id, std::int64_t payment_id) {
  auto statement =
      db.prepare("DELETE FROM rental_movements WHERE rental_id=?1 AND type='cloture' AND id > ?2");
  if (!statement) return {};
  statement->bind(1, dossier_id).bind(2, payment_id);
  return run_ignoring_failure(db, *statement);
}

// A closed dossier holds no vehicle: reopened, it takes back the one it names,
// which another open dossier may hold by then.
std::optional<CommandOutcome> refusal_to_reopen(const store::Database& db, std::int64_t dossier_id) {
  auto vehicle =
      store::query_integer(db, "SELECT vehicle_id FROM rentals WHERE id=?1 AND is_completed<>0", dossier_id);
  if (!vehicle) return command_failure(vehicle.error());
  if (!*vehicle) return std::nullopt;
  return fleet::refusal_of_holder(db, **vehicle, dossier_id);
}

// paid_days is left as it is: no calculation reads it and the next payment
// writes it afresh.
CommandOutcome undo_payment(const store::Database& db, std::int64_t dossier_id, const json& movement) {
  if (auto refused = refusal_to_reopen(db, dossier_id)) return std::move(*refused);
  const std::int64_t payment_id = movement["id"].get<std::int64_t>();
  if (auto deleted = delete_movement_row(db, payment_id); !deleted) return command_failure(deleted.error());
  if (auto closures = delete_later_closures(db, dossier_id, payment_id); !closures)
    return command_failure(closures.error());
  if (auto reopened = run_with_id(db, "UPDATE rentals SET is_completed=0 WHERE id=?1", dossier_id); !reopened)
    return command_failure(reopened.error());
  // The reopened dossier holds its vehicle again: a handover its closure made is taken back.
  if (auto taken_back = fleet::take_back_cession(db, dossier_id); !taken_back)
    return command_failure(taken_back.error());
  return undone(payment_undone);
}

CommandOutcome undo(const store::Database& db, std::int64_t dossier_id) {
  auto movement = last_change(db, dossier_id);
  if (!movement) return command_failure(movement.error());
  if (movement->is_null()) return error_answer(404, nothing_to_undo);
  if ((*movement)["type"] == "modification") return undo_modification(db, dossier_id, *movement);
  return undo_payment(db, dossier_id, *movement);
}

}  // namespace

CommandOutcome undo_last_change(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, route_prefix::rentals, route_prefix::undo_suffix);
  return store::in_transaction(context.db, [&] { return undo(context.db, id); });
}

}  // namespace vora::ledger
