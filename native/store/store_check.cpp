/*
 * Decides whether a file can serve as the store by opening it read-only, optionally running
 * SQLite's own check, then counting rows in the tables the program needs. Each step stops at its
 * first failure, which damage_of turns into a description and SQLite's message. The counting step
 * also works alone on a connection that is already open.
 */
#include "store/store_check.hpp"

#include "store/utf8_path.hpp"

namespace vora::store {

namespace {

// The settings count is not handed on; it is there so that a file without a readable settings
// table fails the query.
constexpr std::string_view counts_query =
    "SELECT (SELECT count(*) FROM rental_clients), (SELECT count(*) FROM rentals), "
    "(SELECT count(*) FROM rental_movements WHERE type IN ('versement','paiement_capitaux')), "
    "(SELECT count(*) FROM settings)";

// Call it right after the failing step: SQLite keeps only the error of the latest call on a
// connection. `what` is used when the code is neither of the two recognised ones, such as a locked
// file.
StoreDamage damage_of(const Database& db, std::string_view what) {
  const int code = sqlite3_errcode(db.handle());
  const std::string detail = db.last_error();
  if (code == SQLITE_NOTADB) return {"ce fichier n’est pas une base de données SQLite (" + detail + ")", detail};
  if (code == SQLITE_CORRUPT) return {"le contenu du fichier est abîmé (" + detail + ")", detail};
  return {std::string(what) + " (" + detail + ")", detail};
}

std::expected<void, StoreDamage> run_quick_check(const Database& db) {
  auto check = db.prepare("PRAGMA quick_check(1)");
  if (!check) return std::unexpected(damage_of(db, "le fichier ne peut pas être lu"));
  const auto row = check->step();
  if (!row) return std::unexpected(damage_of(db, "le fichier ne peut pas être lu"));
  const std::string verdict = *row ? check->column_text(0) : "";
  // Damage found by the check arrives as a row of text, not as an error code, so the store's
  // message is built from SQLITE_CORRUPT. No row at all leaves the verdict empty and also counts
  // as damage.
  if (verdict != "ok") {
    return std::unexpected(StoreDamage{"le contrôle de SQLite a trouvé le contenu abîmé (" + verdict + ")",
                                       sqlite3_errstr(SQLITE_CORRUPT)});
  }
  return {};
}

}  // namespace

std::expected<StoreCounts, StoreDamage> count_store_rows(const Database& db) {
  auto counts = db.prepare(counts_query);
  if (!counts) return std::unexpected(damage_of(db, "les tables du fichier ne peuvent pas être lues"));
  const auto row = counts->step();
  if (!row || !*row) return std::unexpected(damage_of(db, "les tables du fichier ne peuvent pas être lues"));
  return StoreCounts{counts->column_int(0), counts->column_int(1), counts->column_int(2)};
}

std::expected<StoreCounts, StoreDamage> check_store_file(const std::filesystem::path& file, bool quick_check) {
  sqlite3* handle = nullptr;
  const int code = sqlite3_open_v2(utf8_of(file).c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  // Wrapped before the code is tested, because SQLite normally provides a handle even when opening
  // fails, and damage_of reads the message from it.
  Database db(handle);
  if (code != SQLITE_OK) return std::unexpected(damage_of(db, "le fichier ne peut pas être ouvert"));
  sqlite3_busy_timeout(handle, 5000);
  if (quick_check) {
    if (auto checked = run_quick_check(db); !checked) return std::unexpected(checked.error());
  }
  return count_store_rows(db);
}

nlohmann::json counts_json(const StoreCounts& counts) {
  return {{"clients", counts.clients}, {"dossiers", counts.dossiers}, {"payments", counts.payments}};
}

}  // namespace vora::store
