/*
 * Gives each SQLite connection and statement a single owner that releases it, and turns result
 * codes into values carrying a message. open_store yields a Database, whose prepare yields
 * Statements that borrow its connection pointer to read error texts. Binds can be chained because
 * they report nothing themselves: a failure is held until step, which run and query_integer both
 * go through.
 */
#include "store/database.hpp"

#include "store/utf8_path.hpp"

namespace vora::store {

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    // Unlike sqlite3_close, this accepts a connection with statements still open and frees it when
    // the last is finalised, so a Statement may be destroyed after its Database.
    if (handle_) sqlite3_close_v2(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Database::~Database() {
  if (handle_) sqlite3_close_v2(handle_);
}

std::string Database::last_error() const {
  // A default-built or moved-from Database has no handle to ask, so it gets a fixed text.
  return handle_ ? sqlite3_errmsg(handle_) : "base de données non ouverte";
}

Done Database::execute(std::string_view sql) const {
  char* message = nullptr;
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The text is copied before SQLite's buffer is freed; freeing a null message does nothing.
    Failure failure = message ? message : last_error();
    sqlite3_free(message);
    return std::unexpected(failure);
  }
  return {};
}

std::expected<Statement, Failure> Database::prepare(std::string_view sql) const {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed, so `sql` needs no terminating zero. Only its first statement is
  // compiled.
  if (sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    return std::unexpected(last_error());
  }
  return Statement(handle_, stmt);
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(handle_); }

std::expected<Database, Failure> open_store(const std::filesystem::path& path) {
  sqlite3* handle = nullptr;
  // A connection serves one request on one thread and is never shared, so
  // SQLite need not lock it on every call (a fifth of a large listing's time).
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(utf8_of(path).c_str(), &handle, flags, nullptr);
  // Takes ownership before the test, so a handle from a failed open is closed too. The handle is
  // null only when SQLite could not allocate it, and then the message must come from the code
  // alone.
  Database db(handle);
  if (code != SQLITE_OK) {
    return std::unexpected(handle ? std::string(sqlite3_errmsg(handle)) : std::string(sqlite3_errstr(code)));
  }
  sqlite3_busy_timeout(handle, 5000);
  return db;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (stmt_) sqlite3_finalize(stmt_);
    db_ = other.db_;
    // Emptying the source keeps its destructor from finalising the same statement a second time.
    stmt_ = std::exchange(other.stmt_, nullptr);
    bind_failure_ = std::move(other.bind_failure_);
  }
  return *this;
}

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

namespace {
bool bound(int code) { return code == SQLITE_OK; }
}  // namespace

// Here and in the other binds, only the first failure is kept, as a later one would hide the
// cause.
Statement& Statement::bind(int index, std::int64_t value) {
  if (!bound(sqlite3_bind_int64(stmt_, index, value)) && bind_failure_.empty()) bind_failure_ = sqlite3_errmsg(db_);
  return *this;
}

Statement& Statement::bind(int index, double value) {
  if (!bound(sqlite3_bind_double(stmt_, index, value)) && bind_failure_.empty()) bind_failure_ = sqlite3_errmsg(db_);
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before the
  // statement runs.
  if (!bound(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8)) &&
      bind_failure_.empty())
    bind_failure_ = sqlite3_errmsg(db_);
  return *this;
}

Statement& Statement::bind_null(int index) {
  if (!bound(sqlite3_bind_null(stmt_, index)) && bind_failure_.empty()) bind_failure_ = sqlite3_errmsg(db_);
  return *this;
}

Failure Statement::failure() const { return sqlite3_errmsg(db_); }

std::expected<bool, Failure> Statement::step() {
  // Stops a statement with a failed bind from running with that parameter unset. The failure is
  // not cleared, so each later step is refused as well.
  if (!bind_failure_.empty()) return std::unexpected(bind_failure_);
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return std::unexpected(failure());
}

// Any rows are stepped over and lost; the first failure ends the loop.
Done Statement::run() {
  while (true) {
    auto row = step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
  }
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

int Statement::column_index(std::string_view name) const {
  const int count = column_count();
  for (int i = 0; i < count; ++i) {
    // The comparison is case-sensitive, and with duplicate names the leftmost column wins.
    if (name == sqlite3_column_name(stmt_, i)) return i;
  }
  return -1;
}

int Statement::column_type(int column) const { return sqlite3_column_type(stmt_, column); }
std::int64_t Statement::column_int(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::column_double(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::column_text(int column) const {
  // Asked for before the size, because this call may convert the value to UTF-8 and the byte count
  // must be that of the converted text. NULL comes back as an empty string; column_type tells the
  // two apart.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string_view Statement::column_text_view(int column) const {
  // Same order as in column_text, but the view points into SQLite's own memory, so it must not
  // outlive the statement either.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

std::expected<std::optional<std::int64_t>, Failure> query_integer(const Database& db, std::string_view sql,
                                                                 std::optional<std::int64_t> parameter) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  if (parameter) statement->bind(1, *parameter);
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  // The type is tested first because SQLite reads NULL as the integer 0, which would look like a
  // real value.
  if (!*row || statement->column_type(0) == SQLITE_NULL) return std::optional<std::int64_t>{};
  return std::optional<std::int64_t>{statement->column_int(0)};
}

}  // namespace vora::store
