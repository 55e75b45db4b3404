// What the benchmarks share: stopping on a failed setup step, an initialised
// store in a temporary folder of its own, writers of dossier and movement rows
// for large stores, and the measured loop of a request cycle.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "ledger/movement_writer.hpp"
#include "router/request_cycle.hpp"
#include "store/database.hpp"

namespace vora::bench {

inline constexpr std::string_view bench_pin = "2749";

// "YYYY-MM-DD" of the day `offset` days after 2020-03-03, the first day of the
// large stores' history.
std::string day_after(int offset);

// A setup step that failed: the message on stderr, and the program ends.
[[noreturn]] void fail(std::string_view what);
void must(const store::Done& done);

// An initialised store file in a temporary folder, removed with its folder when
// the object ends. `fill` writes the benchmark's rows in one transaction.
class BenchStore {
 public:
  using Fill = std::function<void(const store::Database&)>;

  explicit BenchStore(const Fill& fill = {});
  ~BenchStore();
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  std::filesystem::path file() const { return folder_ / "credits.db"; }

 private:
  std::filesystem::path folder_;
};

// One row of rentals, with its id given.
struct DossierRow {
  std::int64_t id = 0;
  std::int64_t client_id = 0;
  std::string name;
  std::string brand;
  std::int64_t daily_rate = 0;
  std::string type;
  std::string start_date;
  std::string end_date;
  std::int64_t contract_days = 0;
  std::int64_t paid_days = 0;
  std::string notes;
  std::int64_t is_completed = 0;
  std::string created_at;
};

// Rows of rentals, the statement prepared once; a failed step ends the program.
class DossierWriter {
 public:
  explicit DossierWriter(const store::Database& db);
  void add(const DossierRow& row);

 private:
  store::Statement statement_;
};

// Rows of rental_movements in the ledger's own form, the statement prepared
// once; a failed step ends the program.
class MovementWriter {
 public:
  explicit MovementWriter(const store::Database& db);
  void add(const ledger::NewMovement& row);

 private:
  store::Statement statement_;
};

// The system clock and the benchmarks' initial PIN.
CycleSettings bench_settings();

// Request cycles on `file`, each with the answer line handed to the page, until
// the state stops or an answer is a failure or not 200 (the benchmark is then
// skipped with it). Returns the size of the last answer line.
std::size_t run_request_cycles(benchmark::State& state, const std::filesystem::path& file,
                               const NativeRequest& request, const CycleSettings& settings);

}  // namespace vora::bench
