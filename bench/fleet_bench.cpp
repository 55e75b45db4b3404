// The fleet register on a store of many years: 10000 dossiers (a third of
// them on a vehicle), 300 vehicles, each with 8 papers (two years of renewed
// insurance and inspection) and 40 services.
//
//   ListVehiclesRequest   GET /api/vehicles: every vehicle with its holder,
//                         next paper and services' total (the register opening)
//   PaperAlertsRequest    GET /api/vehicles/alerts (the home screen's line)
//   ListServicesRequest   GET /api/vehicles/{id}/services (a vehicle opened)
//   OpenDossierOnVehicle  POST /api/rentals with a vehicle_id, held-vehicle check included
#include <benchmark/benchmark.h>

#include <string>

#include "support/bench_store.hpp"

namespace {

using vora::bench::BenchStore;
using vora::bench::fail;
using vora::store::Database;

// Must agree with the 300 written out in fleet_rows_sql, which cannot refer to this constant.
constexpr int vehicle_count = 300;

// Each statement counts with a recursive query and derives its columns from i. Every third dossier
// has a vehicle, always one of 1, 4, ... 298; the last 300 dossiers are open, so those 100
// vehicles have one open dossier each. Papers come in blocks of 300, one per vehicle, alternating
// the kind and moving 6 months every two blocks: i = 600 is an assurance for vehicle 1 from
// 2023-09-01 to 2024-03-01. Services come in 40 such blocks, 30 days and 900 on the odometer
// apart.
constexpr std::string_view fleet_rows_sql = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, end_date, contract_days, is_completed, created_at,
                     vehicle_id)
SELECT i, 'Rakoto ' || i, 'Honda CG 125', 8000, 'moto', '2024-05-01', '2025-06-01', 300,
       CASE WHEN i > 9700 THEN 0 ELSE 1 END, '2024-05-01 09:00:00', CASE WHEN i % 3 = 0 THEN i % 300 + 1 END
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO vehicles (id, type, label, plate, chassis_number, status, created_at)
SELECT i, 'moto', 'Honda CG 125', printf('%04d TBA', i), 'ME4JC' || i,
       CASE WHEN i % 10 = 0 THEN 'cede' WHEN i % 17 = 0 THEN 'en_reparation' ELSE 'disponible' END, '2024-01-01 08:00:00'
FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2399)
INSERT INTO vehicle_papers (vehicle_id, kind, number, valid_from, valid_until, created_at)
SELECT i % 300 + 1, CASE WHEN i / 300 % 2 = 0 THEN 'assurance' ELSE 'visite_technique' END, 'N-' || i,
       date('2023-03-01', '+' || (i / 600 * 6) || ' months'), date('2023-09-01', '+' || (i / 600 * 6 + i % 40) || ' months'),
       '2024-01-01 08:00:00'
FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11999)
INSERT INTO vehicle_services (vehicle_id, date, kind, cost, odometer, garage, created_at)
SELECT i % 300 + 1, date('2021-01-01', '+' || (i / 300 * 30) || ' days'), 'vidange', 15000, i / 300 * 900,
       'Garage Zafy', '2024-01-01 08:00:00'
FROM n;
)sql";

// Filled once per process and shared by the three GET benchmarks; the one that writes keeps its
// own store.
std::filesystem::path fleet_store() {
  static const BenchStore store([](const Database& db) { vora::bench::must(db.execute(fleet_rows_sql)); });
  return store.file();
}

// The fixed day matters because papers expire by date: with the real clock, the same store would
// give different answers over time.
vora::CycleSettings fixed_settings() {
  vora::CycleSettings settings = vora::bench::bench_settings();
  auto clock = vora::store::LocalClock::fixed_at("2025-03-01 10:00:00");
  if (!clock) fail(clock.error());
  settings.clock = *clock;
  return settings;
}

void ListVehiclesRequest(benchmark::State& state) {
  vora::bench::run_request_cycles(state, fleet_store(), {"/api/vehicles", "GET", nullptr}, fixed_settings());
}

// The date in the query is the same day as the fixed clock.
void PaperAlertsRequest(benchmark::State& state) {
  vora::bench::run_request_cycles(state, fleet_store(), {"/api/vehicles/alerts?date=2025-03-01", "GET", nullptr},
                                  fixed_settings());
}

// Vehicle 150 owns 40 of the 12000 service rows, like any other vehicle.
void ListServicesRequest(benchmark::State& state) {
  vora::bench::run_request_cycles(state, fleet_store(), {"/api/vehicles/150/services", "GET", nullptr},
                                  fixed_settings());
}

// Each creation takes a vehicle that no open dossier holds: the store grows by
// one dossier per round, the vehicles go round.
void OpenDossierOnVehicle(benchmark::State& state) {
  // Not static, unlike fleet_store: each call of this function starts from a freshly filled store,
  // so dossiers added by an earlier call don't accumulate. Filling it happens before the timed
  // loop.
  const BenchStore store([](const Database& db) { vora::bench::must(db.execute(fleet_rows_sql)); });
  const vora::CycleSettings settings = fixed_settings();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Rounds 0 to 299 give vehicles 1 to 300, and round 300 comes back to vehicle 1.
    const int vehicle = round++ % vehicle_count + 1;
    {
      // The inner block closes this connection before timing resumes, so the measured request
      // opens the store by itself.
      auto db = vora::store::open_store(store.file());
      if (!db) fail(db.error());
      // Completes whatever dossier is open on the vehicle: the one from the filling, such as
      // dossier 9900 on vehicle 1, or the one created 300 rounds earlier. Without it the
      // held-vehicle check would find the vehicle taken.
      vora::bench::must(db->execute("UPDATE rentals SET is_completed=1 WHERE vehicle_id=" + std::to_string(vehicle)));
    }
    const vora::NativeRequest request{"/api/rentals", "POST",
                                      vora::json{{"name", "Rabe"}, {"brand", "Honda"}, {"daily_rate", 8000},
                                                 {"type", "moto"}, {"start_date", "2025-03-01"},
                                                 {"end_date", "2026-03-01"}, {"vehicle_id", vehicle}}};
    state.ResumeTiming();
    // Given the file and not a connection, so the whole request is timed, opening included.
    const auto outcome = vora::native_data_request(vora::database_at(store.file()), request, settings);
    // A refused creation ends the benchmark with the answer as its error, so refusals are never
    // timed as creations.
    if (!outcome || outcome->status != 200) {
      state.SkipWithError(outcome ? vora::response_text(*outcome).c_str() : outcome.error().c_str());
      return;
    }
  }
}

BENCHMARK(ListVehiclesRequest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PaperAlertsRequest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ListServicesRequest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Three repetitions instead of five, each of them paying for a newly filled store.
BENCHMARK(OpenDossierOnVehicle)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
