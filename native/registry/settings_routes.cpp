/*
 * Reads and writes single rows of the settings table. A read takes its key from the path, a write
 * takes key and value from the body, and a PIN value is turned into its record before it is bound.
 * Store errors come back as command failures.
 */
#include "registry/settings_routes.hpp"

#include <string>

#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/pin_record.hpp"

namespace vora::registry {

namespace {

// The key of GET /api/settings/{key}, taken as it stands (it may be empty).
std::string setting_key(const RouteContext& context) {
  return strip_route_affixes(context.path, route_prefix::settings);
}

std::string unexpected_value_kind(std::string_view key) {
  return "type de valeur inattendu pour le réglage « " + std::string(key) + " »";
}

// What a write stores: a PIN setting's non-empty value becomes its PIN record.
std::expected<std::string, std::string> value_to_store(std::string_view key, std::string value) {
  // An empty value is stored as it is, even for a PIN setting, so no record is ever made from an
  // empty PIN.
  if (!store::is_pin_setting(key) || value.empty()) return value;
  return store::make_pin_record(value);
}

}  // namespace

CommandOutcome read_setting(const RouteContext& context) {
  const std::string key = setting_key(context);
  auto statement = context.db.prepare("SELECT value FROM settings WHERE key = ?1");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, key);
  auto row = statement->step();
  if (!row) return command_failure(row.error());
  // A key with no row is a normal answer with a null value, which keeps it apart from a stored
  // empty text.
  if (!*row) return success(json{{"value", nullptr}});
  if (statement->column_type(0) != SQLITE_TEXT) return command_failure(unexpected_value_kind(key));
  return success(json{{"value", statement->column_text(0)}});
}

CommandOutcome write_setting(const RouteContext& context) {
  const std::string key = body_text_field(context.body, "key");
  // The body reader trims the text and gives "" for a missing or non-string member, so a value of
  // blanks only is stored as empty.
  auto value = value_to_store(key, body_text_field(context.body, "value"));
  if (!value) return command_failure(value.error());
  // One statement inserts or replaces, so writing an existing key again keeps a single row.
  auto statement = context.db.prepare(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, key).bind(2, *value);
  if (auto written = statement->run(); !written) return command_failure(written.error());
  return success_true();
}

}  // namespace vora::registry
