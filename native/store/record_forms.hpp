#pragma once
// The JSON forms of stored rows: one member per column, named like the column,
// with strict reading rules. A value of an unexpected kind is a read failure.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace vora::store {

using json = nlohmann::json;

enum class ColumnKind {
  text,     // must be TEXT
  integer,  // must be INTEGER
  number,   // INTEGER or REAL, written as a floating-point number
};

enum class WhenNull {
  fails,      // NULL is a read failure
  gives_null, // NULL is written as null
  gives_zero, // NULL is written as 0 (or 0.0 for numbers)
};

struct ColumnForm {
  std::string_view name;
  ColumnKind kind;
  WhenNull when_null;
};

using RecordForm = std::span<const ColumnForm>;

RecordForm client_form();
RecordForm dossier_form();
RecordForm movement_form();
// One row of `cash_closes`: a count of the cash drawer at the end of a day.
RecordForm cash_close_form();
// One row of `rental_deposits`: a deposit left on a dossier, and how it was given back.
RecordForm deposit_form();
// One row of `rental_follow_ups`: a call, visit or message to a late client,
// with the promise to pay it brought back.
RecordForm follow_up_form();

// One column of the current row as its form reads it.
struct ColumnValue {
  enum class Kind { null, integer, real, text };
  Kind kind = Kind::null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;  // the statement's own bytes: valid until it steps again
};

// The value of one column under its form's rules (`position` from
// record_columns), or the read failure.
std::expected<ColumnValue, Failure> read_column_value(const Statement& statement, const ColumnForm& column,
                                                      int position);
// Every column of the current row, in form order, into `values`; the first read
// failure fails the row.
Done read_row_values(const Statement& statement, RecordForm form, std::span<const int> columns,
                     std::vector<ColumnValue>& values);

nlohmann::json json_of(const ColumnValue& value);
// The JSON text nlohmann dumps for json_of(value).
void append_json(std::string& out, const ColumnValue& value);

// The positions of the form's columns in ascending name order: the order of
// the members of a record object.
std::vector<std::size_t> name_order(RecordForm form);

// Reads the current row of a statement into a record, columns found by name.
// `columns` caches the column positions: compute it once per statement with
// record_columns.
std::vector<int> record_columns(const Statement& statement, RecordForm form);
std::expected<json, Failure> read_record(const Statement& statement, RecordForm form,
                                         std::span<const int> columns);

// Every row of a prepared statement as an array of records, in query order; the
// first read failure fails the whole list.
std::expected<json, Failure> read_record_list(Statement& statement, RecordForm form);
std::expected<json, Failure> record_list(const Database& db, std::string_view sql, RecordForm form);

// The same lists written straight to JSON text, byte for byte the text
// nlohmann dumps for read_record_list's value, with the same failures. On a
// failure `out` holds a partial text that the caller drops.
Done append_record_list(std::string& out, Statement& statement, RecordForm form);
std::expected<std::string, Failure> record_list_text(const Database& db, std::string_view sql, RecordForm form);

// The first row of the statement as a record, or null when there is none.
std::expected<json, Failure> read_optional_record(Statement& statement, RecordForm form);

}  // namespace vora::store
