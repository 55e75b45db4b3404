/*
 * Turns rows of prepared SQLite statements into JSON, either as nlohmann values or as text
 * appended to a string. A constant table for each kind of record gives the column names, kinds and
 * null rules, and read_column_value applies them on both routes, so both admit and refuse the same
 * rows. Column positions are looked up once per statement and run parallel to the form, index for
 * index. Text values remain views of the current row, so a row is converted or written before the
 * next step. The first failure is handed up and ends the read.
 */
#include "store/record_forms.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "store/json_text_writer.hpp"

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

// An absent client_id or vehicle_id stays null, so it cannot be taken for id 0, while absent day
// counts and is_completed read as 0.
constexpr std::array<ColumnForm, 14> dossier_columns = {{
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
    {"vehicle_id", integer, gives_null},
}};

// Both amounts are of kind number, so a stored INTEGER 5000 and a stored REAL 5000.0 give the same
// JSON, 5000.0.
constexpr std::array<ColumnForm, 14> movement_columns = {{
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
    {"payment_method", text, gives_null},
    {"payment_reference", text, gives_null},
}};

constexpr std::array<ColumnForm, 6> cash_close_columns = {{
    {"id", integer, fails},
    {"close_date", text, fails},
    {"counted", number, gives_zero},
    {"expected", number, gives_zero},
    {"note", text, gives_null},
    {"created_at", text, gives_null},
}};

// Amounts here are of kind integer, unlike those of movements: a stored REAL such as 1500.5 fails
// the read instead of being rounded.
constexpr std::array<ColumnForm, 14> deposit_columns = {{
    {"id", integer, fails},
    {"rental_id", integer, gives_null},
    {"kind", text, fails},
    {"amount", integer, gives_zero},
    {"reference", text, gives_null},
    {"document", text, gives_null},
    {"deposit_date", text, fails},
    {"note", text, gives_null},
    {"returned_date", text, gives_null},
    {"returned_amount", integer, gives_zero},
    {"kept_amount", integer, gives_zero},
    {"kept_reason", text, gives_null},
    {"created_at", text, gives_null},
    {"returned_at", text, gives_null},
}};

// A null promise_amount stays null, which keeps "no amount promised" apart from a promise of 0.
constexpr std::array<ColumnForm, 8> follow_up_columns = {{
    {"id", integer, fails},
    {"rental_id", integer, gives_null},
    {"date", text, fails},
    {"channel", text, fails},
    {"note", text, gives_null},
    {"promise_date", text, gives_null},
    {"promise_amount", number, gives_null},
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

ColumnValue null_value() { return {}; }
ColumnValue integer_value(std::int64_t value) { return {ColumnValue::Kind::integer, value, 0, {}}; }
ColumnValue real_value(double value) { return {ColumnValue::Kind::real, 0, value, {}}; }
ColumnValue text_value(std::string_view value) { return {ColumnValue::Kind::text, 0, 0, value}; }

// The zero takes the column's own kind, 0.0 for number and 0 otherwise, so a member keeps one JSON
// type from row to row. A text column with gives_zero would come out as integer 0; no form above
// pairs the two.
std::expected<ColumnValue, Failure> read_null(const ColumnForm& column) {
  switch (column.when_null) {
    case gives_null: return null_value();
    case gives_zero: return column.kind == number ? real_value(0.0) : integer_value(0);
    case fails: break;
  }
  // Reached for a column marked fails; the message then ends in "NULL" as the kind found.
  return std::unexpected(unexpected_kind(column.name, SQLITE_NULL));
}

}  // namespace

RecordForm client_form() { return client_columns; }
RecordForm dossier_form() { return dossier_columns; }
RecordForm movement_form() { return movement_columns; }
RecordForm cash_close_form() { return cash_close_columns; }
RecordForm deposit_form() { return deposit_columns; }
RecordForm follow_up_form() { return follow_up_columns; }

std::expected<ColumnValue, Failure> read_column_value(const Statement& statement, const ColumnForm& column,
                                                      int position) {
  // A negative position means the query did not return the column. That fails even where NULL is
  // allowed, so a forgotten column is not mistaken for an empty one.
  if (position < 0) return std::unexpected("colonne absente : " + std::string(column.name));
  const int type = statement.column_type(position);
  // NULL is settled before the kind is looked at, since it would match none of the cases below.
  if (type == SQLITE_NULL) return read_null(column);
  switch (column.kind) {
    case text:
      if (type == SQLITE_TEXT) return text_value(statement.column_text_view(position));
      break;
    case integer:
      if (type == SQLITE_INTEGER) return integer_value(statement.column_int(position));
      break;
    case number:
      // Integers are widened to double here, so 5 becomes 5.0; beyond 2^53 not every integer keeps
      // its exact value.
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return real_value(statement.column_double(position));
      break;
  }
  return std::unexpected(unexpected_kind(column.name, type));
}

// The caller must give one position per form column, in the same order, as record_columns does;
// the sizes are not compared. After a failure, `values` holds only the columns read before it.
Done read_row_values(const Statement& statement, RecordForm form, std::span<const int> columns,
                     std::vector<ColumnValue>& values) {
  values.clear();
  for (std::size_t i = 0; i < form.size(); ++i) {
    auto value = read_column_value(statement, form[i], columns[i]);
    if (!value) return std::unexpected(value.error());
    values.push_back(*value);
  }
  return {};
}

json json_of(const ColumnValue& value) {
  switch (value.kind) {
    case ColumnValue::Kind::integer: return json(value.integer);
    case ColumnValue::Kind::real: return json(value.real);
    // The view is copied into a string, so the JSON value outlives the row it came from.
    case ColumnValue::Kind::text: return json(std::string(value.text));
    case ColumnValue::Kind::null: break;
  }
  return json(nullptr);
}

// Each kind must be written as json_of would have it dumped, so a change to one of the two
// functions needs the same change in the other.
void append_json(std::string& out, const ColumnValue& value) {
  switch (value.kind) {
    case ColumnValue::Kind::integer: append_json_integer(out, value.integer); return;
    case ColumnValue::Kind::real: append_json_real(out, value.real); return;
    case ColumnValue::Kind::text: append_json_string(out, value.text); return;
    case ColumnValue::Kind::null: append_json_null(out); return;
  }
}

// nlohmann's default object keeps its members sorted by name, and the text route has to follow
// that. For the cash close form the result is 1, 2, 5, 3, 0, 4: close_date, counted, created_at,
// expected, id, note.
std::vector<std::size_t> name_order(RecordForm form) {
  std::vector<std::size_t> order(form.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return form[a].name < form[b].name; });
  return order;
}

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
    auto value = read_column_value(statement, form[i], columns[i]);
    if (!value) return std::unexpected(value.error());
    record.emplace(std::string(form[i].name), json_of(*value));
  }
  return record;
}

std::expected<json, Failure> read_record_list(Statement& statement, RecordForm form) {
  const std::vector<int> columns = record_columns(statement, form);
  json list = json::array();
  while (true) {
    auto row = statement.step();
    // The outer result tells whether the step failed, the inner one whether a row was found; a
    // query without rows gives an empty array.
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

Done append_record_list(std::string& out, Statement& statement, RecordForm form) {
  const std::vector<int> columns = record_columns(statement, form);
  const std::vector<std::size_t> order = name_order(form);
  std::vector<ColumnValue> values;
  values.reserve(form.size());
  out += '[';
  for (bool first = true;; first = false) {
    auto row = statement.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    // The whole row is read before its brace is written, so a refused value never leaves a
    // half-written object, though earlier rows are already in `out`.
    if (auto read = read_row_values(statement, form, columns, values); !read) return read;
    if (!first) out += ',';
    out += '{';
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i > 0) out += ',';
      append_json_member_name(out, form[order[i]].name);
      // `values` is in form order, so the sorted index picks both the name and its value.
      append_json(out, values[order[i]]);
    }
    out += '}';
  }
  out += ']';
  return {};
}

std::expected<std::string, Failure> record_list_text(const Database& db, std::string_view sql, RecordForm form) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  std::string text;
  // The text is local, so a partial list is dropped with it on failure.
  if (auto written = append_record_list(text, *statement, form); !written) return std::unexpected(written.error());
  return text;
}

std::expected<json, Failure> read_optional_record(Statement& statement, RecordForm form) {
  auto row = statement.step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return json(nullptr);
  // Columns are looked up only once a row exists, so an empty result gives null even if the query
  // lacks a column of the form. Further rows are left unread.
  return read_record(statement, form, record_columns(statement, form));
}

}  // namespace vora::store
