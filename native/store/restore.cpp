#include "store/restore.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fleet/fleet_forms.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/payment_method.hpp"
#include "router/request_readers.hpp"
#include "store/backup_routes.hpp"
#include "store/change_copy.hpp"
#include "store/json_text_reader.hpp"
#include "store/pin_record.hpp"
#include "store/record_forms.hpp"
#include "store/schema.hpp"

namespace vora::store {

namespace {

using json = nlohmann::json;

// How a member of a document element becomes a column value (a missing
// member, or an element that is not an object, reads like null).
enum class Reading {
  text,         // trimmed JSON string, anything else ""
  integer,      // integer value, default 0
  optional_id,  // JSON integer, anything else NULL
  number,       // number value
  optional_text,   // trimmed JSON string, NULL when empty or no text
  payment_method,  // a known mode of payment, anything else NULL
  optional_number, // finite JSON number, anything else NULL
};

struct RestoredColumn {
  std::string_view name;
  Reading reading;
};

struct RestoredTable {
  std::string_view name;  // the table, and the document member holding its rows
  std::span<const RestoredColumn> columns;
};

using enum Reading;

constexpr std::array<RestoredColumn, 15> client_columns = {{
    {"id", integer},          {"rental_type", text},     {"nom", text},       {"prenoms", text},
    {"birth_date", text},     {"birth_place", text},     {"cin", text},       {"cin_date", text},
    {"cin_place", text},      {"duplicata_date", text},  {"duplicata_place", text},
    {"address", text},        {"phone", text},           {"pieces_json", text},
    {"created_at", text},
}};

constexpr std::array<RestoredColumn, 14> dossier_columns = {{
    {"id", integer},          {"client_id", optional_id}, {"name", text},        {"brand", text},
    {"daily_rate", integer},  {"type", text},             {"start_date", text},  {"end_date", text},
    {"contract_days", integer}, {"paid_days", integer},   {"notes", text},       {"is_completed", integer},
    {"created_at", text},     {"vehicle_id", optional_id},
}};

// A document written before payments carried their mode gives movements
// without mode nor reference.
constexpr std::array<RestoredColumn, 14> movement_columns = {{
    {"id", integer},           {"rental_id", optional_id}, {"client_name", text},      {"rental_type", text},
    {"movement_date", text},   {"type", text},             {"amount", number},         {"days_count", integer},
    {"remaining_days", integer}, {"remaining_amount", number}, {"note", text},         {"created_at", text},
    {"payment_method", payment_method}, {"payment_reference", optional_text},
}};

constexpr std::array<RestoredColumn, 6> cash_close_columns = {{
    {"id", integer},       {"close_date", text}, {"counted", number},
    {"expected", number},  {"note", text},       {"created_at", text},
}};

// A deposit's amounts are whole ariary; a document of an earlier version has no deposits.
constexpr std::array<RestoredColumn, 14> deposit_columns = {{
    {"id", integer},          {"rental_id", optional_id},     {"kind", text},            {"amount", integer},
    {"reference", text},      {"document", text},             {"deposit_date", text},    {"note", text},
    {"returned_date", optional_text}, {"returned_amount", integer}, {"kept_amount", integer},
    {"kept_reason", optional_text}, {"created_at", text},           {"returned_at", optional_text},
}};

constexpr std::array<RestoredColumn, 8> follow_up_columns = {{
    {"id", integer},   {"rental_id", optional_id},    {"date", text},               {"channel", text},
    {"note", text},    {"promise_date", optional_text}, {"promise_amount", optional_number}, {"created_at", text},
}};

// The fleet register: a document written before it gives no vehicle.
constexpr std::array<RestoredColumn, 16> vehicle_columns = {{
    {"id", integer},           {"type", text},              {"label", text},
    {"plate", optional_text},  {"chassis_number", text},    {"engine_number", text},
    {"colour", text},          {"year", optional_id},       {"purchase_date", text},
    {"purchase_price", optional_id}, {"status", text},      {"notes", text},
    {"ceded_rental_id", optional_id}, {"ceded_date", optional_text}, {"status_before_cession", optional_text},
    {"created_at", text},
}};

constexpr std::array<RestoredColumn, 8> paper_columns = {{
    {"id", integer},     {"vehicle_id", integer},  {"kind", text}, {"number", text},
    {"valid_from", text}, {"valid_until", text},   {"note", text}, {"created_at", text},
}};

constexpr std::array<RestoredColumn, 9> service_columns = {{
    {"id", integer},         {"vehicle_id", integer}, {"date", text},  {"kind", text},   {"cost", integer},
    {"odometer", optional_id}, {"garage", text},      {"note", text},  {"created_at", text},
}};

// Restored in this order, after the tables were emptied in this order. A
// document without closes, deposits, follow-ups or vehicles leaves none.
constexpr std::array<RestoredTable, 9> restored_tables = {{
    {"rental_clients", client_columns},
    {"rentals", dossier_columns},
    {"rental_movements", movement_columns},
    {"cash_closes", cash_close_columns},
    {"rental_deposits", deposit_columns},
    {"rental_follow_ups", follow_up_columns},
    {"vehicles", vehicle_columns},
    {"vehicle_papers", paper_columns},
    {"vehicle_services", service_columns},
}};


std::string replacing_insert(const RestoredTable& table) {
  std::string names;
  std::string places;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) {
      names += ", ";
      places += ", ";
    }
    names += table.columns[i].name;
    places += "?" + std::to_string(i + 1);
  }
  return "INSERT OR REPLACE INTO " + std::string(table.name) + " (" + names + ") VALUES (" + places + ")";
}

void bind_optional_number(Statement& statement, int position, const json& element, std::string_view name) {
  const auto found = element.is_object() ? element.find(name) : element.end();
  if (element.is_object() && found != element.end() && found->is_number() && std::isfinite(found->get<double>())) {
    statement.bind(position, found->get<double>());
  } else {
    statement.bind_null(position);
  }
}

void bind_member(Statement& statement, int position, const json& element, const RestoredColumn& column) {
  switch (column.reading) {
    case text: statement.bind(position, body_text_field(element, column.name)); break;
    case integer: statement.bind(position, ledger::integer_value(element, column.name, 0)); break;
    case number: statement.bind(position, ledger::number_value(element, column.name)); break;
    case optional_id: statement.bind(position, ledger::optional_id(element, column.name)); break;
    case optional_text: statement.bind(position, optional_text_field(element, column.name)); break;
    case payment_method: statement.bind(position, ledger::restored_payment_method(element)); break;
    case optional_number: bind_optional_number(statement, position, element, column.name); break;
  }
}

Done restore_rows(const Database& db, const RestoredTable& table, const json& document) {
  const auto rows = document.find(table.name);
  if (rows == document.end() || !rows->is_array()) return {};
  auto statement = db.prepare(replacing_insert(table));
  if (!statement) return std::unexpected(statement.error());
  for (const json& element : *rows) {
    sqlite3_reset(statement->raw());
    for (std::size_t i = 0; i < table.columns.size(); ++i)
      bind_member(*statement, static_cast<int>(i + 1), element, table.columns[i]);
    if (auto inserted = statement->run(); !inserted) return inserted;
  }
  return {};
}

// A PIN setting never receives a plain PIN: a non-empty value that is not a
// PIN record becomes the record of that text.
std::expected<std::string, Failure> stored_setting_value(std::string_view key, std::string value) {
  if (!is_pin_setting(key) || value.empty() || is_pin_record(value)) return value;
  return make_pin_record(value);
}

Done restore_settings(const Database& db, const json& document) {
  const auto entries = document.find("settings");
  if (entries == document.end() || !entries->is_array()) return {};
  auto statement = db.prepare(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (!statement) return std::unexpected(statement.error());
  for (const json& entry : *entries) {
    const std::string key = body_text_field(entry, "key");
    auto value = stored_setting_value(key, body_text_field(entry, "value"));
    if (!value) return std::unexpected(value.error());
    sqlite3_reset(statement->raw());
    if (auto written = statement->bind(1, key).bind(2, *value).run(); !written) return written;
  }
  return {};
}

RecordForm form_of(std::string_view table) {
  if (table == "rental_clients") return client_form();
  if (table == "rentals") return dossier_form();
  if (table == "cash_closes") return cash_close_form();
  if (table == "rental_deposits") return deposit_form();
  if (table == "rental_follow_ups") return follow_up_form();
  if (table == "vehicles") return fleet::vehicle_form();
  if (table == "vehicle_papers") return fleet::paper_form();
  if (table == "vehicle_services") return fleet::service_form();
  return movement_form();
}

// Every restored row must read back under its record form. A text can change
// kind on its way into the store (a created_at that spells a number becomes a
// number in its DATETIME column), and such a row would make every later list
// and the backup itself fail: the document is then refused as a whole.
Done rows_read_back(const Database& db, const RestoredTable& table) {
  auto statement = db.prepare("SELECT * FROM " + std::string(table.name));
  if (!statement) return std::unexpected(statement.error());
  const RecordForm form = form_of(table.name);
  const std::vector<int> columns = record_columns(*statement, form);
  std::vector<ColumnValue> values;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
    if (auto read = read_row_values(*statement, form, columns, values); !read)
      return std::unexpected("Document de sauvegarde refusé : " + read.error());
  }
}

Done replace_store_contents(const Database& db, const json& document) {
  for (const std::string_view table : record_tables) {
    if (auto emptied = db.execute("DELETE FROM " + std::string(table)); !emptied) return emptied;
  }
  for (const RestoredTable& table : restored_tables) {
    if (auto restored = restore_rows(db, table, document); !restored) return restored;
    if (auto readable = rows_read_back(db, table); !readable) return readable;
  }
  return restore_settings(db, document);
}

}  // namespace

std::expected<json, Failure> document_of_restore_body(const json& body) {
  if (body.is_object()) return body;
  if (!body.is_string()) return std::unexpected("Le document de sauvegarde n’est pas un objet JSON.");
  auto document = parse_json_text(body.get_ref<const std::string&>());
  if (!document) return std::unexpected(document.error());
  if (!document->is_object()) return std::unexpected("Le document de sauvegarde n’est pas un objet JSON.");
  return document;
}

Done restore_document(const Database& db, const json& document) {
  return in_transaction(db, [&]() -> Done { return replace_store_contents(db, document); });
}

CommandOutcome restore_store(const RouteContext& context) {
  auto document = document_of_restore_body(context.body);
  if (!document) return command_failure(document.error());
  if (auto copied = copy_before_change(context.db, CopyReason::before_restore, context.clock); !copied) {
    return command_failure(copied.error());
  }
  if (auto restored = restore_document(context.db, *document); !restored) return command_failure(restored.error());
  rotate_copies_after_change(context.db, context.clock);
  return success_true();
}

}  // namespace vora::store
