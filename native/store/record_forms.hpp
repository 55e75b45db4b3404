#pragma once
// The JSON forms of stored rows: one member per column, named like the column,
// with strict reading rules. A value of an unexpected kind is a read failure.

#include <expected>
#include <span>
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

// The first row of the statement as a record, or null when there is none.
std::expected<json, Failure> read_optional_record(Statement& statement, RecordForm form);

}  // namespace vora::store
