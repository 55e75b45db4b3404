/*
 * Reads a vehicle from a request body, decides whether it may be stored, and binds it to a
 * statement. read_vehicle_fields fills in defaults first, so refusal_of_fields judges the final
 * values; an empty optional from it means no objection, and bind_vehicle_fields supplies the
 * parameters. The plate check compares normalised keys with those of the stored vehicles.
 */
#include "fleet/vehicle_fields.hpp"

#include <algorithm>

#include "fleet/plate_key.hpp"
#include "router/request_readers.hpp"

namespace vora::fleet {

namespace {

constexpr std::string_view label_required = "Le modèle du véhicule est obligatoire.";
constexpr std::string_view unknown_status = "État du véhicule inconnu.";
constexpr std::string_view ceded_by_closure =
    "Un véhicule n’est cédé que par la clôture de son dossier de location-vente.";
constexpr std::string_view default_type = "moto";

constexpr std::array<std::string_view, 4> statuses = {"disponible", "en_reparation", "retire", "cede"};

// The vehicle (other than `own_id`) whose plate is the same, by its stored plate.
std::expected<std::optional<std::string>, store::Failure> same_plate(const store::Database& db,
                                                                     std::string_view plate,
                                                                     std::optional<std::int64_t> own_id) {
  // A null first parameter keeps every plated row, for a vehicle that has no id yet; with own_id
  // 7, row 7 is passed over so that a vehicle does not clash with itself.
  auto statement = db.prepare("SELECT plate FROM vehicles WHERE plate IS NOT NULL AND (?1 IS NULL OR id<>?1)");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, own_id);
  const std::string key = plate_key(plate);
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<std::string>();
    std::string stored = statement->column_text(0);
    // Keys are compared here because the stored text keeps its own spelling: 1234-tba matches a
    // stored 1234 TBA, and the stored form is returned for the message.
    if (plate_key(stored) == key) return std::optional(std::move(stored));
  }
}

std::optional<CommandOutcome> refusal_of_status(std::string_view status, std::string_view stored_status) {
  if (std::ranges::find(statuses, status) == statuses.end()) return error_answer(400, unknown_status);
  // ceded_status is accepted only when the vehicle already has it, so the other fields of a ceded
  // vehicle can still be edited.
  if (status == ceded_status && stored_status != ceded_status) return error_answer(400, ceded_by_closure);
  return std::nullopt;
}

}  // namespace

// Gives nothing for a null, a boolean or a fraction such as 2.5, so the caller cannot tell these
// from a member left out.
std::optional<std::int64_t> optional_whole(const nlohmann::json& body, std::string_view name) {
  if (!body.is_object()) return std::nullopt;
  const auto member = body.find(name);
  if (member == body.end()) return std::nullopt;
  if (member->is_number_integer()) return member->get<std::int64_t>();
  if (member->is_string()) return read_strict_decimal(body_text_field(body, name));
  return std::nullopt;
}

VehicleFields read_vehicle_fields(const nlohmann::json& body) {
  VehicleFields fields{
      .type = body_text_field(body, "type"),
      .label = body_text_field(body, "label"),
      .plate = optional_text_field(body, "plate"),
      .chassis_number = body_text_field(body, "chassis_number"),
      .engine_number = body_text_field(body, "engine_number"),
      .colour = body_text_field(body, "colour"),
      .year = optional_whole(body, "year"),
      .purchase_date = body_text_field(body, "purchase_date"),
      .purchase_price = optional_whole(body, "purchase_price"),
      .status = body_text_field(body, "status"),
      .notes = body_text_field(body, "notes"),
  };
  if (fields.type.empty()) fields.type = default_type;
  if (fields.status.empty()) fields.status = available_status;
  return fields;
}

std::optional<CommandOutcome> refusal_of_fields(const store::Database& db, const VehicleFields& fields,
                                                std::optional<std::int64_t> own_id, std::string_view stored_status) {
  if (fields.label.empty()) return error_answer(400, label_required);
  if (auto refused = refusal_of_status(fields.status, stored_status)) return refused;
  // Plates such as "-" have an empty key and would all match one another, so they skip the
  // comparison.
  if (!fields.plate || plate_key(*fields.plate).empty()) return std::nullopt;
  auto other = same_plate(db, *fields.plate, own_id);
  if (!other) return command_failure(other.error());
  if (*other) return error_answer(409, "Un véhicule porte déjà l’immatriculation " + **other + ".");
  return std::nullopt;
}

// The numbers 1 to 11 are a contract with the caller's SQL: each numbered parameter there must
// stand for the field bound here, and parameters of its own start at 12.
void bind_vehicle_fields(store::Statement& statement, const VehicleFields& fields) {
  statement.bind(1, fields.type).bind(2, fields.label);
  statement.bind(3, fields.plate);
  statement.bind(4, fields.chassis_number).bind(5, fields.engine_number).bind(6, fields.colour);
  statement.bind(7, fields.year);
  statement.bind(8, fields.purchase_date);
  statement.bind(9, fields.purchase_price);
  statement.bind(10, fields.status).bind(11, fields.notes);
}

}  // namespace vora::fleet
