// The dossier list and a payment on stores of two sizes:
//   small  1000 dossiers,  50000 movements  (about a year of a busy agency)
//   large 10000 dossiers, 500000 movements  (many years)
//
//   ListDossiersRequest/N   the whole request cycle of GET /api/rentals
//                           (open, initialise, list, figures, close) and
//                           the answer line handed to the page
//   ListDossiersRawSql/N    the smallest SQL giving the same information: the
//                           list query and one grouped SUM of the payments,
//                           stepped through the sqlite3 library on an open
//                           connection, every column read
//   PaymentRequest          POST /api/rentals/{id}/payment on the large store
//   ListMovementsRequest/N  GET /api/rental-movements, for reference
//   ListMovementsRawSql/N   its query alone, stepped as ListDossiersRawSql does
//
// The ratio to report is ListDossiersRequest / ListDossiersRawSql per size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "router/request_cycle.hpp"
#include "store/schema.hpp"

namespace {

using vora::store::Database;

constexpr std::string_view bench_pin = "2749";
constexpr std::string_view bench_now = "2025-03-01 10:00:00";
constexpr int movements_per_dossier = 50;

void fail(std::string_view what) {
  std::fprintf(stderr, "ledger_bench: %.*s\n", static_cast<int>(what.size()), what.data());
  std::exit(1);
}

void must(const vora::store::Done& done) {
  if (!done) fail(done.error());
}

const char* dossier_notes(int id) {
  switch (id % 5) {
    case 0: return "APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS";
    case 1: return "APP_MODE=ONE_TIME";
    case 2: return "ANCIEN_CONTRAT_CAHIER|DEPART=2024-06-03|NOTE=reprise";
    default: return "";
  }
}

void insert_dossiers(const Database& db, int count) {
  auto dossier = db.prepare(
      "INSERT INTO rentals (id, client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
      "paid_days, notes, is_completed, created_at) VALUES (?1, ?1, ?2, 'Honda Wave 110', ?3, 'moto', ?4, "
      "'2025-06-01', 300, 0, ?5, ?6, ?7)");
  if (!dossier) fail(dossier.error());
  for (int id = 1; id <= count; ++id) {
    const std::string day = std::to_string(10 + id % 18);
    sqlite3_reset(dossier->raw());
    must(dossier->bind(1, id)
             .bind(2, "Rakoto " + std::to_string(id) + " Jean Marie")
             .bind(3, 7000 + 1000 * (id % 6))
             .bind(4, "2024-05-" + day)
             .bind(5, dossier_notes(id))
             .bind(6, id % 4 == 0 ? 1 : 0)
             .bind(7, "2024-05-" + day + " 09:15:00")
             .run());
  }
}

void insert_movements(const Database& db, int dossiers) {
  auto movement = db.prepare(
      "INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, amount, "
      "days_count, remaining_days, remaining_amount, note, created_at) VALUES (?1, ?2, 'moto', ?3, ?4, "
      "?5, ?6, ?7, ?8, ?9, '2024-06-15 10:30:00')");
  if (!movement) fail(movement.error());
  for (int dossier = 1; dossier <= dossiers; ++dossier) {
    const std::string name = "Rakoto " + std::to_string(dossier) + " Jean Marie";
    for (int line = 0; line < movements_per_dossier; ++line) {
      const bool creation = line == 0;
      const char* type = creation ? "creation" : line % 17 == 0 ? "modification" : "versement";
      sqlite3_reset(movement->raw());
      must(movement->bind(1, dossier)
               .bind(2, name)
               .bind(3, "2024-06-" + std::to_string(10 + line % 20))
               .bind(4, type)
               .bind(5, creation ? 0.0 : 16000.0)
               .bind(6, creation ? 0 : 2)
               .bind(7, 300 - 2 * line)
               .bind(8, 8000.0 * (300 - 2 * line))
               .bind(9, creation ? "Création du dossier location" : "")
               .run());
    }
  }
}

// A store file made once per process and size, in one transaction, removed
// with its folder when the process ends.
class LedgerStore {
 public:
  explicit LedgerStore(int dossiers) {
    std::string folder = (std::filesystem::temp_directory_path() / "vora-ledger-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) fail("dossier temporaire");
    folder_ = folder;
    auto db = vora::store::open_store(file());
    if (!db) fail(db.error());
    must(vora::store::initialise_store(*db, bench_pin));
    must(vora::store::in_transaction(*db, [&]() -> vora::store::Done {
      insert_dossiers(*db, dossiers);
      insert_movements(*db, dossiers);
      return {};
    }));
  }
  ~LedgerStore() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LedgerStore(const LedgerStore&) = delete;
  LedgerStore& operator=(const LedgerStore&) = delete;
  std::filesystem::path file() const { return folder_ / "credits.db"; }

 private:
  std::filesystem::path folder_;
};

// Read-only stores for the listings, and a separate large one that payments write to.
std::filesystem::path listing_store(int dossiers) {
  static std::map<int, LedgerStore> stores;
  auto found = stores.find(dossiers);
  if (found == stores.end()) found = stores.try_emplace(dossiers, dossiers).first;
  return found->second.file();
}

std::filesystem::path payment_store() {
  static const LedgerStore store(10000);
  return store.file();
}

vora::CycleSettings bench_settings() {
  vora::CycleSettings settings;
  auto clock = vora::store::LocalClock::fixed_at(bench_now);
  if (!clock) fail(clock.error());
  settings.clock = *clock;
  settings.initial_pin = std::string(bench_pin);
  return settings;
}

void run_request(benchmark::State& state, const std::filesystem::path& file, const vora::NativeRequest& request) {
  const auto locate = vora::database_at(file);
  const vora::CycleSettings settings = bench_settings();
  for (auto _ : state) {
    auto outcome = vora::native_data_request(locate, request, settings);
    if (!outcome) {
      state.SkipWithError(outcome.error().c_str());
      return;
    }
    const std::string answer = vora::response_text(std::move(*outcome));
    benchmark::DoNotOptimize(answer.data());
  }
}

void ListDossiersRequest(benchmark::State& state) {
  run_request(state, listing_store(static_cast<int>(state.range(0))), {"/api/rentals", "GET", nullptr});
}

void ListMovementsRequest(benchmark::State& state) {
  run_request(state, listing_store(static_cast<int>(state.range(0))), {"/api/rental-movements", "GET", nullptr});
}

// Every column of every row, read as its stored kind.
std::int64_t step_all(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db));
  std::int64_t touched = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
      switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: touched += sqlite3_column_int64(statement, column); break;
        case SQLITE_FLOAT: touched += static_cast<std::int64_t>(sqlite3_column_double(statement, column)); break;
        case SQLITE_TEXT: touched += sqlite3_column_bytes(statement, column); break;
        default: break;
      }
    }
  }
  sqlite3_finalize(statement);
  return touched;
}

void ListDossiersRawSql(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(listing_store(static_cast<int>(state.range(0))).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    fail("ouverture");
  }
  for (auto _ : state) {
    std::int64_t touched = step_all(db, "SELECT * FROM rentals ORDER BY is_completed ASC, created_at DESC, id DESC");
    touched += step_all(db,
                        "SELECT rental_id, SUM(amount) FROM rental_movements "
                        "WHERE type IN ('versement','paiement_capitaux') GROUP BY rental_id");
    benchmark::DoNotOptimize(touched);
  }
  sqlite3_close(db);
}

void ListMovementsRawSql(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(listing_store(static_cast<int>(state.range(0))).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    fail("ouverture");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(step_all(db, "SELECT * FROM rental_movements ORDER BY movement_date DESC, id DESC"));
  }
  sqlite3_close(db);
}

void PaymentRequest(benchmark::State& state) {
  const auto file = payment_store();
  int dossier = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dossier = dossier % 10000 + 1;
    const vora::NativeRequest request{"/api/rentals/" + std::to_string(dossier) + "/payment", "POST",
                                      vora::json{{"amount", 8000}, {"date", "2025-03-01"}, {"note", "bench"}}};
    state.ResumeTiming();
    const auto outcome = vora::native_data_request(vora::database_at(file), request, bench_settings());
    if (!outcome || outcome->status != 200) {
      state.SkipWithError(outcome ? vora::response_text(*outcome).c_str() : outcome.error().c_str());
      return;
    }
  }
}

BENCHMARK(ListDossiersRequest)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ListDossiersRawSql)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ListMovementsRequest)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ListMovementsRawSql)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PaymentRequest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
