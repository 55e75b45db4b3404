#include "store/backup_document.hpp"

#include <string>

#include "store/backup_routes.hpp"
#include "store/record_forms.hpp"

namespace vora::store {

namespace {

constexpr std::string_view carried_settings_query =
    "SELECT key, value FROM settings "
    "WHERE key LIKE 'rental_%' OR key LIKE 'agency_%' OR key = 'master_password' "
    "ORDER BY key ASC";

Failure unexpected_setting_kind(std::string_view what) {
  return "type de valeur inattendu dans la table settings (" + std::string(what) + ")";
}

// One setting entry {key, value}: the key must be text, the value text or NULL.
std::expected<json, Failure> read_setting_entry(const Statement& statement) {
  if (statement.column_type(0) != SQLITE_TEXT) return std::unexpected(unexpected_setting_kind("key"));
  json entry = json::object();
  entry["key"] = statement.column_text(0);
  switch (statement.column_type(1)) {
    case SQLITE_NULL: entry["value"] = nullptr; break;
    case SQLITE_TEXT: entry["value"] = statement.column_text(1); break;
    default: return std::unexpected(unexpected_setting_kind(entry["key"].get<std::string>()));
  }
  return entry;
}

std::expected<json, Failure> read_carried_settings(const Database& db) {
  auto statement = db.prepare(carried_settings_query);
  if (!statement) return std::unexpected(statement.error());
  json entries = json::array();
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return entries;
    auto entry = read_setting_entry(*statement);
    if (!entry) return std::unexpected(entry.error());
    entries.push_back(std::move(*entry));
  }
}

}  // namespace

std::expected<json, Failure> read_backup_document(const Database& db) {
  auto dossiers = record_list(db, "SELECT * FROM rentals ORDER BY id ASC", dossier_form());
  if (!dossiers) return std::unexpected(dossiers.error());
  auto clients = record_list(db, "SELECT * FROM rental_clients ORDER BY id ASC", client_form());
  if (!clients) return std::unexpected(clients.error());
  auto movements = record_list(db, "SELECT * FROM rental_movements ORDER BY id ASC", movement_form());
  if (!movements) return std::unexpected(movements.error());
  auto settings = read_carried_settings(db);
  if (!settings) return std::unexpected(settings.error());

  json document = json::object();
  document["module"] = "rentals";
  document["rental_clients"] = std::move(*clients);
  document["rental_movements"] = std::move(*movements);
  document["rentals"] = std::move(*dossiers);
  document["settings"] = std::move(*settings);
  document["version"] = 1;
  return document;
}

CommandOutcome backup_document(const RouteContext& context) {
  auto document = read_backup_document(context.db);
  if (!document) return command_failure(document.error());
  return success(std::move(*document));
}

}  // namespace vora::store
