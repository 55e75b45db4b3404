// What the deposits cost the dossier list: GET /api/rentals on a store of
// 10000 dossiers with 20 payments each, without any deposit and with five
// years of deposits (two per dossier: one given back, one held), whose
// deposit_held is read in one grouped pass over the held deposits' index.
//
//   DepositHeld/dossier_list/none     the list on the store without deposits
//   DepositHeld/dossier_list/held     the same store with 20000 deposits
#include <benchmark/benchmark.h>

#include <string>

#include "support/bench_store.hpp"

namespace {

using vora::bench::BenchStore;
using vora::store::Database;

constexpr int dossier_count = 10000;
// 10000 dossiers with 20 lines each make 200000 payments.
constexpr int payments_per_dossier = 20;

// Fills the part common to both stores. Starts are spread over 1800 days by id % 1800, so dossiers
// 1 and 1801 share a day, and every fourth dossier is completed.
void insert_dossiers_and_payments(const Database& db) {
  vora::bench::DossierWriter dossiers(db);
  vora::bench::MovementWriter movements(db);
  for (int id = 1; id <= dossier_count; ++id) {
    const std::string name = "Rakoto " + std::to_string(id);
    const std::string start = vora::bench::day_after(id % 1800);
    dossiers.add({.id = id, .client_id = id, .name = name, .brand = "Honda Wave 110", .daily_rate = 10000,
                  .type = "daily_simple", .start_date = start, .end_date = "", .contract_days = 3650,
                  .notes = "APP_MODE=DAILY_SIMPLE", .is_completed = id % 4 == 0 ? 1 : 0,
                  .created_at = start + " 09:00:00"});
    // One payment a day from the start day on: dossier 5 pays on days 5 to 24. Only movement_date
    // advances; created_at stays on the start day.
    for (int line = 0; line < payments_per_dossier; ++line) {
      movements.add({.rental_id = id, .client_name = name, .rental_type = "daily_simple",
                     .movement_date = vora::bench::day_after(id % 1800 + line), .type = "versement", .amount = 10000,
                     .days_count = 1, .remaining_days = 0, .remaining_amount = 0, .note = "", .created_at = start + " 10:00:00"});
    }
  }
}

// Adds two deposits per dossier through one statement, prepared once and run 20000 times.
// Parameter 4 fills both deposit_date and created_at.
void insert_deposits(const Database& db) {
  auto statement = db.prepare(
      "INSERT INTO rental_deposits (rental_id, kind, amount, reference, document, deposit_date, note, returned_date, "
      "returned_amount, kept_amount, created_at) VALUES (?1, ?2, ?3, '', '', ?4, '', ?5, ?6, 0, ?4)");
  if (!statement) vora::bench::fail(statement.error());
  for (int id = 1; id <= dossier_count; ++id) {
    const std::string day = vora::bench::day_after(id % 1800);
    for (int held = 0; held < 2; ++held) {
      // SQLite refuses new bindings on a statement that has been stepped until it is reset. A
      // reset keeps the old values, so each pass binds all six parameters again.
      sqlite3_reset(statement->raw());
      statement->bind(1, id).bind(2, held ? "especes" : "mvola").bind(3, 50000).bind(4, day);
      // A held deposit has a null returned_date and 0 returned. The other comes back in full 30
      // days later: for dossier 1, deposited on day 1 and returned on day 31.
      if (held) {
        statement->bind_null(5).bind(6, 0);
      } else {
        statement->bind(5, vora::bench::day_after(id % 1800 + 30)).bind(6, 50000);
      }
      vora::bench::must(statement->run());
    }
  }
}

// Uses the same filling function as the store below, so the two differ only by the deposit rows
// and the gap between the timings is the deposits' cost.
const BenchStore& store_without_deposits() {
  static const BenchStore store(insert_dossiers_and_payments);
  return store;
}

const BenchStore& store_with_deposits() {
  static const BenchStore store([](const Database& db) {
    insert_dossiers_and_payments(db);
    insert_deposits(db);
  });
  return store;
}

// Pins the clock so that both lists are computed for the same day.
vora::CycleSettings settings() {
  vora::CycleSettings settings = vora::bench::bench_settings();
  auto clock = vora::store::LocalClock::fixed_at("2025-03-01 10:00:00");
  if (!clock) vora::bench::fail(clock.error());
  settings.clock = *clock;
  return settings;
}

// The store is an argument here, so it is filled before run_request_cycles starts and stays out of
// its loop.
void ListWithoutDeposits(benchmark::State& state) {
  vora::bench::run_request_cycles(state, store_without_deposits().file(), {"/api/rentals", "GET", nullptr}, settings());
}

void ListWithDeposits(benchmark::State& state) {
  vora::bench::run_request_cycles(state, store_with_deposits().file(), {"/api/rentals", "GET", nullptr}, settings());
}

}  // namespace

// Name replaces the function name in the output and is what a filter matches. Without
// ReportAggregatesOnly, each of the five repetitions is printed beside the aggregates.
BENCHMARK(ListWithoutDeposits)->Name("DepositHeld/dossier_list/none")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ListWithDeposits)->Name("DepositHeld/dossier_list/held")->Unit(benchmark::kMillisecond)->Repetitions(5);
