#include "store/schema.hpp"

#include <array>
#include <map>
#include <string>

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
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
)sql";

constexpr std::array<const char*, 4> table_names = {"settings", "rental_clients", "rentals", "rental_movements"};

// Looks the table up in the connection's schema, without preparing any SQL.
bool table_exists(const Database& db, const char* name) {
  return sqlite3_table_column_metadata(db.handle(), "main", name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr) == SQLITE_OK;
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

constexpr std::array<DefaultSetting, 5> default_settings = {{
    {"rental_moto_rates", "7000,8000,10000,12000,13000,32000"},
    {"rental_bike_rates", "4000"},
    {"rental_custom_tabs", "[]"},
    {master_password_key, {}},
    {edit_password_key, {}},
}};

// What the default keys hold now (a key is absent when it has no row;
// a NULL value reads as "").
std::expected<std::map<std::string, std::string, std::less<>>, Failure> read_default_keys(const Database& db) {
  auto statement = db.prepare("SELECT key, value FROM settings WHERE key IN (?, ?, ?, ?, ?)");
  if (!statement) return std::unexpected(statement.error());
  for (int i = 0; i < static_cast<int>(default_settings.size()); ++i)
    statement->bind(i + 1, default_settings[static_cast<std::size_t>(i)].key);
  std::map<std::string, std::string, std::less<>> present;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return present;
    present[statement->column_text(0)] =
        statement->column_type(1) == SQLITE_NULL ? std::string() : statement->column_text(1);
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
  // when all four exist saves compiling four statements on every request.
  if (!all_tables_exist(db)) {
    if (auto created = db.execute(create_tables); !created) return created;
  }
  // Only missing keys are inserted, so an initialised store costs one read
  // here and no key derivation.
  auto present = read_default_keys(db);
  if (!present) return std::unexpected(present.error());
  for (const DefaultSetting& setting : default_settings) {
    if (present->contains(setting.key)) continue;
    auto value = default_value(setting, initial_pin);
    if (!value) return std::unexpected(value.error());
    if (auto inserted = write_setting_value(db, "INSERT OR IGNORE INTO settings (key, value) VALUES (?, ?)",
                                            setting.key, *value);
        !inserted)
      return inserted;
  }
  for (const std::string_view key : {master_password_key, edit_password_key}) {
    const auto stored = present->find(key);
    if (stored == present->end() || stored->second.empty() || is_pin_record(stored->second)) continue;
    auto record = make_pin_record(stored->second);
    if (!record) return std::unexpected(record.error());
    if (auto updated = write_setting_value(db, "UPDATE settings SET value = ?2 WHERE key = ?1", key, *record);
        !updated)
      return updated;
  }
  return {};
}

}  // namespace vora::store
