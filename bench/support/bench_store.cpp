/*
 * Builds the SQLite stores the benchmarks run on and times request cycles against them. A store
 * begins as a new temporary folder, is opened and initialised, and is then filled inside one
 * transaction by a callback, which can use the two row writers. The timed loop later gets just the
 * file path and goes through a locator made from it. Every setup step funnels its failure into one
 * function that ends the program, so the code after a step can count on its success.
 */
#include "support/bench_store.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "router/native_request.hpp"
#include "store/schema.hpp"

namespace vora::bench {

namespace {

// The statement is dereferenced without a further test because fail() does not return.
store::Statement prepared(const store::Database& db, std::string_view sql) {
  auto statement = db.prepare(sql);
  if (!statement) fail(statement.error());
  return std::move(*statement);
}

}  // namespace

void fail(std::string_view what) {
  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  std::fprintf(stderr, "vora-bench: %.*s\n", static_cast<int>(what.size()), what.data());
  std::exit(1);
}

void must(const store::Done& done) {
  if (!done) fail(done.error());
}

BenchStore::BenchStore(const Fill& fill) {
  std::string folder = (std::filesystem::temp_directory_path() / "vora-bench-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's of its argument, so it needs this writable
  // string, and folder_ is set only afterwards.
  if (mkdtemp(folder.data()) == nullptr) fail("dossier temporaire");
  folder_ = folder;
  auto db = store::open_store(file());
  if (!db) fail(db.error());
  must(store::initialise_store(*db, bench_pin));
  if (!fill) return;
  // The store is initialised before this point, and must() ends the program if the transaction as
  // a whole fails.
  must(store::in_transaction(*db, [&]() -> store::Done {
    fill(*db);
    return {};
  }));
}

BenchStore::~BenchStore() {
  // With an error code, remove_all reports a failure there instead of throwing out of a
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

DossierWriter::DossierWriter(const store::Database& db)
    : statement_(prepared(db,
                          "INSERT INTO rentals (id, client_id, name, brand, daily_rate, type, start_date, end_date, "
                          "contract_days, paid_days, notes, is_completed, created_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)")) {}

void DossierWriter::add(const DossierRow& row) {
  // SQLite refuses new bindings on a statement that has been stepped and not reset. Reset keeps
  // the old bindings, but the thirteen binds below replace all of them.
  sqlite3_reset(statement_.raw());
  must(statement_.bind(1, row.id)
           .bind(2, row.client_id)
           .bind(3, row.name)
           .bind(4, row.brand)
           .bind(5, row.daily_rate)
           .bind(6, row.type)
           .bind(7, row.start_date)
           .bind(8, row.end_date)
           .bind(9, row.contract_days)
           .bind(10, row.paid_days)
           .bind(11, row.notes)
           .bind(12, row.is_completed)
           .bind(13, row.created_at)
           .run());
}

// Unlike the dossier insert, this one names no id column.
MovementWriter::MovementWriter(const store::Database& db)
    : statement_(prepared(db,
                          "INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, "
                          "amount, days_count, remaining_days, remaining_amount, note, created_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")) {}

void MovementWriter::add(const ledger::NewMovement& row) {
  sqlite3_reset(statement_.raw());
  must(statement_.bind(1, row.rental_id)
           .bind(2, row.client_name)
           .bind(3, row.rental_type)
           .bind(4, row.movement_date)
           .bind(5, row.type)
           .bind(6, row.amount)
           .bind(7, row.days_count)
           .bind(8, row.remaining_days)
           .bind(9, row.remaining_amount)
           .bind(10, row.note)
           .bind(11, row.created_at)
           .run());
}

CycleSettings bench_settings() {
  CycleSettings settings;
  settings.initial_pin = std::string(bench_pin);
  return settings;
}

std::size_t run_request_cycles(benchmark::State& state, const std::filesystem::path& file,
                               const NativeRequest& request, const CycleSettings& settings) {
  const DatabaseLocator locate = database_at(file);
  std::size_t answer_bytes = 0;
  for (auto _ : state) {
    auto outcome = native_data_request(locate, request, settings);
    if (!outcome || outcome->status != 200) {
      // This path only reads the outcome; the move into response_text comes after the check, once
      // the outcome is no longer needed.
      state.SkipWithError(outcome ? response_text(*outcome).c_str() : outcome.error().c_str());
      break;
    }
    const std::string answer = response_text(std::move(*outcome));
    answer_bytes = answer.size();
    // Keeps the compiler from dropping the answer text as unused work.
    benchmark::DoNotOptimize(answer.data());
  }
  return answer_bytes;
}

std::string day_after(int offset) {
  using namespace std::chrono;
  // The offset is added to a count of days and then turned back into a date, so month ends and
  // leap years come out right: 363 gives 2021-03-01 and 1824 gives 2025-03-01.
  const year_month_day day{sys_days{year{2020} / March / 3} + days{offset}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

}  // namespace vora::bench
