// The vehicles of the register: listed with the dossier that holds each one,
// added, changed and deleted.
#include <map>
#include <string>

#include "fleet/fleet_forms.hpp"
#include "fleet/fleet_routes.hpp"
#include "fleet/vehicle_fields.hpp"
#include "fleet/vehicle_holding.hpp"
#include "router/request_readers.hpp"

namespace vora::fleet {

namespace {

using json = nlohmann::json;

std::int64_t vehicle_path_id(const RouteContext& context) { return path_id(context.path, fleet_prefix::vehicles); }

// An id without a vehicle gives a JSON null, not a failure; update_vehicle turns that null into a
// 404.
std::expected<json, store::Failure> load_vehicle(const store::Database& db, std::int64_t id) {
  auto statement = db.prepare("SELECT * FROM vehicles WHERE id=?1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, id);
  return store::read_optional_record(*statement, vehicle_form());
}

// A statement's rows of (vehicle id, whole number).
std::expected<std::map<std::int64_t, std::int64_t>, store::Failure> per_vehicle(const store::Database& db,
                                                                                std::string_view sql) {
  // The query must give the vehicle id in column 0 and a whole number in column 1.
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  std::map<std::int64_t, std::int64_t> values;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return values;
    // A repeated vehicle id would overwrite the earlier value; the GROUP BY vehicle_id in both
    // queries keeps it to one row for each vehicle.
    values[statement->column_int(0)] = statement->column_int(1);
  }
}

// For each vehicle, the open dossier that holds it (the lowest id).
constexpr std::string_view holders_query =
    "SELECT vehicle_id, MIN(id) FROM rentals WHERE vehicle_id IS NOT NULL AND is_completed=0 GROUP BY vehicle_id";
// For each vehicle, what its services cost.
constexpr std::string_view service_totals_query =
    "SELECT vehicle_id, CAST(TOTAL(cost) AS INTEGER) FROM vehicle_services GROUP BY vehicle_id";

struct NextPaper {
  std::string kind;
  std::string valid_until;
};

// For each vehicle, among the latest paper of each kind, the one that ends first.
std::expected<std::map<std::int64_t, NextPaper>, store::Failure> next_papers(const store::Database& db) {
  // MAX drops papers that a later one of the same kind has replaced, then the sort puts the
  // earliest end first. With kind A ending 2024-12-31 and 2025-12-31, and kind B ending
  // 2025-06-30, the rows are B 2025-06-30, then A 2025-12-31, and B is kept. The expired A paper
  // does not count.
  auto statement = db.prepare(
      "SELECT vehicle_id, kind, MAX(valid_until) AS until FROM vehicle_papers "
      "WHERE valid_until IS NOT NULL AND valid_until<>'' GROUP BY vehicle_id, kind ORDER BY until, kind");
  if (!statement) return std::unexpected(statement.error());
  std::map<std::int64_t, NextPaper> next;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return next;
    // try_emplace keeps the first row seen for a vehicle, which the ORDER BY makes the earliest
    // end; plain assignment would keep the latest. When two kinds end on the same day, the one
    // that sorts first by name wins.
    next.try_emplace(statement->column_int(0), NextPaper{statement->column_text(1), statement->column_text(2)});
  }
}

// Null tells the page that there is no value, where a 0 could be taken for an id.
json value_or_null(const std::map<std::int64_t, std::int64_t>& values, std::int64_t id) {
  const auto found = values.find(id);
  return found == values.end() ? json(nullptr) : json(found->second);
}

// Runs four queries in all and joins them in memory by vehicle id, so the number of queries does
// not grow with the register. A failure in one of them fails the whole listing instead of leaving
// fields out.
std::expected<json, store::Failure> vehicle_listing(const store::Database& db) {
  auto list = store::record_list(db, "SELECT * FROM vehicles ORDER BY id ASC", vehicle_form());
  if (!list) return list;
  // The query takes the lowest open rental id, the same choice open_holder makes, so the listing
  // and a refusal point to the same rental.
  auto held = per_vehicle(db, holders_query);
  if (!held) return std::unexpected(held.error());
  // TOTAL gives a floating-point sum, even when the costs are null; the CAST in the query makes it
  // the whole number that per_vehicle reads.
  auto totals = per_vehicle(db, service_totals_query);
  if (!totals) return std::unexpected(totals.error());
  auto papers = next_papers(db);
  if (!papers) return std::unexpected(papers.error());
  for (json& vehicle : *list) {
    const std::int64_t id = vehicle["id"].get<std::int64_t>();
    vehicle["current_rental_id"] = value_or_null(*held, id);
    const auto total = totals->find(id);
    // No services means a cost of 0, unlike the rental and paper fields, which become null when
    // there is nothing to show.
    vehicle["services_total"] = total == totals->end() ? 0 : total->second;
    const auto paper = papers->find(id);
    vehicle["next_paper_kind"] = paper == papers->end() ? json(nullptr) : json(paper->second.kind);
    vehicle["next_paper_until"] = paper == papers->end() ? json(nullptr) : json(paper->second.valid_until);
  }
  return list;
}

// The statement must take the id as its only parameter, ?1.
store::Done delete_with_id(const store::Database& db, std::string_view sql, std::int64_t id) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  return statement->bind(1, id).run();
}

// The vehicle goes with its papers and services.
CommandOutcome delete_vehicle_rows(const store::Database& db, std::int64_t id) {
  // The vehicle's own row goes last, so that papers and services never outlast it within the
  // sequence. The three deletes are one change and stop at the first failure, so the caller must
  // hold a transaction around them, as delete_vehicle does.
  for (const std::string_view sql : {"DELETE FROM vehicle_papers WHERE vehicle_id=?1",
                                     "DELETE FROM vehicle_services WHERE vehicle_id=?1",
                                     "DELETE FROM vehicles WHERE id=?1"}) {
    if (auto deleted = delete_with_id(db, sql, id); !deleted) return command_failure(deleted.error());
  }
  return success_true();
}

}  // namespace

CommandOutcome list_vehicles(const RouteContext& context) {
  auto list = vehicle_listing(context.db);
  if (!list) return command_failure(list.error());
  return success(std::move(*list));
}

CommandOutcome create_vehicle(const RouteContext& context) {
  const VehicleFields fields = read_vehicle_fields(context.body);
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    // A new vehicle has no id of its own to leave out of the plate check and no stored status to
    // pass. Checking inside the transaction keeps the plate check and the insert together.
    if (auto refused = refusal_of_fields(context.db, fields, std::nullopt)) return std::move(*refused);
    auto statement = context.db.prepare(
        "INSERT INTO vehicles (type, label, plate, chassis_number, engine_number, colour, year, purchase_date, "
        "purchase_price, status, notes, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    if (!statement) return command_failure(statement.error());
    // Fills parameters 1 to 11, so the first eleven columns of the INSERT must stay in the order
    // of VehicleFields; created_at takes 12.
    bind_vehicle_fields(*statement, fields);
    statement->bind(12, context.clock.local_timestamp());
    if (auto inserted = statement->run(); !inserted) return command_failure(inserted.error());
    return success(json{{"id", context.db.last_insert_id()}});
  });
}

CommandOutcome update_vehicle(const RouteContext& context) {
  const std::int64_t id = vehicle_path_id(context);
  VehicleFields fields = read_vehicle_fields(context.body);
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    // The whole row is loaded, not just its existence, because the stored status decides what the
    // update may do to the status.
    auto stored = load_vehicle(context.db, id);
    if (!stored) return command_failure(stored.error());
    if (stored->is_null()) return error_answer(404, unknown_vehicle);
    const std::string stored_status = (*stored)["status"].get<std::string>();
    // A ceded vehicle stays ceded: only the undo of the closing payment takes it back.
    if (stored_status == ceded_status) fields.status = ceded_status;
    // Must come after the status is put back: for a ceded vehicle, a body that says "disponible"
    // is checked and written as "cede". Passing the id lets the vehicle keep its own plate without
    // clashing with itself.
    if (auto refused = refusal_of_fields(context.db, fields, id, stored_status)) return std::move(*refused);
    // The cession columns and created_at are left out on purpose of the SET list: an edit to a
    // ceded vehicle must not lose the status that take_back_cession restores.
    auto statement = context.db.prepare(
        "UPDATE vehicles SET type=?1, label=?2, plate=?3, chassis_number=?4, engine_number=?5, colour=?6, year=?7, "
        "purchase_date=?8, purchase_price=?9, status=?10, notes=?11 WHERE id=?12");
    if (!statement) return command_failure(statement.error());
    bind_vehicle_fields(*statement, fields);
    // Parameter 12 is the row's id here, whereas in create_vehicle it is the creation time.
    statement->bind(12, id);
    if (auto updated = statement->run(); !updated) return command_failure(updated.error());
    return success_true();
  });
}

CommandOutcome delete_vehicle(const RouteContext& context) {
  const std::int64_t id = vehicle_path_id(context);
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    if (auto refused = refusal_of_unknown_vehicle(context.db, id)) return std::move(*refused);
    // With no `except`, each open rental blocks the deletion; completed ones do not. open_holder
    // is called directly, since refusal_of_holder would word the refusal for a new rental.
    auto holder = open_holder(context.db, id);
    if (!holder) return command_failure(holder.error());
    if (*holder) return error_answer(409, "Ce véhicule est lié au dossier en cours de " + (*holder)->name + ".");
    return delete_vehicle_rows(context.db, id);
  });
}

}  // namespace vora::fleet
