// Backup of a large store: 10000 dossiers with 500000 movements (50 each),
// about what a busy agency accumulates over many years.
//
//   BackupRequest       the whole request cycle of GET /api/backup/rentals
//                       (open, initialise, read, close) plus the JSON text of
//                       the answer, as the host hands it to the page
//   BackupDocumentRead  the writing of the document's text alone, on an open
//                       connection
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <string>

#include "store/backup_document.hpp"
#include "support/bench_store.hpp"

namespace {

using vora::bench::BenchStore;
using vora::bench::fail;
using vora::bench::must;
using vora::store::Database;

// Ids run from 1 to this count, and large_store fills both tables from the same range, so each
// movement finds its dossier.
constexpr int dossier_count = 10000;
constexpr int movements_per_dossier = 50;

// Writes one client per dossier under the same id, so client_id can simply repeat id. A single
// prepared statement serves all the client rows, and only the id and the family name change
// between them.
void insert_dossiers(const Database& db) {
  auto client = db.prepare(
      "INSERT INTO rental_clients (id, rental_type, nom, prenoms, birth_date, cin, address, phone, created_at) "
      "VALUES (?1, 'moto', ?2, 'Jean Marie', '1990-04-12', '101 202 303 404', 'Lot II A 12 Antsirabe', "
      "'034 12 345 67', '2021-03-01 09:00:00')");
  if (!client) fail("préparation des insertions");
  vora::bench::DossierWriter dossiers(db);
  for (int id = 1; id <= dossier_count; ++id) {
    const std::string name = "Rakoto " + std::to_string(id);
    // SQLite refuses new bindings on a statement that has been stepped until it is reset. On the
    // first pass the statement has not run yet and the reset changes nothing.
    sqlite3_reset(client->raw());
    must(client->bind(1, id).bind(2, name).run());
    // Notes go to every third dossier and completion to every fourth, so dossier 12 has both,
    // dossier 9 only notes and dossier 8 only completion.
    dossiers.add({.id = id,
                  .client_id = id,
                  .name = name + " Jean Marie",
                  .brand = "Honda Wave 110",
                  .daily_rate = 8000,
                  .type = "moto",
                  .start_date = "2021-03-01",
                  .end_date = "2022-03-01",
                  .contract_days = 300,
                  .paid_days = 120,
                  .notes = id % 3 == 0 ? "APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS" : "",
                  .is_completed = id % 4 == 0 ? 1 : 0,
                  .created_at = "2021-03-01 09:15:00"});
  }
}

void insert_movements(const Database& db) {
  vora::bench::MovementWriter movements(db);
  for (int dossier = 1; dossier <= dossier_count; ++dossier) {
    // Must spell the name exactly as insert_dossiers does, since the movement row carries its own
    // copy of it.
    const std::string name = "Rakoto " + std::to_string(dossier) + " Jean Marie";
    for (int line = 0; line < movements_per_dossier; ++line) {
      const bool creation = line == 0;
      movements.add({.rental_id = dossier,
                     .client_name = name,
                     .rental_type = "moto",
                     .movement_date = "2021-06-15",
                     .type = creation ? "creation" : "versement",
                     .amount = creation ? 0.0 : 16000.0,
                     .days_count = creation ? 0 : 2,
                     .remaining_days = 300 - 2 * line,
                     .remaining_amount = 8000.0 * (300 - 2 * line),
                     .note = creation ? "Création du dossier location" : "",
                     .created_at = "2021-06-15 10:30:00"});
    }
  }
}

// A store file made once per process, in one transaction, and removed with
// its folder when the process ends.
std::filesystem::path large_store() {
  // The first caller pays for the fill. Both benchmarks call this before their timed loop starts,
  // so the fill stays out of the measurements.
  static const BenchStore store([](const Database& db) {
    insert_dossiers(db);
    insert_movements(db);
  });
  return store.file();
}

// Linux gives ru_maxrss in KiB, hence the single division by 1024. It is a high-water mark for the
// whole process, so it also includes the store's fill and any benchmark run earlier. If getrusage
// fails, the zeroed struct yields 0.
double peak_memory_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BackupRequest(benchmark::State& state) {
  const vora::NativeRequest request{"/api/backup/rentals", "GET", nullptr};
  const std::size_t answer_bytes =
      vora::bench::run_request_cycles(state, large_store(), request, vora::bench::bench_settings());
  state.counters["answer_MiB"] = static_cast<double>(answer_bytes) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = peak_memory_mib();
}

void BackupDocumentRead(benchmark::State& state) {
  // Opened once outside the loop, so that opening and closing are not part of the time.
  auto db = vora::store::open_store(large_store());
  if (!db) fail(db.error());
  for (auto _ : state) {
    auto document = vora::store::backup_document_text(*db);
    if (!document) {
      // The library requires leaving the loop once a run is marked as skipped, hence the return.
      state.SkipWithError(document.error().c_str());
      return;
    }
    // Keeps the compiler from dropping the text as an unused result.
    benchmark::DoNotOptimize(document->data());
  }
}

BENCHMARK(BackupRequest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BackupDocumentRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
