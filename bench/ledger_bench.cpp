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

#include <map>
#include <string>

#include "support/bench_store.hpp"

namespace {

using vora::bench::BenchStore;
using vora::bench::fail;
using vora::store::Database;

constexpr std::string_view bench_now = "2025-03-01 10:00:00";
constexpr int movements_per_dossier = 50;

const char* dossier_notes(int id) {
  switch (id % 5) {
    case 0: return "APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS";
    case 1: return "APP_MODE=ONE_TIME";
    case 2: return "ANCIEN_CONTRAT_CAHIER|DEPART=2024-06-03|NOTE=reprise";
    default: return "";
  }
}

void insert_dossiers(const Database& db, int count) {
  vora::bench::DossierWriter dossiers(db);
  for (int id = 1; id <= count; ++id) {
    const std::string day = std::to_string(10 + id % 18);
    dossiers.add({.id = id,
                  .client_id = id,
                  .name = "Rakoto " + std::to_string(id) + " Jean Marie",
                  .brand = "Honda Wave 110",
                  .daily_rate = 7000 + 1000 * (id % 6),
                  .type = "moto",
                  .start_date = "2024-05-" + day,
                  .end_date = "2025-06-01",
                  .contract_days = 300,
                  .paid_days = 0,
                  .notes = dossier_notes(id),
                  .is_completed = id % 4 == 0 ? 1 : 0,
                  .created_at = "2024-05-" + day + " 09:15:00"});
  }
}

void insert_movements(const Database& db, int dossiers) {
  vora::bench::MovementWriter movements(db);
  for (int dossier = 1; dossier <= dossiers; ++dossier) {
    const std::string name = "Rakoto " + std::to_string(dossier) + " Jean Marie";
    for (int line = 0; line < movements_per_dossier; ++line) {
      const bool creation = line == 0;
      movements.add({.rental_id = dossier,
                     .client_name = name,
                     .rental_type = "moto",
                     .movement_date = "2024-06-" + std::to_string(10 + line % 20),
                     .type = creation ? "creation" : line % 17 == 0 ? "modification" : "versement",
                     .amount = creation ? 0.0 : 16000.0,
                     .days_count = creation ? 0 : 2,
                     .remaining_days = 300 - 2 * line,
                     .remaining_amount = 8000.0 * (300 - 2 * line),
                     .note = creation ? "Création du dossier location" : "",
                     .created_at = "2024-06-15 10:30:00"});
    }
  }
}

// The rows of a store with that many dossiers, written in one transaction.
BenchStore::Fill ledger_rows(int dossiers) {
  return [dossiers](const Database& db) {
    insert_dossiers(db, dossiers);
    insert_movements(db, dossiers);
  };
}

// Read-only stores for the listings, and a separate large one that payments
// write to; each made once per process and size, removed when the process ends.
std::filesystem::path listing_store(int dossiers) {
  static std::map<int, BenchStore> stores;
  auto found = stores.find(dossiers);
  if (found == stores.end()) found = stores.try_emplace(dossiers, ledger_rows(dossiers)).first;
  return found->second.file();
}

std::filesystem::path payment_store() {
  static const BenchStore store(ledger_rows(10000));
  return store.file();
}

vora::CycleSettings bench_settings() {
  vora::CycleSettings settings = vora::bench::bench_settings();
  auto clock = vora::store::LocalClock::fixed_at(bench_now);
  if (!clock) fail(clock.error());
  settings.clock = *clock;
  return settings;
}

void run_request(benchmark::State& state, const std::filesystem::path& file, const vora::NativeRequest& request) {
  vora::bench::run_request_cycles(state, file, request, bench_settings());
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

// A plain read-only sqlite3 connection to the listing store of that size.
sqlite3* open_listing_store(int dossiers) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(listing_store(dossiers).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    fail("ouverture");
  }
  return db;
}

void ListDossiersRawSql(benchmark::State& state) {
  sqlite3* db = open_listing_store(static_cast<int>(state.range(0)));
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
  sqlite3* db = open_listing_store(static_cast<int>(state.range(0)));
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
