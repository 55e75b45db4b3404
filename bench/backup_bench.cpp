// Backup of a large store: 10000 dossiers with 500000 movements (50 each),
// about what a busy agency accumulates over many years.
//
//   BackupRequest       the whole request cycle of GET /api/backup/rentals
//                       (open, initialise, read, close) plus the JSON text of
//                       the answer, as the host hands it to the page
//   BackupDocumentRead  the writing of the document's text alone, on an open
//                       connection
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "router/request_cycle.hpp"
#include "store/backup_document.hpp"
#include "store/schema.hpp"

namespace {

using vora::store::Database;

constexpr int dossier_count = 10000;
constexpr int movements_per_dossier = 50;
constexpr std::string_view bench_pin = "2749";

void fail(std::string_view what) {
  std::fprintf(stderr, "backup_bench: %.*s\n", static_cast<int>(what.size()), what.data());
  std::exit(1);
}

void must(const vora::store::Done& done) {
  if (!done) fail(done.error());
}

void insert_dossiers(const Database& db) {
  auto dossier = db.prepare(
      "INSERT INTO rentals (id, client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
      "paid_days, notes, is_completed, created_at) VALUES (?1, ?2, ?3, 'Honda Wave 110', 8000, 'moto', "
      "'2021-03-01', '2022-03-01', 300, 120, ?4, ?5, '2021-03-01 09:15:00')");
  auto client = db.prepare(
      "INSERT INTO rental_clients (id, rental_type, nom, prenoms, birth_date, cin, address, phone, created_at) "
      "VALUES (?1, 'moto', ?2, 'Jean Marie', '1990-04-12', '101 202 303 404', 'Lot II A 12 Antsirabe', "
      "'034 12 345 67', '2021-03-01 09:00:00')");
  if (!dossier || !client) fail("préparation des insertions");
  for (int id = 1; id <= dossier_count; ++id) {
    const std::string name = "Rakoto " + std::to_string(id);
    sqlite3_reset(client->raw());
    must(client->bind(1, id).bind(2, name).run());
    sqlite3_reset(dossier->raw());
    must(dossier->bind(1, id)
             .bind(2, id)
             .bind(3, name + " Jean Marie")
             .bind(4, id % 3 == 0 ? "APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS" : "")
             .bind(5, id % 4 == 0 ? 1 : 0)
             .run());
  }
}

void insert_movements(const Database& db) {
  auto movement = db.prepare(
      "INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, amount, "
      "days_count, remaining_days, remaining_amount, note, created_at) VALUES (?1, ?2, 'moto', '2021-06-15', ?3, "
      "?4, ?5, ?6, ?7, ?8, '2021-06-15 10:30:00')");
  if (!movement) fail("préparation des mouvements");
  for (int dossier = 1; dossier <= dossier_count; ++dossier) {
    const std::string name = "Rakoto " + std::to_string(dossier) + " Jean Marie";
    for (int line = 0; line < movements_per_dossier; ++line) {
      const bool creation = line == 0;
      sqlite3_reset(movement->raw());
      must(movement->bind(1, dossier)
               .bind(2, name)
               .bind(3, creation ? "creation" : "versement")
               .bind(4, creation ? 0.0 : 16000.0)
               .bind(5, creation ? 0 : 2)
               .bind(6, 300 - 2 * line)
               .bind(7, 8000.0 * (300 - 2 * line))
               .bind(8, creation ? "Création du dossier location" : "")
               .run());
    }
  }
}

// A store file made once per process, in one transaction, and removed with
// its folder when the process ends.
class LargeStore {
 public:
  LargeStore() {
    std::string folder = (std::filesystem::temp_directory_path() / "vora-backup-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) fail("dossier temporaire");
    folder_ = folder;
    auto db = vora::store::open_store(file());
    if (!db) fail(db.error());
    must(vora::store::initialise_store(*db, bench_pin));
    must(vora::store::in_transaction(*db, [&]() -> vora::store::Done {
      insert_dossiers(*db);
      insert_movements(*db);
      return {};
    }));
  }
  ~LargeStore() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LargeStore(const LargeStore&) = delete;
  LargeStore& operator=(const LargeStore&) = delete;
  std::filesystem::path file() const { return folder_ / "credits.db"; }

 private:
  std::filesystem::path folder_;
};

std::filesystem::path large_store() {
  static const LargeStore store;
  return store.file();
}

double peak_memory_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BackupRequest(benchmark::State& state) {
  const auto locate = vora::database_at(large_store());
  vora::CycleSettings settings;
  settings.initial_pin = std::string(bench_pin);
  const vora::NativeRequest request{"/api/backup/rentals", "GET", nullptr};
  std::size_t answer_bytes = 0;
  for (auto _ : state) {
    auto outcome = vora::native_data_request(locate, request, settings);
    if (!outcome) {
      state.SkipWithError(outcome.error().c_str());
      return;
    }
    const std::string text = vora::response_text(std::move(*outcome));
    answer_bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["answer_MiB"] = static_cast<double>(answer_bytes) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = peak_memory_mib();
}

void BackupDocumentRead(benchmark::State& state) {
  auto db = vora::store::open_store(large_store());
  if (!db) fail(db.error());
  for (auto _ : state) {
    auto document = vora::store::backup_document_text(*db);
    if (!document) {
      state.SkipWithError(document.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(document->data());
  }
}

BENCHMARK(BackupRequest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BackupDocumentRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
