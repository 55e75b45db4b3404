#pragma once
// Thin RAII layer over one SQLite connection. Every call reports failure as a
// value carrying SQLite's own message; nothing here throws.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vora::store {

using Failure = std::string;  // the store's own message, no prefix
using Done = std::expected<void, Failure>;

class Statement;

class Database {
 public:
  Database() = default;
  explicit Database(sqlite3* handle) : handle_(handle) {}
  Database(Database&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  sqlite3* handle() const { return handle_; }
  std::string last_error() const;

  // Runs one or more statements without parameters.
  Done execute(std::string_view sql) const;
  std::expected<Statement, Failure> prepare(std::string_view sql) const;
  std::int64_t last_insert_id() const;

 private:
  sqlite3* handle_ = nullptr;
};

// Opens read-write, creating the file when missing, with a busy timeout of
// 5000 ms and no other pragma. The connection must be used by one thread at a
// time (SQLite's multi-thread mode: it takes no lock of its own on each call).
std::expected<Database, Failure> open_store(const std::filesystem::path& path);

// One prepared statement. bind_* take 1-based parameter positions.
class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Statement(Statement&& other) noexcept
      : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), bind_failure_(std::move(other.bind_failure_)) {}
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind_null(int index);
  // NULL when the value is absent.
  Statement& bind(int index, std::optional<std::int64_t> value) {
    return value ? bind(index, *value) : bind_null(index);
  }
  Statement& bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, std::string_view(*value)) : bind_null(index);
  }

  // Steps once: true when a row is available, false when done.
  std::expected<bool, Failure> step();
  // Steps to the end, for statements that return no row.
  Done run();

  int column_count() const;
  int column_index(std::string_view name) const;  // -1 when absent
  int column_type(int column) const;              // SQLITE_INTEGER, SQLITE_FLOAT, ...
  std::int64_t column_int(int column) const;
  double column_double(int column) const;
  std::string column_text(int column) const;
  // The text of a column without a copy: valid until the statement steps again.
  std::string_view column_text_view(int column) const;
  sqlite3_stmt* raw() const { return stmt_; }

 private:
  Failure failure() const;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  Failure bind_failure_;
};

// Convenience: first column of the first row as an integer, nullopt when there
// is no row or the value is NULL.
std::expected<std::optional<std::int64_t>, Failure> query_integer(const Database& db, std::string_view sql,
                                                                 std::optional<std::int64_t> parameter = std::nullopt);

// Runs a callable inside one write transaction: commits when it succeeds, rolls
// back (leaving the store exactly as before) when it fails. The transaction
// takes the write lock at once (BEGIN IMMEDIATE): a body that reads and then
// writes never meets another writer half-way, so two overlapping writers wait
// on the busy timeout instead of one failing with "database is locked".
template <typename Body>
auto in_transaction(const Database& db, Body&& body) -> decltype(body()) {
  if (auto begun = db.execute("BEGIN IMMEDIATE"); !begun) return std::unexpected(begun.error());
  auto outcome = body();
  if (!outcome) {
    (void)db.execute("ROLLBACK");
    return outcome;
  }
  if (auto committed = db.execute("COMMIT"); !committed) {
    (void)db.execute("ROLLBACK");
    return std::unexpected(committed.error());
  }
  return outcome;
}

// Runs the reads of a callable inside one read transaction: every statement
// sees the same state of the store, and the file is locked and checked once
// instead of once per statement. The shared lock comes with the first read
// (BEGIN DEFERRED) and is held until the callable returns.
template <typename Body>
auto in_read_transaction(const Database& db, Body&& body) -> decltype(body()) {
  if (auto begun = db.execute("BEGIN DEFERRED"); !begun) return std::unexpected(begun.error());
  auto outcome = std::forward<Body>(body)();
  // Nothing was written: ending the transaction either way leaves the store as it is.
  (void)db.execute(outcome ? "COMMIT" : "ROLLBACK");
  return outcome;
}

}  // namespace vora::store
