/*
 * Produces the backup in two forms from the same queries and record forms: a json value, and JSON
 * text appended piece by piece without building that value. The route answers with the text form.
 * The json object sorts its members by name, so the text form has to write them in that same order
 * by hand, and a part added to one form must be added to the other. Settings pass through
 * each_carried_setting in both forms, while the other tables go through their RecordForm. A failed
 * read ends the work and the partial result is dropped.
 */
#include "store/backup_document.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fleet/fleet_forms.hpp"
#include "store/backup_routes.hpp"
#include "store/json_text_writer.hpp"
#include "store/record_forms.hpp"

namespace vora::store {

namespace {

// In LIKE, "_" stands for one character of any kind, so 'rental_%' asks for "rental" plus at least
// one more character: "rental_contract_clauses_sale" is carried, plain "rental" is not. Sorting by
// key keeps the entries in a repeatable order.
constexpr std::string_view carried_settings_query =
    "SELECT key, value FROM settings "
    "WHERE key LIKE 'rental_%' OR key LIKE 'agency_%' OR key = 'master_password' "
    "ORDER BY key ASC";

// `what` is the word "key" when the key itself has the wrong type, otherwise the key of the
// setting whose value is wrong.
Failure unexpected_setting_kind(std::string_view what) {
  return "type de valeur inattendu dans la table settings (" + std::string(what) + ")";
}

// One setting entry {key, value}: the key must be text, the value text or NULL.
struct SettingEntry {
  // Both views borrow text held by the statement, so an entry must be used or copied before the
  // next step.
  std::string_view key;
  // Empty means SQL NULL and becomes JSON null; an empty text stays "".
  std::optional<std::string_view> value;
};

std::expected<SettingEntry, Failure> read_setting_entry(const Statement& statement) {
  // SQLite lets a column hold any type, so the type is tested before the text is taken; asking for
  // text first could convert the value and hide its real type. A number stored under rental_x is
  // reported as a failure naming rental_x, not turned into text.
  if (statement.column_type(0) != SQLITE_TEXT) return std::unexpected(unexpected_setting_kind("key"));
  SettingEntry entry{statement.column_text_view(0), std::nullopt};
  switch (statement.column_type(1)) {
    case SQLITE_NULL: break;
    case SQLITE_TEXT: entry.value = statement.column_text_view(1); break;
    default: return std::unexpected(unexpected_setting_kind(entry.key));
  }
  return entry;
}

// Copies the borrowed texts into the json value, which outlives the statement's current row.
json entry_json(const SettingEntry& entry) {
  json object = json::object();
  object["key"] = std::string(entry.key);
  object["value"] = entry.value ? json(std::string(*entry.value)) : json(nullptr);
  return object;
}

// Writes "key" before "value", the order in which the sorted object of entry_json is dumped.
void append_entry(std::string& out, const SettingEntry& entry) {
  out += "{\"key\":";
  append_json_string(out, entry.key);
  out += ",\"value\":";
  if (entry.value) {
    append_json_string(out, *entry.value);
  } else {
    append_json_null(out);
  }
  out += '}';
}

// Calls `use` with every carried setting entry, in key order.
template <typename Use>
Done each_carried_setting(const Database& db, Use&& use) {
  auto statement = db.prepare(carried_settings_query);
  if (!statement) return std::unexpected(statement.error());
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    // A step gives a failure, true for a row or false at the end, and only false counts as
    // success. A failure after some rows leaves `use` already called for those rows, so callers
    // must discard what they gathered.
    if (!*row) return {};
    auto entry = read_setting_entry(*statement);
    if (!entry) return std::unexpected(entry.error());
    use(*entry);
  }
}

std::expected<json, Failure> read_carried_settings(const Database& db) {
  // Starts as an array because a default json is null: with no setting carried, the member must be
  // [].
  json entries = json::array();
  auto read = each_carried_setting(db, [&](const SettingEntry& entry) { entries.push_back(entry_json(entry)); });
  if (!read) return std::unexpected(read.error());
  return entries;
}

Done append_carried_settings(std::string& out, const Database& db) {
  out += '[';
  bool first = true;
  auto read = each_carried_setting(db, [&](const SettingEntry& entry) {
    // The comma goes before each entry except the first, so three entries get two commas and none
    // gives "[]".
    if (!first) out += ',';
    first = false;
    append_entry(out, entry);
  });
  // The bracket is closed even after a failed read; the failure is still returned, and the caller
  // then abandons the text.
  out += ']';
  return read;
}

Done append_list(std::string& out, const Database& db, std::string_view sql, RecordForm form) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  return append_record_list(out, *statement, form);
}

constexpr std::string_view dossiers_query = "SELECT * FROM rentals ORDER BY id ASC";
constexpr std::string_view clients_query = "SELECT * FROM rental_clients ORDER BY id ASC";
constexpr std::string_view movements_query = "SELECT * FROM rental_movements ORDER BY id ASC";
constexpr std::string_view closes_query = "SELECT * FROM cash_closes ORDER BY id ASC";
constexpr std::string_view deposits_query = "SELECT * FROM rental_deposits ORDER BY id ASC";
constexpr std::string_view follow_ups_query = "SELECT * FROM rental_follow_ups ORDER BY id ASC";

// The fleet register's tables, as the document's members name them (in
// ascending order, after "settings").
struct FleetPart {
  // Written between quotes without escaping by backup_document_text, so the name must hold no
  // character that JSON escapes.
  std::string_view member;
  std::string_view query;
  // A function pointer, so that the table can be constexpr and the form is fetched only when its
  // part is read.
  RecordForm (*form)();
};

// The text form writes these parts in array order between "settings" and "version", so a new part
// has to keep the names sorted by byte. "vehicle_services" precedes "vehicles" because "_" sorts
// before "s".
constexpr std::array<FleetPart, 3> fleet_parts = {{
    {"vehicle_papers", "SELECT * FROM vehicle_papers ORDER BY id ASC", fleet::paper_form},
    {"vehicle_services", "SELECT * FROM vehicle_services ORDER BY id ASC", fleet::service_form},
    {"vehicles", "SELECT * FROM vehicles ORDER BY id ASC", fleet::vehicle_form},
}};

}  // namespace

std::expected<json, Failure> read_backup_document(const Database& db) {
  auto dossiers = record_list(db, dossiers_query, dossier_form());
  if (!dossiers) return std::unexpected(dossiers.error());
  auto clients = record_list(db, clients_query, client_form());
  if (!clients) return std::unexpected(clients.error());
  auto movements = record_list(db, movements_query, movement_form());
  if (!movements) return std::unexpected(movements.error());
  auto settings = read_carried_settings(db);
  if (!settings) return std::unexpected(settings.error());
  auto closes = record_list(db, closes_query, cash_close_form());
  if (!closes) return std::unexpected(closes.error());
  auto deposits = record_list(db, deposits_query, deposit_form());
  if (!deposits) return std::unexpected(deposits.error());
  auto follow_ups = record_list(db, follow_ups_query, follow_up_form());
  if (!follow_ups) return std::unexpected(follow_ups.error());

  // The order of these assignments does not affect the dump, since the object keeps its members
  // sorted.
  json document = json::object();
  document["cash_closes"] = std::move(*closes);
  document["module"] = "rentals";
  document["rental_clients"] = std::move(*clients);
  document["rental_deposits"] = std::move(*deposits);
  document["rental_follow_ups"] = std::move(*follow_ups);
  document["rental_movements"] = std::move(*movements);
  document["rentals"] = std::move(*dossiers);
  document["settings"] = std::move(*settings);
  for (const FleetPart& part : fleet_parts) {
    auto rows = record_list(db, part.query, part.form());
    if (!rows) return std::unexpected(rows.error());
    document[std::string(part.member)] = std::move(*rows);
  }
  document["version"] = 1;
  return document;
}

std::expected<std::string, Failure> backup_document_text(const Database& db) {
  // The parts are read in the same order as read_backup_document, so that the
  // same part's failure is reported; the dossiers come first but are written
  // after the movements, so they wait in their own (small) text.
  std::string dossiers;
  if (auto read = append_list(dossiers, db, dossiers_query, dossier_form()); !read)
    return std::unexpected(read.error());
  std::string closes;
  if (auto read = append_list(closes, db, closes_query, cash_close_form()); !read)
    return std::unexpected(read.error());
  std::string deposits;
  if (auto read = append_list(deposits, db, deposits_query, deposit_form()); !read)
    return std::unexpected(read.error());
  std::string follow_ups;
  if (auto read = append_list(follow_ups, db, follow_ups_query, follow_up_form()); !read)
    return std::unexpected(read.error());
  // From here the text grows strictly in member order. Each fixed fragment carries the comma
  // before a member and the colon after its name, so the lists add neither. Clients, movements,
  // settings and fleet parts are appended straight to the document, which spares a second buffer
  // for each.
  std::string document = R"({"cash_closes":)";
  document += closes;
  document += R"(,"module":"rentals","rental_clients":)";
  if (auto read = append_list(document, db, clients_query, client_form()); !read)
    return std::unexpected(read.error());
  document += R"(,"rental_deposits":)";
  document += deposits;
  document += R"(,"rental_follow_ups":)";
  document += follow_ups;
  document += R"(,"rental_movements":)";
  if (auto read = append_list(document, db, movements_query, movement_form()); !read)
    return std::unexpected(read.error());
  document += R"(,"rentals":)";
  document += dossiers;
  document += R"(,"settings":)";
  if (auto read = append_carried_settings(document, db); !read) return std::unexpected(read.error());
  for (const FleetPart& part : fleet_parts) {
    document += ",\"";
    document += part.member;
    document += "\":";
    if (auto read = append_list(document, db, part.query, part.form()); !read) return std::unexpected(read.error());
  }
  // "version" sorts after "vehicles", so it comes last and closes the object opened with
  // "cash_closes".
  document += R"(,"version":1})";
  return document;
}

CommandOutcome backup_document(const RouteContext& context) {
  auto document = backup_document_text(context.db);
  if (!document) return command_failure(document.error());
  return success(ResponseBody::written(std::move(*document)));
}

}  // namespace vora::store
