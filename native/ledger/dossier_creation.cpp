// POST /api/rentals: opens a dossier and writes its creation movement, both or
// neither.
#include <optional>
#include <string>

#include "ledger/dossier_creation.hpp"

#include "fleet/vehicle_holding.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/dossier_routes.hpp"
#include "ledger/movement_writer.hpp"
#include "ledger/working_days.hpp"
#include "router/request_readers.hpp"
#include "store/notes_flags.hpp"

namespace vora::ledger {

namespace {

// Reads a request body into a NewDossier, inserts the rentals row, then inserts a creation
// movement that carries the new row's id. Both entry points share this path. create_dossier opens
// a transaction and checks the named vehicle before writing, while write_new_dossier does neither
// and leaves both to its caller.
constexpr std::string_view creation_note = "Création du dossier location";

// The meaning of contract_days and notes depends on takeover_remaining_days: when it is set, they
// hold the days left and a generated note instead of the body's own values.
struct NewDossier {
  std::optional<std::int64_t> client_id;
  std::string name;
  std::string brand;
  std::int64_t daily_rate = 0;
  std::string type;
  std::string start_date;
  std::string end_date;
  std::int64_t contract_days = 0;
  std::string notes;
  std::optional<std::int64_t> takeover_remaining_days;  // set for a paper-ledger takeover
  std::string real_departure;
  std::optional<std::int64_t> vehicle_id;  // the register's vehicle, when the dossier names one
};

// A takeover carries a non-negative `initial_remaining_days`; a negative value,
// null or text that is no whole number make an ordinary creation.
std::optional<std::int64_t> takeover_remaining_days(const json& body) {
  if (!body.is_object()) return std::nullopt;
  const auto member = body.find("initial_remaining_days");
  if (member == body.end() || member->is_null()) return std::nullopt;
  // The fallback of -1 makes a value that cannot be read fail the test below; a fallback of 0
  // would pass as a takeover with no days left.
  const std::int64_t days = integer_value(body, "initial_remaining_days", -1);
  return days >= 0 ? std::optional(days) : std::nullopt;
}

NewDossier read_new_dossier(const json& body) {
  NewDossier dossier;
  dossier.client_id = optional_id(body, "client_id");
  dossier.name = body_text_field(body, "name");
  dossier.brand = body_text_field(body, "brand");
  dossier.daily_rate = integer_value(body, "daily_rate", 0);
  dossier.type = body_text_field(body, "type");
  dossier.start_date = body_text_field(body, "start_date");
  dossier.end_date = body_text_field(body, "end_date");
  dossier.real_departure = body_text_field(body, "old_real_start_date");
  dossier.takeover_remaining_days = takeover_remaining_days(body);
  dossier.vehicle_id = optional_id(body, "vehicle_id");
  // An engaged optional holding 0 still counts as a takeover, because the test is on presence and
  // not on the number.
  if (dossier.takeover_remaining_days) {
    // The days left become the whole contract: with 12 left, contract_days is 12 whatever the
    // dates or the body's contract_days say.
    dossier.contract_days = *dossier.takeover_remaining_days;
    dossier.notes = store::takeover_notes(dossier.real_departure);
  } else {
    dossier.contract_days = integer_value(body, "contract_days", 0);
    // A count of at least 1 in the body wins over the dates. A missing, zero or negative count is
    // replaced by the working days between the two dates.
    if (dossier.contract_days < 1) dossier.contract_days = working_days(dossier.start_date, dossier.end_date);
    dossier.notes = body_text_field(body, "notes");
  }
  return dossier;
}

std::string creation_movement_note(const NewDossier& dossier) {
  if (!dossier.takeover_remaining_days) return std::string(creation_note);
  // For a takeover, contract_days equals the remaining days read from the body, so it can be
  // quoted here as the current remainder.
  return "Reprise ancien contrat depuis cahier : reste actuel " + std::to_string(dossier.contract_days) +
         " jour(s), vraie date de départ " + (dossier.real_departure.empty() ? "non saisie" : dossier.real_departure) +
         ". Les dates début/fin du haut restent historiques.";
}

std::expected<std::int64_t, store::Failure> insert_dossier(const store::Database& db, const NewDossier& dossier,
                                                          const std::string& created_at) {
  // paid_days and is_completed are literal zeros, so a new dossier starts open and unpaid even if
  // the body carries those members.
  auto statement = db.prepare(
      "INSERT INTO rentals (client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
      "paid_days, notes, is_completed, created_at, vehicle_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, ?9, 0, ?10, "
      "?11)");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, dossier.client_id);
  statement->bind(2, dossier.name)
      .bind(3, dossier.brand)
      .bind(4, dossier.daily_rate)
      .bind(5, dossier.type)
      .bind(6, dossier.start_date)
      .bind(7, dossier.end_date)
      .bind(8, dossier.contract_days)
      .bind(9, dossier.notes)
      .bind(10, created_at);
  statement->bind(11, dossier.vehicle_id);
  if (auto done = statement->run(); !done) return std::unexpected(done.error());
  // Must be read before anything else is inserted on this connection: the movement's own insert
  // would replace the id.
  return db.last_insert_id();
}

}  // namespace

namespace {

std::expected<std::int64_t, store::Failure> write_dossier(const store::Database& db, const store::LocalClock& clock,
                                                          const NewDossier& dossier) {
  const auto id = insert_dossier(db, dossier, clock.local_timestamp());
  if (!id) return std::unexpected(id.error());
  // No payment has been made yet, so the whole contract remains: a daily rate of 3000 over 12 days
  // gives a remaining amount of 36000. The real departure date, when given, dates the movement in
  // place of start_date, for an ordinary creation as well.
  const NewMovement creation{
      .rental_id = *id,
      .client_name = dossier.name,
      .rental_type = dossier.type,
      .movement_date = dossier.real_departure.empty() ? dossier.start_date : dossier.real_departure,
      .type = creation_movement,
      .amount = 0,
      .days_count = 0,
      .remaining_days = dossier.contract_days,
      .remaining_amount = static_cast<double>(held_product(dossier.daily_rate, dossier.contract_days)),
      .note = creation_movement_note(dossier),
      .created_at = clock.local_timestamp(),
  };
  // The dossier row is already inserted at this point, so removing it after a failure depends on
  // the surrounding transaction.
  if (auto written = insert_movement(db, creation); !written) return std::unexpected(written.error());
  return *id;
}

}  // namespace

std::expected<std::int64_t, store::Failure> write_new_dossier(const store::Database& db, const store::LocalClock& clock,
                                                              const json& body) {
  return write_dossier(db, clock, read_new_dossier(body));
}

CommandOutcome create_dossier(const RouteContext& context) {
  const NewDossier dossier = read_new_dossier(context.body);
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    if (dossier.vehicle_id) {
      // No dossier id is passed as exempt from the check, since the one being created has none
      // yet. Refusing here returns before any row is written.
      if (auto refused = fleet::refusal_to_hold(context.db, *dossier.vehicle_id, std::nullopt)) return std::move(*refused);
    }
    const auto id = write_dossier(context.db, context.clock, dossier);
    if (!id) return command_failure(id.error());
    return success(json{{"id", *id}});
  });
}

}  // namespace vora::ledger
