// The lighter reads of the page on a five-year store: 1,500 dossiers and
// 365,000 movements, 200 a day from 2020-03-03 to 2025-03-01 ("today"), the
// dossiers' payments interleaved as they come in; 90 % of the movements are
// of the tabs "moto" and "bicyclette", the rest "vente"; a twelfth of the
// names carry an accent, a seventeenth of the movements a backup note.
//
//   Cycle/<view>          the whole request cycle on the store (open,
//                         initialise, route, close, answer line)
//   Route/<view>/indexed  the route alone on an open connection, on the store
//   Route/<view>/plain    the same on a copy without the store's indexes
//
// Views: the dossier list without and with paid_today, the history ids of the
// two-tab mode (no filter, a text filter, sorted by client), 100 movements by
// id, one dossier's movements, the full movement list (for reference), a
// payment, and the late dossiers of the day (beside the dossier list). Report
// the medians:
//   ./vora-bench --benchmark_filter='Cycle/|Route/'
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "support/bench_store.hpp"

namespace {

using vora::NativeRequest;
using vora::bench::BenchStore;
using vora::bench::day_after;
using vora::bench::fail;
using vora::store::Database;

constexpr std::string_view bench_now = "2025-03-01 10:00:00";
constexpr int dossier_count = 1500;
constexpr int movement_count = 365000;
constexpr int movements_per_day = 200;

constexpr std::array<const char*, 12> first_names = {"Élodie", "Jean",  "Hery", "Fanja", "Andry",  "Mialy",
                                                     "Tiana",  "Rivo",  "Aina", "Lova",  "Haja",   "Nirina"};

std::string dossier_name(int id) { return "RAKOTO" + std::to_string(id) + " " + first_names[id % first_names.size()]; }

std::string dossier_type(int id) {
  const int share = id % 20;
  return share < 16 ? "moto" : share < 18 ? "bicyclette" : "vente";
}

std::int64_t daily_rate(int id) { return 7000 + 1000 * (id % 6); }

void insert_dossiers(const Database& db) {
  vora::bench::DossierWriter dossiers(db);
  for (int id = 1; id <= dossier_count; ++id) {
    const std::string start = day_after(id % 1000);
    dossiers.add({.id = id,
                  .client_id = id,
                  .name = dossier_name(id),
                  .brand = "Honda Wave 110",
                  .daily_rate = daily_rate(id),
                  .type = dossier_type(id),
                  .start_date = start,
                  .end_date = "",
                  .contract_days = 2000,
                  .paid_days = 0,
                  .notes = id % 3 == 0 ? "APP_MODE=DAILY_SIMPLE" : "",
                  .is_completed = id % 9 == 0 ? 1 : 0,
                  .created_at = start + " 09:15:00"});
  }
}

std::string backup_note(int dossier) {
  return R"(BACKUP_JSON:{"brand":"Honda Wave 110","client_id":)" + std::to_string(dossier) +
         R"(,"contract_days":600,"created_at":"2021-04-02 09:15:00","daily_rate":)" +
         std::to_string(daily_rate(dossier)) + R"(,"end_date":"","id":)" + std::to_string(dossier) +
         R"(,"is_completed":0,"name":")" + dossier_name(dossier) +
         R"(","notes":"","paid_days":12,"start_date":"2021-04-02","type":")" + dossier_type(dossier) + R"("})";
}

void insert_movements(const Database& db) {
  vora::bench::MovementWriter movements(db);
  for (int i = 0; i < movement_count; ++i) {
    const int dossier = (i * 7) % dossier_count + 1;
    const std::string date = day_after(i / movements_per_day);
    const bool modification = i % 17 == 0;
    const std::int64_t remaining_days = 600 - (i / dossier_count) % 600;
    movements.add({.rental_id = dossier,
                   .client_name = dossier_name(dossier),
                   .rental_type = dossier_type(dossier),
                   .movement_date = date,
                   .type = modification ? "modification" : i % 29 == 0 ? "paiement_capitaux" : "versement",
                   .amount = modification ? 0.0 : static_cast<double>(daily_rate(dossier) * (1 + i % 3)) +
                                                      (i % 13 == 0 ? 0.5 : 0.0),
                   .days_count = modification ? 0 : 1 + i % 3,
                   .remaining_days = remaining_days,
                   .remaining_amount = static_cast<double>(remaining_days * daily_rate(dossier)),
                   .note = modification ? backup_note(dossier) : "",
                   .created_at = date + " 10:30:00"});
  }
}

void five_years(const Database& db) {
  insert_dossiers(db);
  insert_movements(db);
}

const BenchStore& indexed_store() {
  static const BenchStore store(five_years);
  return store;
}

const BenchStore& plain_store() {
  static const BenchStore store(five_years);
  return store;
}

Database opened(const BenchStore& store) {
  auto db = vora::store::open_store(store.file());
  if (!db) fail(db.error());
  return std::move(*db);
}

// The names of the indexes made by the store itself (not those of keys).
std::vector<std::string> store_index_names(const Database& db) {
  auto statement = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
  if (!statement) fail(statement.error());
  std::vector<std::string> names;
  while (true) {
    auto row = statement->step();
    if (!row) fail(row.error());
    if (!*row) return names;
    names.push_back(statement->column_text(0));
  }
}

// Open connections for Route/: the plain store has its indexes dropped, and
// no initialisation runs on these connections to make them again.
const Database& connection(bool indexed) {
  static const Database with_indexes = opened(indexed_store());
  static const Database without_indexes = [] {
    Database db = opened(plain_store());
    for (const std::string& name : store_index_names(db)) vora::bench::must(db.execute("DROP INDEX " + name));
    return db;
  }();
  return indexed ? with_indexes : without_indexes;
}

vora::CycleSettings settings() {
  vora::CycleSettings settings = vora::bench::bench_settings();
  auto clock = vora::store::LocalClock::fixed_at(bench_now);
  if (!clock) fail(clock.error());
  settings.clock = *clock;
  return settings;
}

std::string hundred_ids() {
  std::string ids;
  for (int i = 0; i < 100; ++i) ids += (i > 0 ? "," : "") + std::to_string(1 + i * 3643);
  return ids;
}

struct View {
  const char* name;
  NativeRequest request;
};

std::vector<View> views() {
  const std::string mode = "/api/rental-movements?view=ids&types=moto,bicyclette";
  return {
      {"DossierList", {"/api/rentals", "GET", nullptr}},
      {"DossierListPaidToday", {"/api/rentals?paid_today=1", "GET", nullptr}},
      {"HistoryIds", {mode, "GET", nullptr}},
      {"HistoryFirstIds", {mode + "&first=40", "GET", nullptr}},
      {"HistoryIdsText", {mode + "&text=%C3%A9lodie", "GET", nullptr}},
      {"HistoryIdsClient", {mode + "&sort=client_asc", "GET", nullptr}},
      {"MovementsById100", {"/api/rental-movements?ids=" + hundred_ids(), "GET", nullptr}},
      {"DossierMovements", {"/api/rental-movements?rental_id=750", "GET", nullptr}},
      {"AllMovements", {"/api/rental-movements", "GET", nullptr}},
      {"Payment", {"/api/rentals/750/payment", "POST", vora::json{{"amount", 1000}, {"date", "2025-03-01"}}}},
      {"Arrears", {"/api/arrears", "GET", nullptr}},
  };
}

void skip_unless_ok(benchmark::State& state, const vora::CommandOutcome& outcome) {
  if (!outcome) state.SkipWithError(outcome.error().c_str());
  else if (outcome->status != 200) state.SkipWithError(vora::response_text(*outcome).c_str());
}

void run_cycle(benchmark::State& state, const NativeRequest& request) {
  const std::size_t bytes = vora::bench::run_request_cycles(state, indexed_store().file(), request, settings());
  state.counters["answer_bytes"] = static_cast<double>(bytes);
}

void run_route(benchmark::State& state, const NativeRequest& request, bool indexed) {
  const Database& db = connection(indexed);
  const vora::CycleSettings cycle = settings();
  for (auto _ : state) {
    auto outcome = vora::route_request(db, request, cycle);
    if (!outcome || outcome->status != 200) {
      skip_unless_ok(state, outcome);
      break;
    }
    const std::string answer = vora::response_text(std::move(*outcome));
    benchmark::DoNotOptimize(answer.data());
  }
}

void configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

const bool registered = [] {
  for (const View& view : views()) {
    configure(benchmark::RegisterBenchmark((std::string("Cycle/") + view.name).c_str(),
                                          [view](benchmark::State& state) { run_cycle(state, view.request); }));
    for (const bool indexed : {true, false}) {
      const std::string name = std::string("Route/") + view.name + (indexed ? "/indexed" : "/plain");
      configure(benchmark::RegisterBenchmark(
          name.c_str(), [view, indexed](benchmark::State& state) { run_route(state, view.request, indexed); }));
    }
  }
  return true;
}();

}  // namespace
