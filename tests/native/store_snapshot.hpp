#pragma once
// Test helper: every row of the four tables and SQLite's id counters, as JSON,
// to check that a failed or refused request left the store exactly as it was.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "support/temp_store.hpp"

namespace vora::testing {

// Every row of a query as an array of its column values.
inline json query_rows(const store::Database& db, std::string_view sql) {
  auto statement = db.prepare(sql);
  EXPECT_TRUE(statement.has_value());
  if (!statement) return nullptr;
  json rows = json::array();
  while (true) {
    auto row = statement->step();
    EXPECT_TRUE(row.has_value());
    if (!row || !*row) return rows;
    json values = json::array();
    for (int column = 0; column < statement->column_count(); ++column) {
      switch (statement->column_type(column)) {
        case SQLITE_NULL: values.push_back(nullptr); break;
        case SQLITE_INTEGER: values.push_back(statement->column_int(column)); break;
        case SQLITE_FLOAT: values.push_back(statement->column_double(column)); break;
        default: values.push_back(statement->column_text(column)); break;
      }
    }
    rows.push_back(std::move(values));
  }
}

inline json table_rows(const store::Database& db, std::string_view table) {
  return query_rows(db, "SELECT * FROM " + std::string(table) + " ORDER BY 1");
}

inline json store_snapshot(const TempStore& store) {
  const auto db = store.open();
  json snapshot = json::object();
  for (const std::string_view table :
       std::array<std::string_view, 5>{"settings", "rental_clients", "rentals", "rental_movements", "sqlite_sequence"})
    snapshot[std::string(table)] = table_rows(db, table);
  return snapshot;
}

}  // namespace vora::testing
