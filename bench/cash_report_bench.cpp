// The cash report on a five-year store: 1,500 dossiers and 365,000
// movements, 200 a day from 2020-03-03 to 2025-03-01, the dossiers' payments
// interleaved as they come in; dossiers of the three modes (sale tabs, a
// custom tab, daily, one-time), one in fifty since deleted; about one
// movement in seventeen is a modification, the rest payments.
//
//   CashReport/Route/<period>   GET /api/reports/cash on an open connection:
//                               period, both queries, figures, JSON text and
//                               the answer line
//   CashReport/RawSql/<period>  the same two queries with the same
//                               parameters, stepped through the sqlite3
//                               library, every column of every row read; no
//                               JSON
//   CashReport/Cycle/<period>   the whole request cycle (open, initialise,
//                               route, close, answer line), for reference
//
// Periods: Month (February 2025) and FiveYears (the whole store). The ratio
// to report is Route / RawSql per period:
//   ./vora-bench --benchmark_filter='CashReport/'
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <string>

#include "ledger/cash_report_queries.hpp"
#include "ledger/report_period.hpp"
#include "support/bench_store.hpp"

namespace {

using vora::NativeRequest;
using vora::bench::BenchStore;
using vora::bench::day_after;
using vora::bench::fail;
using vora::store::Database;

// Fixes "now" at the last day that carries movements, so the figures don't drift with the day the
// benchmark is run.
constexpr std::string_view bench_now = "2025-03-01 10:00:00";
constexpr int dossier_count = 1500;
// 365000 / 200 gives 1825 days; the last movement, i = 364999, falls 1824 days after the first.
// Changing either number moves the end of the store away from bench_now and from the FiveYears
// period.
constexpr int movement_count = 365000;
constexpr int movements_per_day = 200;

// Both the dossier rows and the movement rows take the name from here, so the two agree for a
// given id.
std::string dossier_name(int id) { return "RAKOTO" + std::to_string(id) + " Hery"; }

// Sale tabs, a custom tab, daily and one-time dossiers.
std::string dossier_type(int id) {
  // Picked by id % 10: four slots in ten are moto, one each bicyclette and tuk_tuk, two daily, two
  // one-time. Dossier 1007 gives slot 7, one_time_moto.
  constexpr std::array<const char*, 10> types = {"moto",         "moto",         "moto",          "bicyclette",
                                                 "tuk_tuk",      "daily_simple", "daily_simple",  "one_time_moto",
                                                 "one_time_voiture", "moto"};
  return types[static_cast<std::size_t>(id) % types.size()];
}

// Ids 50, 100, ... 1500, which makes 30 of the 1500. Their dossier rows are skipped but their
// movements are still written, so the queries meet movements whose rental_id has no dossier.
bool deleted(int id) { return id % 50 == 0; }

// Six rates from 7000 to 12000; dossier 8 gives 8 % 6 = 2, hence 9000.
std::int64_t daily_rate(int id) { return 7000 + 1000 * (id % 6); }

void insert_dossiers(const Database& db) {
  vora::bench::DossierWriter dossiers(db);
  for (int id = 1; id <= dossier_count; ++id) {
    if (deleted(id)) continue;
    // Start days repeat after 1000 ids: dossiers 1 and 1001 both start on day 1, and dossier 1000
    // on day 0.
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
                  .notes = "",
                  .is_completed = 0,
                  .created_at = start + " 09:15:00"});
  }
}

// Writes the movements in date order, 200 to a day. The type and amount follow from the index i
// alone, so every run builds the same rows.
void insert_movements(const Database& db) {
  vora::bench::MovementWriter movements(db);
  for (int i = 0; i < movement_count; ++i) {
    // 7 and 1500 share no factor, so any 1500 consecutive movements touch each dossier exactly
    // once, in scattered order: i = 0, 1, 2 give dossiers 1, 8, 15. A step sharing a factor with
    // 1500 would leave some dossiers without movements.
    const int dossier = (i * 7) % dossier_count + 1;
    const std::string date = day_after(i / movements_per_day);
    // Tested before the payment kinds, so an index divisible by both 17 and 29, such as 493, is a
    // modification with amount 0 and no days.
    const bool modification = i % 17 == 0;
    // Amount and days_count use the same factor 1 + i % 3 and so stay consistent: i = 1 is dossier
    // 8 at 9000 a day, 2 days, 18000. The name and type are written into the movement itself,
    // which is what remains for a deleted dossier.
    movements.add({.rental_id = dossier,
                   .client_name = dossier_name(dossier),
                   .rental_type = dossier_type(dossier),
                   .movement_date = date,
                   .type = modification ? "modification" : i % 29 == 0 ? "paiement_capitaux" : "versement",
                   .amount = modification ? 0.0 : static_cast<double>(daily_rate(dossier) * (1 + i % 3)),
                   .days_count = modification ? 0 : 1 + i % 3,
                   .remaining_days = 100,
                   .remaining_amount = 100.0 * static_cast<double>(daily_rate(dossier)),
                   .note = modification ? "BACKUP_JSON:{}" : i % 5 == 0 ? "reçu remis" : "",
                   .created_at = date + " 10:30:00"});
  }
}

// Filled on the first call and then shared by the three benchmark families, which only read it.
const BenchStore& five_year_store() {
  static const BenchStore store([](const Database& db) {
    insert_dossiers(db);
    insert_movements(db);
  });
  return store;
}

// One connection for Route and RawSql, opened on first use. The store is completed inside this
// initialiser, so at exit the connection is destroyed before the store whose file it uses.
const Database& connection() {
  static const Database db = [] {
    auto opened = vora::store::open_store(five_year_store().file());
    if (!opened) fail(opened.error());
    return std::move(*opened);
  }();
  return db;
}

// The bench defaults with the clock replaced by the fixed one.
vora::CycleSettings settings() {
  vora::CycleSettings settings = vora::bench::bench_settings();
  auto clock = vora::store::LocalClock::fixed_at(bench_now);
  if (!clock) fail(clock.error());
  settings.clock = *clock;
  return settings;
}

// Holds pointers to string literals, which live as long as the program; the static binds in
// step_all rely on that.
struct Period {
  const char* name;
  const char* from;
  const char* to;
};

// Month covers 28 days of 200 movements, 5600 rows, against all 365000 for FiveYears, whose bounds
// are the first and last movement dates.
constexpr std::array<Period, 2> periods = {{
    {"Month", "2025-02-01", "2025-02-28"},
    {"FiveYears", "2020-03-03", "2025-03-01"},
}};

// The dates hold only digits and hyphens, so they go into the query string without escaping.
NativeRequest report_request(const Period& period) {
  return {std::string("/api/reports/cash?from=") + period.from + "&to=" + period.to, "GET", nullptr};
}

void run_route(benchmark::State& state, const Period& period) {
  // Fetched before the loop, so filling the store and opening the connection are not timed.
  const Database& db = connection();
  const NativeRequest request = report_request(period);
  const vora::CycleSettings cycle = settings();
  std::size_t answer_bytes = 0;
  for (auto _ : state) {
    auto outcome = vora::route_request(db, request, cycle);
    if (!outcome || outcome->status != 200) {
      // The loop has to be left after SkipWithError, which marks the run as failed but does not
      // end it.
      state.SkipWithError(outcome ? vora::response_text(*outcome).c_str() : outcome.error().c_str());
      break;
    }
    // Turning the outcome into text is part of the timed work, as Route stands for everything up
    // to the answer line.
    const std::string answer = vora::response_text(std::move(*outcome));
    answer_bytes = answer.size();
    benchmark::DoNotOptimize(answer.data());
  }
  state.counters["answer_bytes"] = static_cast<double>(answer_bytes);
}

// Every column of every row of one query with the period's parameters, read as its stored kind.
std::int64_t step_all(sqlite3* db, const std::string& sql, const Period& period, const std::string& after_last) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db));
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so period and after_last must
  // outlive the statement; both do, since it is finalized before returning.
  sqlite3_bind_text(statement, 1, period.from, -1, SQLITE_STATIC);
  sqlite3_bind_text(statement, 2, period.to, -1, SQLITE_STATIC);
  sqlite3_bind_text(statement, 3, after_last.c_str(), -1, SQLITE_STATIC);
  std::int64_t touched = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
      // The stored kind decides the accessor, so no value is converted to another type. The sum
      // has no meaning of its own; it only gives each read a use.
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

// Reads the period with the same parser as a request path, once and outside the loop. Preparing
// the two statements does fall inside the timing, since step_all prepares on each call.
void run_raw_sql(benchmark::State& state, const Period& period) {
  sqlite3* db = connection().handle();
  const auto report_period = vora::ledger::read_report_period(
      vora::QueryParameters::of_path(report_request(period).path));
  if (!report_period) fail(report_period.error());
  const std::string after_last = vora::ledger::after_day(report_period->to);
  for (auto _ : state) {
    std::int64_t touched = step_all(db, vora::ledger::cash_date_groups_sql(), period, after_last);
    touched += step_all(db, vora::ledger::cash_payments_sql(), period, after_last);
    benchmark::DoNotOptimize(touched);
  }
}

// Takes the store's file instead of the shared connection, because opening and closing belong to
// what is measured.
void run_cycle(benchmark::State& state, const Period& period) {
  const std::size_t bytes =
      vora::bench::run_request_cycles(state, five_year_store().file(), report_request(period), settings());
  state.counters["answer_bytes"] = static_cast<double>(bytes);
}

// Prints only the aggregates of five repetitions, the median among them.
void configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Runs during static initialisation and registers three benchmarks per period, six in all. No
// store is filled here; that waits until a selected benchmark runs.
const bool registered = [] {
  for (const Period& period : periods) {
    const std::string suffix = std::string("/") + period.name;
    // Capturing by reference is sound because period names an element of the static array, not a
    // copy local to the loop.
    configure(benchmark::RegisterBenchmark(("CashReport/Route" + suffix).c_str(),
                                          [&period](benchmark::State& state) { run_route(state, period); }));
    configure(benchmark::RegisterBenchmark(("CashReport/RawSql" + suffix).c_str(),
                                          [&period](benchmark::State& state) { run_raw_sql(state, period); }));
    configure(benchmark::RegisterBenchmark(("CashReport/Cycle" + suffix).c_str(),
                                          [&period](benchmark::State& state) { run_cycle(state, period); }));
  }
  return true;
}();

}  // namespace
