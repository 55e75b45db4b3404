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
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "router/request_cycle.hpp"
#include "store/pin_record.hpp"
#include "store/schema.hpp"

namespace {

constexpr std::string_view bench_pin = "2749";
constexpr int client_count = 1000;

[[noreturn]] void fail(std::string_view what) {
  std::fprintf(stderr, "request_cycle_bench: %.*s\n", static_cast<int>(what.size()), what.data());
  std::exit(1);
}

// A store in its own temporary folder, removed at the end of the run.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail("no temporary folder");
    folder_ = pattern;
    auto db = vora::store::open_store(path());
    if (!db) fail(db.error());
    if (auto done = vora::store::initialise_store(*db, bench_pin); !done) fail(done.error());
  }
  ~BenchStore() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  std::filesystem::path path() const { return folder_ / "credits.db"; }

 private:
  std::filesystem::path folder_;
};

// Clients with every field filled as the client form fills it.
void add_clients(const std::filesystem::path& file, int count) {
  auto db = vora::store::open_store(file);
  if (!db) fail(db.error());
  const auto written = vora::store::in_transaction(*db, [&]() -> vora::store::Done {
    auto insert = db->prepare(
        "INSERT INTO rental_clients (rental_type, nom, prenoms, birth_date, birth_place, cin, cin_date, cin_place, "
        "duplicata_date, duplicata_place, address, phone, pieces_json, created_at) "
        "VALUES ('moto', ?1, 'Jean Aimé', '1990-05-04', 'Antsirabe', ?2, '2010-01-02', 'Antananarivo', '', '', "
        "'Lot II A 12 Ambohijatovo', '034 00 000 00', '[]', ?3)");
    if (!insert) return std::unexpected(insert.error());
    for (int i = 0; i < count; ++i) {
      char created_at[32];
      std::snprintf(created_at, sizeof created_at, "2024-%02d-%02d 09:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
      if (sqlite3_reset(insert->raw()) != SQLITE_OK) return std::unexpected(db->last_error());
      insert->bind(1, "Rakoto " + std::to_string(i)).bind(2, std::to_string(101202300000LL + i)).bind(3, created_at);
      if (auto done = insert->run(); !done) return done;
    }
    return {};
  });
  if (!written) fail(written.error());
}

vora::CycleSettings cycle_settings() {
  vora::CycleSettings settings;
  settings.initial_pin = std::string(bench_pin);
  return settings;
}

void run_cycles(benchmark::State& state, const std::filesystem::path& file, const vora::NativeRequest& request) {
  const vora::DatabaseLocator locate = vora::database_at(file);
  const vora::CycleSettings settings = cycle_settings();
  for (auto _ : state) {
    auto outcome = vora::native_data_request(locate, request, settings);
    if (!outcome || outcome->status != 200) {
      state.SkipWithError(outcome ? "unexpected status" : outcome.error().c_str());
      break;
    }
    const std::string answer = vora::response_text(std::move(*outcome));
    benchmark::DoNotOptimize(answer.data());
  }
}

void SettingRequestCycle(benchmark::State& state) {
  const BenchStore store;
  run_cycles(state, store.path(), vora::NativeRequest{"/api/settings/rental_moto_rates", "GET", nullptr});
}
BENCHMARK(SettingRequestCycle)->Unit(benchmark::kMicrosecond);

void ClientListRequestCycle(benchmark::State& state) {
  const BenchStore store;
  add_clients(store.path(), client_count);
  run_cycles(state, store.path(), vora::NativeRequest{"/api/rental-clients", "GET", nullptr});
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
