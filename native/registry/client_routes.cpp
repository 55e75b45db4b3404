/*
 * Lists, creates, updates and deletes clients, and lends its insert to other callers through
 * write_new_client. Bodies pass through read_client_fields, which trims the texts and fills in the
 * rental type, and then bind by position, so the field array and the SQL column lists must stay in
 * the same order. Refused requests get an error answer, while store errors travel back as command
 * failures.
 */
#include "registry/client_routes.hpp"

#include "registry/client_reads.hpp"

#include <array>
#include <string>
#include <string_view>

#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/record_forms.hpp"

namespace vora::registry {

namespace {

constexpr std::string_view names_required = "Nom et prénoms obligatoires.";
constexpr std::string_view client_in_use =
    "Impossible de supprimer : ce client possède encore un dossier location actif.";
constexpr std::string_view default_rental_type = "moto";

// The thirteen client fields of a request body, in the column order used by the
// insert and update statements below.
constexpr std::array<std::string_view, 13> client_field_names = {
    "rental_type", "nom",     "prenoms", "birth_date",  "birth_place", "cin",        "cin_date",
    "cin_place",   "duplicata_date", "duplicata_place", "address",     "phone",      "pieces_json",
};

// The values are held in the order of client_field_names, and the accessors rely on its first
// three positions. Moving a name in that array means changing the accessors and the SQL statements
// with it.
struct ClientFields {
  std::array<std::string, client_field_names.size()> values;

  const std::string& rental_type() const { return values[0]; }
  const std::string& nom() const { return values[1]; }
  const std::string& prenoms() const { return values[2]; }
  bool names_missing() const { return nom().empty() || prenoms().empty(); }
};

// Never fails: a member that is absent or not a string becomes an empty text, and names_missing
// lets the handlers refuse the body afterwards.
ClientFields read_client_fields(const json& body) {
  ClientFields fields;
  for (std::size_t i = 0; i < client_field_names.size(); ++i)
    fields.values[i] = body_text_field(body, client_field_names[i]);
  // Runs after trimming, so a rental type that is absent, blank or not a string ends up as "moto"
  // too. This holds for updates as well as inserts.
  if (fields.values[0].empty()) fields.values[0] = default_rental_type;
  return fields;
}

// Binds the thirteen fields to parameters 1 to 13.
void bind_client_fields(store::Statement& statement, const ClientFields& fields) {
  // SQL parameters count from 1 and the array from 0, so values[12], the attachments, goes to ?13.
  // Parameter 14 is left to the caller: the creation time in the insert, the id in the update.
  for (std::size_t i = 0; i < fields.values.size(); ++i) statement.bind(static_cast<int>(i) + 1, fields.values[i]);
}

std::int64_t client_path_id(const RouteContext& context) { return path_id(context.path, route_prefix::clients); }

// Open dossiers that still name the client.
std::expected<std::int64_t, store::Failure> open_dossier_count(const store::Database& db, std::int64_t client_id) {
  // Completed dossiers are left out of the count, so they do not keep a client from being deleted.
  auto count = store::query_integer(
      db, "SELECT COUNT(*) FROM rentals WHERE client_id = ?1 AND is_completed = 0", client_id);
  if (!count) return std::unexpected(count.error());
  return count->value_or(0);
}

std::expected<std::int64_t, store::Failure> insert_client(const store::Database& db, const store::LocalClock& clock,
                                                          const ClientFields& fields) {
  auto statement = db.prepare(
      "INSERT INTO rental_clients (rental_type, nom, prenoms, birth_date, birth_place, cin, cin_date, cin_place, "
      "duplicata_date, duplicata_place, address, phone, pieces_json, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
  if (!statement) return std::unexpected(statement.error());
  bind_client_fields(*statement, fields);
  statement->bind(14, clock.local_timestamp());
  if (auto inserted = statement->run(); !inserted) return std::unexpected(inserted.error());
  // Read straight after the insert on the same connection, before another insert can replace the
  // value.
  return db.last_insert_id();
}

}  // namespace

CommandOutcome list_clients(const RouteContext& context) {
  // An absent parameter reads as "", so a plain request, or one with any value other than "count",
  // falls through to the full list with attachments.
  if (context.query.value(pieces_parameter) == pieces_as_count) return list_clients_without_pieces(context);
  auto list = store::record_list_text(context.db,
                                      "SELECT id, rental_type, nom, prenoms, birth_date, birth_place, cin, cin_date, "
                                      "cin_place, duplicata_date, duplicata_place, address, phone, pieces_json, "
                                      "created_at FROM rental_clients ORDER BY created_at DESC, id DESC",
                                      store::client_form());
  if (!list) return command_failure(list.error());
  return success(ResponseBody::written(std::move(*list)));
}

// Does not test the names itself: create_client refuses empty ones before inserting, and other
// callers have to do the same beforehand.
std::expected<std::int64_t, store::Failure> write_new_client(const store::Database& db, const store::LocalClock& clock,
                                                             const json& body) {
  return insert_client(db, clock, read_client_fields(body));
}

CommandOutcome create_client(const RouteContext& context) {
  const ClientFields fields = read_client_fields(context.body);
  if (fields.names_missing()) return error_answer(400, names_required);
  const auto id = insert_client(context.db, context.clock, fields);
  if (!id) return command_failure(id.error());
  // Echoes the fields as stored, not as sent: the names come back trimmed, and a body without a
  // rental type is answered with "moto".
  return success(json{{"id", *id},
                      {"nom", fields.nom()},
                      {"prenoms", fields.prenoms()},
                      {"rental_type", fields.rental_type()}});
}

// Replaces all thirteen fields at once. A field left out of the body is bound as an empty text
// over the old value, so callers must send the complete client. The creation time is not touched.
CommandOutcome update_client(const RouteContext& context) {
  const ClientFields fields = read_client_fields(context.body);
  if (fields.names_missing()) return error_answer(400, names_required);
  const std::int64_t id = client_path_id(context);
  auto statement = context.db.prepare(
      "UPDATE rental_clients SET rental_type = ?1, nom = ?2, prenoms = ?3, birth_date = ?4, birth_place = ?5, "
      "cin = ?6, cin_date = ?7, cin_place = ?8, duplicata_date = ?9, duplicata_place = ?10, address = ?11, "
      "phone = ?12, pieces_json = ?13 WHERE id = ?14");
  if (!statement) return command_failure(statement.error());
  bind_client_fields(*statement, fields);
  statement->bind(14, id);
  if (auto updated = statement->run(); !updated) return command_failure(updated.error());
  return success(json{{"id", id}, {"success", true}});
}

// The open dossiers are counted before the delete is prepared, so a client still in use gets a 409
// and its row stays.
CommandOutcome delete_client(const RouteContext& context) {
  const std::int64_t id = client_path_id(context);
  // A count that cannot be read is a store failure like any other: nothing is
  // deleted on a guess.
  const auto open_dossiers = open_dossier_count(context.db, id);
  if (!open_dossiers) return command_failure(open_dossiers.error());
  if (*open_dossiers > 0) return error_answer(409, client_in_use);
  auto statement = context.db.prepare("DELETE FROM rental_clients WHERE id = ?1");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, id);
  if (auto deleted = statement->run(); !deleted) return command_failure(deleted.error());
  return success_true();
}

}  // namespace vora::registry
