#include "store/schema.hpp"

#include <array>
#include <map>
#include <set>
#include <string>

#include "store/client_listing_index.hpp"
#include "store/contract_clauses.hpp"
#include "store/pin_record.hpp"

namespace vora::store {

namespace {

constexpr std::string_view create_tables = R"sql(
CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT
);
CREATE TABLE IF NOT EXISTS rental_clients (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  rental_type TEXT NOT NULL,
  nom TEXT NOT NULL,
  prenoms TEXT NOT NULL,
  birth_date TEXT,
  birth_place TEXT,
  cin TEXT,
  cin_date TEXT,
  cin_place TEXT,
  duplicata_date TEXT,
  duplicata_place TEXT,
  address TEXT,
  phone TEXT,
  pieces_json TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS rentals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  client_id INTEGER,
  name TEXT NOT NULL,
  brand TEXT NOT NULL,
  daily_rate INTEGER NOT NULL,
  type TEXT NOT NULL,
  start_date TEXT NOT NULL,
  end_date TEXT,
  contract_days INTEGER DEFAULT 0,
  paid_days INTEGER DEFAULT 0,
  notes TEXT,
  is_completed INTEGER DEFAULT 0,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS rental_movements (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  rental_id INTEGER,
  client_name TEXT NOT NULL,
  rental_type TEXT,
  movement_date TEXT NOT NULL,
  type TEXT NOT NULL,
  amount REAL DEFAULT 0,
  days_count INTEGER DEFAULT 0,
  remaining_days INTEGER DEFAULT 0,
  remaining_amount REAL DEFAULT 0,
  note TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  payment_method TEXT,
  payment_reference TEXT
);
CREATE TABLE IF NOT EXISTS cash_closes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  close_date TEXT NOT NULL,
  counted REAL DEFAULT 0,
  expected REAL DEFAULT 0,
  note TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS rental_deposits (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  rental_id INTEGER,
  kind TEXT NOT NULL,
  amount INTEGER DEFAULT 0,
  reference TEXT,
  document TEXT,
  deposit_date TEXT NOT NULL,
  note TEXT,
  returned_date TEXT,
  returned_amount INTEGER DEFAULT 0,
  kept_amount INTEGER DEFAULT 0,
  kept_reason TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  returned_at DATETIME
);
CREATE TABLE IF NOT EXISTS rental_follow_ups (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  rental_id INTEGER,
  date TEXT NOT NULL,
  channel TEXT NOT NULL,
  note TEXT,
  promise_date TEXT,
  promise_amount REAL,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS vehicles (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT NOT NULL,
  label TEXT NOT NULL,
  plate TEXT,
  chassis_number TEXT,
  engine_number TEXT,
  colour TEXT,
  year INTEGER,
  purchase_date TEXT,
  purchase_price INTEGER,
  status TEXT NOT NULL DEFAULT 'disponible',
  notes TEXT,
  ceded_rental_id INTEGER,
  ceded_date TEXT,
  status_before_cession TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS vehicle_papers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  vehicle_id INTEGER NOT NULL,
  kind TEXT NOT NULL,
  number TEXT,
  valid_from TEXT,
  valid_until TEXT,
  note TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS vehicle_services (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  vehicle_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  kind TEXT NOT NULL,
  cost INTEGER DEFAULT 0,
  odometer INTEGER,
  garage TEXT,
  note TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
)sql";

constexpr std::array table_names = {"settings",          "rental_clients",  "rentals",  "rental_movements",
                                   "cash_closes",       "rental_deposits", "rental_follow_ups",
                                   "vehicles",          "vehicle_papers",  "vehicle_services"};

// Columns that stores written before them lack: each is added in place, with
// NULL in every existing row. A program that does not know them keeps working
// on the upgraded store, since its statements name the columns they use and
// its inserts leave these NULL.
struct AddedColumn {
  const char* table;
  const char* column;
  std::string_view addition;
};

constexpr AddedColumn added_columns[] = {
    {"rental_movements", "payment_method", "ALTER TABLE rental_movements ADD COLUMN payment_method TEXT"},
    {"rental_movements", "payment_reference", "ALTER TABLE rental_movements ADD COLUMN payment_reference TEXT"},
    {"rentals", "vehicle_id", "ALTER TABLE rentals ADD COLUMN vehicle_id INTEGER"},
};

// Indexes of the ledger's reads. Plain indexes change no answer, and a store
// that has them still opens with a version of the program that does not know them.
struct StoreIndex {
  std::string_view name;
  std::string_view creation;
};

constexpr std::array<StoreIndex, 9> store_indexes = {{
    // One dossier's movements: its payment total, its history, its undo. Within
    // one dossier the index keeps the table's order, so sums add as before.
    {"rental_movements_dossier", "CREATE INDEX IF NOT EXISTS rental_movements_dossier ON rental_movements(rental_id)"},
    // The movement list in its order without sorting the whole table.
    {"rental_movements_date", "CREATE INDEX IF NOT EXISTS rental_movements_date ON rental_movements(movement_date)"},
    // The history's ids of some tabs, newest first, read from the index alone.
    {"rental_movements_tab_date",
     "CREATE INDEX IF NOT EXISTS rental_movements_tab_date ON rental_movements(rental_type, movement_date)"},
    // Every dossier's payments, grouped by dossier and in id order inside it, with
    // what their sums read: the dossier list's totals and day sums come from the
    // index alone, without reading or sorting the table.
    {"rental_movements_payments",
     "CREATE INDEX IF NOT EXISTS rental_movements_payments ON rental_movements(rental_id, id, amount, movement_date) "
     "WHERE type IN ('versement','paiement_capitaux')"},
    // A payment reference looked up within its mode, before a payment is saved.
    {"rental_movements_reference",
     "CREATE INDEX IF NOT EXISTS rental_movements_reference ON rental_movements(payment_method, payment_reference) "
     "WHERE payment_reference IS NOT NULL"},
    // The closes of one day.
    {"cash_closes_date", "CREATE INDEX IF NOT EXISTS cash_closes_date ON cash_closes(close_date)"},
    // The client register without its photographs (client_listing_index.hpp).
    {client_listing_index_name, client_listing_index_creation},
    // The deposits still held, per dossier: the dossier list's deposit_held from the index alone.
    {"rental_deposits_held",
     "CREATE INDEX IF NOT EXISTS rental_deposits_held ON rental_deposits(rental_id, amount) WHERE returned_date IS NULL"},
    // One dossier's deposits.
    {"rental_deposits_dossier", "CREATE INDEX IF NOT EXISTS rental_deposits_dossier ON rental_deposits(rental_id)"},
}};

// Looks the table up in the connection's schema, without preparing any SQL.
bool table_exists(const Database& db, const char* name) {
  return sqlite3_table_column_metadata(db.handle(), "main", name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr) == SQLITE_OK;
}

bool column_exists(const Database& db, const char* table, const char* column) {
  return sqlite3_table_column_metadata(db.handle(), "main", table, column, nullptr, nullptr, nullptr, nullptr,
                                       nullptr) == SQLITE_OK;
}

// Adds the columns that are missing. Another connection may add one between
// the look and the addition: its failure then leaves the column there, which
// is all that is wanted.
Done add_missing_columns(const Database& db) {
  for (const AddedColumn& added : added_columns) {
    if (column_exists(db, added.table, added.column)) continue;
    if (auto altered = db.execute(added.addition); !altered && !column_exists(db, added.table, added.column))
      return altered;
  }
  return {};
}

bool all_tables_exist(const Database& db) {
  for (const char* name : table_names)
    if (!table_exists(db, name)) return false;
  return true;
}

struct DefaultSetting {
  std::string_view key;
  std::string_view value;  // empty for PIN settings: they get a record of the initial PIN
};

constexpr std::array<DefaultSetting, 8> default_settings = {{
    {"rental_moto_rates", "7000,8000,10000,12000,13000,32000"},
    {"rental_bike_rates", "4000"},
    {"rental_custom_tabs", "[]"},
    {master_password_key, {}},
    {edit_password_key, {}},
    {contract_clauses_sale_key, contract_clauses_sale},
    {contract_clauses_daily_key, contract_clauses_daily},
    {contract_clauses_onetime_key, contract_clauses_onetime},
}};

// What an initialised store already has: the default keys with what they
// hold (a key is absent when it has no row; a NULL value reads as "") and the
// indexes present.
struct StoreContents {
  std::map<std::string, std::string, std::less<>> settings;
  std::set<std::string, std::less<>> indexes;
};

// "?first, …" for `count` parameters.
std::string parameter_list(std::size_t first, std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i) list += (i > 0 ? ", ?" : "?") + std::to_string(first + i);
  return list;
}

// Both in one statement, so that an initialised store costs one read: one
// parameter per default key, then one per index.
const std::string& store_contents_query() {
  static const std::string query =
      "SELECT 0, key, value FROM settings WHERE key IN (" + parameter_list(1, default_settings.size()) +
      ") UNION ALL SELECT 1, name, NULL FROM sqlite_master WHERE type = 'index' AND name IN (" +
      parameter_list(default_settings.size() + 1, store_indexes.size()) + ")";
  return query;
}

std::expected<StoreContents, Failure> read_store_contents(const Database& db) {
  auto statement = db.prepare(store_contents_query());
  if (!statement) return std::unexpected(statement.error());
  int parameter = 1;
  for (const DefaultSetting& setting : default_settings) statement->bind(parameter++, setting.key);
  for (const StoreIndex& index : store_indexes) statement->bind(parameter++, index.name);
  StoreContents contents;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return contents;
    if (statement->column_int(0) == 1) {
      contents.indexes.insert(statement->column_text(1));
      continue;
    }
    contents.settings[statement->column_text(1)] =
        statement->column_type(2) == SQLITE_NULL ? std::string() : statement->column_text(2);
  }
}

// Creates the indexes that are missing. One that cannot be made (a full disk)
// leaves the reads slower, not wrong, so its failure does not stop the request.
void create_missing_indexes(const Database& db, const std::set<std::string, std::less<>>& present) {
  for (const StoreIndex& index : store_indexes) {
    if (!present.contains(index.name)) (void)db.execute(index.creation);
  }
}

Done write_setting_value(const Database& db, std::string_view sql, std::string_view key, std::string_view value) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  return statement->bind(1, key).bind(2, value).run();
}

std::expected<std::string, Failure> default_value(const DefaultSetting& setting, std::string_view initial_pin) {
  if (!is_pin_setting(setting.key)) return std::string(setting.value);
  return make_pin_record(initial_pin);
}

}  // namespace

Done initialise_store(const Database& db, std::string_view initial_pin) {
  // The creation batch would leave existing tables alone anyway; skipping it
  // when all of them exist saves compiling four statements on every request.
  if (!all_tables_exist(db)) {
    if (auto created = db.execute(create_tables); !created) return created;
  }
  // Before the indexes, which name the added columns.
  if (auto added = add_missing_columns(db); !added) return added;
  // Only missing keys and indexes are made, so an initialised store costs one
  // read here and no key derivation.
  auto contents = read_store_contents(db);
  if (!contents) return std::unexpected(contents.error());
  create_missing_indexes(db, contents->indexes);
  const auto& present = contents->settings;
  for (const DefaultSetting& setting : default_settings) {
    if (present.contains(setting.key)) continue;
    auto value = default_value(setting, initial_pin);
    if (!value) return std::unexpected(value.error());
    if (auto inserted = write_setting_value(db, "INSERT OR IGNORE INTO settings (key, value) VALUES (?, ?)",
                                            setting.key, *value);
        !inserted)
      return inserted;
  }
  for (const std::string_view key : {master_password_key, edit_password_key}) {
    const auto stored = present.find(key);
    if (stored == present.end() || stored->second.empty() || is_pin_record(stored->second)) continue;
    auto record = make_pin_record(stored->second);
    if (!record) return std::unexpected(record.error());
    if (auto updated = write_setting_value(db, "UPDATE settings SET value = ?2 WHERE key = ?1", key, *record);
        !updated)
      return updated;
  }
  return {};
}

}  // namespace vora::store
