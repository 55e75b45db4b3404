// A vehicle's service log: oil changes, tyres, brakes, repairs, each with its
// cost and the odometer reading of that day.
#include <algorithm>
#include <string>

#include "fleet/display_date.hpp"
#include "fleet/fleet_forms.hpp"
#include "fleet/fleet_routes.hpp"
#include "fleet/paper_kinds.hpp"
#include "fleet/row_deletion.hpp"
#include "fleet/vehicle_fields.hpp"
#include "fleet/vehicle_holding.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/working_days.hpp"
#include "router/request_readers.hpp"

namespace vora::fleet {

namespace {

using json = nlohmann::json;

constexpr std::string_view unknown_kind = "Type d’entretien inconnu.";
constexpr std::string_view invalid_date = "Date de l’entretien invalide.";
constexpr std::string_view unknown_service = "Entretien introuvable.";

// An empty odometer means that no reading was taken, which differs from a reading of 0: it skips
// the odometer check entirely.
struct NewService {
  std::string date;
  std::string kind;
  std::int64_t cost = 0;
  std::optional<std::int64_t> odometer;
  std::string garage;
  std::string note;
};

// The odometer may come as 1200 or as "1200"; anything else counts as no reading and is not
// refused.
NewService read_service(const json& body) {
  return NewService{
      .date = body_text_field(body, "date"),
      .kind = body_text_field(body, "kind"),
      .cost = ledger::integer_value(body, "cost", 0),
      .odometer = optional_whole(body, "odometer"),
      .garage = body_text_field(body, "garage"),
      .note = body_text_field(body, "note"),
  };
}

// A recorded reading with its day, both of which the refusal message quotes.
struct Reading {
  std::int64_t odometer = 0;
  std::string date;
};

// The highest reading recorded on that date or before it.
std::expected<std::optional<Reading>, store::Failure> highest_reading_until(const store::Database& db,
                                                                           std::int64_t vehicle_id,
                                                                           std::string_view date) {
  // When several services share the highest reading, the latest date is taken: 50000 on 2024-03-01
  // and again on 2024-03-09 gives 2024-03-09. Services without a reading are left out.
  auto statement = db.prepare(
      "SELECT odometer, date FROM vehicle_services WHERE vehicle_id=?1 AND odometer IS NOT NULL AND date<=?2 "
      "ORDER BY odometer DESC, date DESC LIMIT 1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, vehicle_id).bind(2, date);
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<Reading>();
  return std::optional(Reading{statement->column_int(0), statement->column_text(1)});
}

std::optional<CommandOutcome> refusal_of_service(const store::Database& db, std::int64_t vehicle_id,
                                                 const NewService& service) {
  // The date is checked first because the odometer query below compares against it.
  if (!ledger::read_calendar_day(service.date)) return error_answer(400, invalid_date);
  if (std::ranges::find(service_kinds, service.kind) == service_kinds.end()) return error_answer(400, unknown_kind);
  if (!service.odometer) return std::nullopt;
  // Only readings up to the service's own date count, so an older service can be entered late:
  // 48000 dated 2024-02-01 is accepted although 50000 is recorded on 2024-03-01.
  auto last = highest_reading_until(db, vehicle_id, service.date);
  if (!last) return command_failure(last.error());
  // An equal reading passes, as two services may fall on the same day: after 50000, a new 50000 is
  // accepted and 49999 is refused.
  if (*last && (*last)->odometer > *service.odometer) {
    return error_answer(400, "Le compteur ne peut pas descendre : dernier relevé " +
                                 std::to_string((*last)->odometer) + " km le " + display_date((*last)->date) + ".");
  }
  return std::nullopt;
}

CommandOutcome insert_service(const RouteContext& context, std::int64_t vehicle_id, const NewService& service) {
  auto statement = context.db.prepare(
      "INSERT INTO vehicle_services (vehicle_id, date, kind, cost, odometer, garage, note, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, vehicle_id).bind(2, service.date).bind(3, service.kind).bind(4, service.cost);
  // An empty odometer goes in as null, which the IS NOT NULL test in highest_reading_until relies
  // on; a 0 would count as a real reading.
  statement->bind(5, service.odometer);
  statement->bind(6, service.garage).bind(7, service.note).bind(8, context.clock.local_timestamp());
  if (auto inserted = statement->run(); !inserted) return command_failure(inserted.error());
  return success(json{{"id", context.db.last_insert_id()}});
}

// Sums the records already read, so the total matches the list it is sent with; an empty list
// gives 0. Each record must carry a whole-number cost.
std::int64_t total_cost(const json& services) {
  std::int64_t total = 0;
  for (const json& service : services) total += service["cost"].get<std::int64_t>();
  return total;
}

}  // namespace

CommandOutcome list_services(const RouteContext& context) {
  const std::int64_t vehicle_id = path_id(context.path, fleet_prefix::vehicles, fleet_prefix::services_suffix);
  // Tells an unknown vehicle, answered with 404, from a vehicle whose log is empty.
  if (auto refused = refusal_of_unknown_vehicle(context.db, vehicle_id)) return std::move(*refused);
  auto statement =
      context.db.prepare("SELECT * FROM vehicle_services WHERE vehicle_id=?1 ORDER BY date DESC, id DESC");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, vehicle_id);
  auto list = store::read_record_list(*statement, service_form());
  if (!list) return command_failure(list.error());
  // Taken before the list is moved into the answer, since a moved-from list would no longer hold
  // the costs.
  const std::int64_t total = total_cost(*list);
  return success(json{{"services", std::move(*list)}, {"total_cost", total}});
}

CommandOutcome add_service(const RouteContext& context) {
  const std::int64_t vehicle_id = path_id(context.path, fleet_prefix::vehicles, fleet_prefix::services_suffix);
  const NewService service = read_service(context.body);
  // The highest reading is looked up in the same transaction as the insert, so that the comparison
  // still holds when the row is written.
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    if (auto refused = refusal_of_unknown_vehicle(context.db, vehicle_id)) return std::move(*refused);
    if (auto refused = refusal_of_service(context.db, vehicle_id, service)) return std::move(*refused);
    return insert_service(context, vehicle_id, service);
  });
}

CommandOutcome delete_service(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, fleet_prefix::services);
  // A deleted service takes its odometer reading with it, so later entries are compared with the
  // readings that remain. This is how a reading typed too high stops blocking new ones.
  return delete_existing_row(context.db, "vehicle_services", id, unknown_service);
}

}  // namespace vora::fleet
