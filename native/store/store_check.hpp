#pragma once
// Whether an SQLite file can be trusted as the store: it opens, it is a
// database, SQLite's quick check finds nothing wrong, and its tables of
// clients, dossiers, movements and settings can be read. The check only
// reads; a file that fails it is never written to.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace vora::store {

// What a sound store holds, as the copies list shows it.
struct StoreCounts {
  std::int64_t clients = 0;
  std::int64_t dossiers = 0;
  std::int64_t payments = 0;  // "versement" and "paiement_capitaux" movements
};

// Why a file is not a sound store: in French, for the person at the desk
// ("ce fichier n’est pas une base de données SQLite (…)"), and as the store's
// own message, which a request on that file fails with ("file is not a
// database", "database disk image is malformed").
struct StoreDamage {
  std::string description;
  std::string store_message;
};

// Opens the file read-only (never creating it). With `quick_check`, runs
// SQLite's quick check first (it reads every page: tenths of a second on a
// large store); without it, only counts the rows.
std::expected<StoreCounts, StoreDamage> check_store_file(const std::filesystem::path& file, bool quick_check);

// The counts of an open connection's store.
std::expected<StoreCounts, StoreDamage> count_store_rows(const Database& db);

nlohmann::json counts_json(const StoreCounts& counts);

}  // namespace vora::store
