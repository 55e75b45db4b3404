// One request cycle as the application runs it: locate, open, initialise the
// store, route, run the handler, close, write the answer line for the page.
//
//   SettingRequestCycle     GET /api/settings/rental_moto_rates on an
//                           initialised store (goal: well under 1 ms; a cycle
//                           that derived a PIN key would take hundreds)
//   ClientListRequestCycle  GET /api/rental-clients with 1000 clients
//   PinRecordDerivation     one PIN record (the cost that an initialised store
//                           must never pay per request), for comparison
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "store/pin_record.hpp"
#include "support/bench_store.hpp"

namespace {

using vora::bench::BenchStore;
using vora::bench::bench_pin;
using vora::bench::must;
using vora::store::Database;

constexpr int client_count = 1000;

// Clients with every field filled as the client form fills it.
void add_clients(const Database& db, int count) {
  auto insert = db.prepare(
      "INSERT INTO rental_clients (rental_type, nom, prenoms, birth_date, birth_place, cin, cin_date, cin_place, "
      "duplicata_date, duplicata_place, address, phone, pieces_json, created_at) "
      "VALUES ('moto', ?1, 'Jean Aimé', '1990-05-04', 'Antsirabe', ?2, '2010-01-02', 'Antananarivo', '', '', "
      "'Lot II A 12 Ambohijatovo', '034 00 000 00', '[]', ?3)");
  if (!insert) vora::bench::fail(insert.error());
  for (int i = 0; i < count; ++i) {
    char created_at[32];
    std::snprintf(created_at, sizeof created_at, "2024-%02d-%02d 09:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
    sqlite3_reset(insert->raw());
    must(insert->bind(1, "Rakoto " + std::to_string(i)).bind(2, std::to_string(101202300000LL + i)).bind(3, created_at)
             .run());
  }
}

void run_cycles(benchmark::State& state, const std::filesystem::path& file, const vora::NativeRequest& request) {
  vora::bench::run_request_cycles(state, file, request, vora::bench::bench_settings());
}

void SettingRequestCycle(benchmark::State& state) {
  const BenchStore store;
  run_cycles(state, store.file(), vora::NativeRequest{"/api/settings/rental_moto_rates", "GET", nullptr});
}
BENCHMARK(SettingRequestCycle)->Unit(benchmark::kMicrosecond);

void ClientListRequestCycle(benchmark::State& state) {
  const BenchStore store([](const Database& db) { add_clients(db, client_count); });
  run_cycles(state, store.file(), vora::NativeRequest{"/api/rental-clients", "GET", nullptr});
  state.counters["clients"] = client_count;
}
BENCHMARK(ClientListRequestCycle)->Unit(benchmark::kMillisecond);

void PinRecordDerivation(benchmark::State& state) {
  for (auto _ : state) {
    auto record = vora::store::make_pin_record(bench_pin);
    if (!record) {
      state.SkipWithError(record.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(*record);
  }
}
BENCHMARK(PinRecordDerivation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
