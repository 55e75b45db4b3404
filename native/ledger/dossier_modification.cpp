// PUT /api/rentals/{id}: changes a dossier's data. Before the change, a
// "modification" movement saves the whole row as it stood in its backup note,
// so that undo can put it back. Payments are not touched: the figures follow
// from them with the new data at the next reading.
//
// The saved movement and the update run in one transaction: a dossier is never
// changed without its backup note, nor a backup note left for a change that did
// not happen.
#include <cstdint>
#include <optional>
#include <string>

#include "fleet/vehicle_holding.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/dossier_figures.hpp"
#include "ledger/stored_dossier.hpp"
#include "ledger/dossier_routes.hpp"
#include "ledger/ignorable_statement.hpp"
#include "ledger/movement_writer.hpp"
#include "ledger/payment_totals.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/notes_flags.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

using store::Done;

// The new data of the dossier, read from the request body.
struct DossierChange {
  std::optional<std::int64_t> client_id;
  std::string name;
  std::string brand;
  std::int64_t daily_rate = 0;
  std::string type;
  std::string start_date;
  std::string end_date;
  std::int64_t contract_days = 0;
  std::string notes;
  std::int64_t is_completed = 0;
  std::optional<std::int64_t> vehicle_id;
};

// 1 for JSON true or a JSON integer above 0; 0 for anything else (false, 0,
// a real number, a text, no member).
std::int64_t completed_flag(const json& body) {
  if (!body.is_object()) return 0;
  const auto member = body.find("is_completed");
  if (member == body.end()) return 0;
  if (member->is_boolean()) return member->get<bool>() ? 1 : 0;
  if (member->is_number_unsigned()) return member->get<std::uint64_t>() > 0 ? 1 : 0;
  if (member->is_number_integer()) return member->get<std::int64_t>() > 0 ? 1 : 0;
  return 0;
}

DossierChange read_change(const json& body) {
  return DossierChange{
      .client_id = optional_id(body, "client_id"),
      .name = body_text_field(body, "name"),
      .brand = body_text_field(body, "brand"),
      .daily_rate = integer_value(body, "daily_rate", 0),
      .type = body_text_field(body, "type"),
      .start_date = body_text_field(body, "start_date"),
      .end_date = body_text_field(body, "end_date"),
      .contract_days = integer_value(body, "contract_days", 0),
      .notes = body_text_field(body, "notes"),
      .is_completed = completed_flag(body),
      .vehicle_id = optional_id(body, "vehicle_id"),
  };
}

// The movement that keeps the dossier as loaded, with the figures before the change.
Done write_modification_movement(const RouteContext& context, std::int64_t id, const json& dossier) {
  const double total = payment_total(context.db, id);
  if (auto open = still_in_transaction(context.db); !open) return open;
  const DossierFigures before = dossier_figures(dossier, total, context.clock.local_date());
  return insert_movement(context.db, NewMovement{
                                         .rental_id = id,
                                         .client_name = text_member(dossier, "name"),
                                         .rental_type = text_member(dossier, "type"),
                                         .movement_date = context.clock.local_date(),
                                         .type = modification_movement,
                                         .remaining_days = before.remaining_days,
                                         .remaining_amount = before.remaining_amount,
                                         .note = store::backup_note(dossier),
                                         .created_at = context.clock.local_timestamp(),
                                     });
}

Done update_dossier(const store::Database& db, std::int64_t id, const DossierChange& change) {
  auto statement = db.prepare(
      "UPDATE rentals SET client_id=?1, name=?2, brand=?3, daily_rate=?4, type=?5, start_date=?6, "
      "end_date=?7, contract_days=?8, notes=?9, is_completed=?10, vehicle_id=?12 WHERE id=?11");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, change.client_id);
  return statement->bind(2, change.name)
      .bind(3, change.brand)
      .bind(4, change.daily_rate)
      .bind(5, change.type)
      .bind(6, change.start_date)
      .bind(7, change.end_date)
      .bind(8, change.contract_days)
      .bind(9, change.notes)
      .bind(10, change.is_completed)
      .bind(11, id)
      .bind(12, change.vehicle_id)
      .run();
}

// An id that names no dossier writes no movement and updates no row.
Done modify(const RouteContext& context, std::int64_t id, const DossierChange& change) {
  auto dossier = load_dossier(context.db, id);
  if (!dossier) return std::unexpected(dossier.error());
  if (!dossier->is_null()) {
    if (auto saved = write_modification_movement(context, id, *dossier); !saved) return saved;
  }
  return update_dossier(context.db, id, change);
}

// Whether the dossier is stored closed: a closed dossier holds no vehicle.
std::expected<bool, store::Failure> stored_closed(const store::Database& db, std::int64_t id) {
  auto closed = store::query_integer(db, "SELECT id FROM rentals WHERE id=?1 AND is_completed<>0", id);
  if (!closed) return std::unexpected(closed.error());
  return closed->has_value();
}

// A vehicle newly named by the dossier must exist and be held by no other open
// dossier; the one it already names is kept without a check, unless the change
// reopens a closed dossier: then no other open dossier may hold it.
std::optional<CommandOutcome> refusal_of_vehicle_change(const store::Database& db, std::int64_t id,
                                                        const DossierChange& change) {
  if (!change.vehicle_id) return std::nullopt;
  auto stored = store::query_integer(db, "SELECT vehicle_id FROM rentals WHERE id=?1", id);
  if (!stored) return command_failure(stored.error());
  if (*stored != change.vehicle_id) return fleet::refusal_to_hold(db, *change.vehicle_id, id);
  if (change.is_completed != 0) return std::nullopt;
  auto closed = stored_closed(db, id);
  if (!closed) return command_failure(closed.error());
  if (!*closed) return std::nullopt;
  return fleet::refusal_of_holder(db, *change.vehicle_id, id);
}

}  // namespace

CommandOutcome modify_dossier(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, route_prefix::rentals);
  const DossierChange change = read_change(context.body);
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    if (auto refused = refusal_of_vehicle_change(context.db, id, change)) return std::move(*refused);
    if (auto modified = modify(context, id, change); !modified) return command_failure(modified.error());
    return success_true();
  });
}

}  // namespace vora::ledger
