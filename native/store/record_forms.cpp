#include "store/record_forms.hpp"

#include <array>
#include <string>

namespace vora::store {

namespace {

using enum ColumnKind;
using enum WhenNull;

constexpr std::array<ColumnForm, 15> client_columns = {{
    {"id", integer, fails},
    {"rental_type", text, fails},
    {"nom", text, fails},
    {"prenoms", text, fails},
    {"birth_date", text, gives_null},
    {"birth_place", text, gives_null},
    {"cin", text, gives_null},
    {"cin_date", text, gives_null},
    {"cin_place", text, gives_null},
    {"duplicata_date", text, gives_null},
    {"duplicata_place", text, gives_null},
    {"address", text, gives_null},
    {"phone", text, gives_null},
    {"pieces_json", text, gives_null},
    {"created_at", text, gives_null},
}};

constexpr std::array<ColumnForm, 13> dossier_columns = {{
    {"id", integer, fails},
    {"client_id", integer, gives_null},
    {"name", text, fails},
    {"brand", text, fails},
    {"daily_rate", integer, fails},
    {"type", text, fails},
    {"start_date", text, fails},
    {"end_date", text, gives_null},
    {"contract_days", integer, gives_zero},
    {"paid_days", integer, gives_zero},
    {"notes", text, gives_null},
    {"is_completed", integer, gives_zero},
    {"created_at", text, gives_null},
}};

constexpr std::array<ColumnForm, 12> movement_columns = {{
    {"id", integer, fails},
    {"rental_id", integer, gives_null},
    {"client_name", text, fails},
    {"rental_type", text, gives_null},
    {"movement_date", text, fails},
    {"type", text, fails},
    {"amount", number, gives_zero},
    {"days_count", integer, gives_zero},
    {"remaining_days", integer, gives_zero},
    {"remaining_amount", number, gives_zero},
    {"note", text, gives_null},
    {"created_at", text, gives_null},
}};

std::string_view storage_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_TEXT: return "TEXT";
    case SQLITE_BLOB: return "BLOB";
    default: return "NULL";
  }
}

Failure unexpected_kind(std::string_view column, int type) {
  return "type de valeur inattendu dans la colonne « " + std::string(column) + " » : " +
         std::string(storage_name(type));
}

std::expected<json, Failure> read_null(const ColumnForm& column) {
  switch (column.when_null) {
    case gives_null: return json(nullptr);
    case gives_zero: return column.kind == number ? json(0.0) : json(0);
    case fails: break;
  }
  return std::unexpected(unexpected_kind(column.name, SQLITE_NULL));
}

std::expected<json, Failure> read_value(const Statement& statement, const ColumnForm& column, int position) {
  if (position < 0) return std::unexpected("colonne absente : " + std::string(column.name));
  const int type = statement.column_type(position);
  if (type == SQLITE_NULL) return read_null(column);
  switch (column.kind) {
    case text:
      if (type == SQLITE_TEXT) return json(statement.column_text(position));
      break;
    case integer:
      if (type == SQLITE_INTEGER) return json(statement.column_int(position));
      break;
    case number:
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return json(statement.column_double(position));
      break;
  }
  return std::unexpected(unexpected_kind(column.name, type));
}

}  // namespace

RecordForm client_form() { return client_columns; }
RecordForm dossier_form() { return dossier_columns; }
RecordForm movement_form() { return movement_columns; }

std::vector<int> record_columns(const Statement& statement, RecordForm form) {
  std::vector<int> positions;
  positions.reserve(form.size());
  for (const ColumnForm& column : form) positions.push_back(statement.column_index(column.name));
  return positions;
}

std::expected<json, Failure> read_record(const Statement& statement, RecordForm form,
                                         std::span<const int> columns) {
  json record = json::object();
  for (std::size_t i = 0; i < form.size(); ++i) {
    auto value = read_value(statement, form[i], columns[i]);
    if (!value) return std::unexpected(value.error());
    record.emplace(std::string(form[i].name), std::move(*value));
  }
  return record;
}

std::expected<json, Failure> read_record_list(Statement& statement, RecordForm form) {
  const std::vector<int> columns = record_columns(statement, form);
  json list = json::array();
  while (true) {
    auto row = statement.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return list;
    auto record = read_record(statement, form, columns);
    if (!record) return std::unexpected(record.error());
    list.push_back(std::move(*record));
  }
}

std::expected<json, Failure> record_list(const Database& db, std::string_view sql, RecordForm form) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  return read_record_list(*statement, form);
}

std::expected<json, Failure> read_optional_record(Statement& statement, RecordForm form) {
  auto row = statement.step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return json(nullptr);
  return read_record(statement, form, record_columns(statement, form));
}

}  // namespace vora::store
