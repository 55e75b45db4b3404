// The automatic copies on a five-year store: 1,500 dossiers and 365,000
// movements (200 a day over five years, a seventeenth of them modifications
// with a backup note), about 60 MB.
//
//   Copies/copy/paced, …/at_once    one copy into an empty folder (temporary name,
//                                synced, renamed), as the daily copy and the copy
//                                before a restore make it
//   Copies/payment/alone             the request cycle of a payment
//   Copies/payment/during_copy       the same while paced copies run one after the
//                                other on another thread; p50_ms and max_ms per
//                                payment, to set against Copies/payment/alone (the goal:
//                                less than one frame, 16 ms, more); …_at_once: the
//                                same with unpaced copies, for comparison;
//                                background_rounds counts the copies tried,
//                                copies_interrupted those that gave up
//   Copies/quick_check           the check of the store at start
//   Copies/dossier_list/alone, …/during_check
//                                the page's first data read (the dossier list),
//                                alone and while the check runs on another thread:
//                                what the check adds to the start-up
//
//   ./vora-bench --benchmark_filter='^Copies/' --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "store/store_check.hpp"
#include "store/store_copy.hpp"
#include "support/bench_store.hpp"

namespace {

using vora::NativeRequest;
using vora::bench::BenchStore;
using vora::bench::day_after;
using vora::bench::fail;
using vora::store::Database;

constexpr int dossier_count = 1500;
constexpr int movement_count = 365000;
constexpr int movements_per_day = 200;

std::string dossier_name(int id) { return "RAKOTO" + std::to_string(id) + " Élodie"; }

void five_years(const Database& db) {
  vora::bench::DossierWriter dossiers(db);
  for (int id = 1; id <= dossier_count; ++id) {
    const std::string start = day_after(id % 1000);
    dossiers.add({.id = id, .client_id = id, .name = dossier_name(id), .brand = "Honda Wave 110",
                  .daily_rate = 7000 + 1000 * (id % 6), .type = id % 10 < 9 ? "moto" : "vente",
                  .start_date = start, .end_date = "", .contract_days = 2000, .paid_days = 0,
                  .notes = id % 3 == 0 ? "APP_MODE=DAILY_SIMPLE" : "", .is_completed = id % 9 == 0 ? 1 : 0,
                  .created_at = start + " 09:15:00"});
  }
  vora::bench::MovementWriter movements(db);
  for (int i = 0; i < movement_count; ++i) {
    const int dossier = (i * 7) % dossier_count + 1;
    const std::string date = day_after(i / movements_per_day);
    const bool modification = i % 17 == 0;
    movements.add({.rental_id = dossier, .client_name = dossier_name(dossier), .rental_type = "moto",
                   .movement_date = date, .type = modification ? "modification" : "versement",
                   .amount = modification ? 0.0 : 8000.0 * (1 + i % 3), .days_count = modification ? 0 : 1 + i % 3,
                   .remaining_days = 600 - (i / dossier_count) % 600, .remaining_amount = 4'800'000.0,
                   .note = modification ? std::string(R"(BACKUP_JSON:{"brand":"Honda Wave 110","client_id":)") +
                                              std::to_string(dossier) + R"(,"contract_days":600,"daily_rate":8000})"
                                        : "",
                   .created_at = date + " 10:30:00"});
  }
}

const BenchStore& five_year_store() {
  static const BenchStore store(five_years);
  return store;
}

Database opened() {
  auto db = vora::store::open_store(five_year_store().file());
  if (!db) fail(db.error());
  return std::move(*db);
}

// A folder of its own for the copies of one benchmark, emptied after each copy.
std::filesystem::path copies_folder(std::string_view name) {
  return five_year_store().file().parent_path() / ("copies-" + std::string(name));
}

void copy_once(const Database& db, const std::filesystem::path& folder, vora::store::CopyPace pace) {
  const auto copy = vora::store::write_store_copy(db, folder, {2025, 3, 1, 10, 0}, vora::store::CopyReason::daily, pace);
  if (!copy) fail(copy.error());
  std::filesystem::remove_all(folder);
}

void Copy(benchmark::State& state, vora::store::CopyPace pace) {
  const Database db = opened();
  const auto folder = copies_folder(pace.pages_per_step < 0 ? "at_once" : "paced");
  for (auto _ : state) copy_once(db, folder, pace);
  state.counters["store_mb"] = static_cast<double>(std::filesystem::file_size(five_year_store().file())) / 1e6;
}

const NativeRequest payment{"/api/rentals/750/payment", "POST", vora::json{{"amount", 1000}, {"date", "2025-03-01"}}};

// Each request cycle timed on its own: the median and the longest.
void time_each_cycle(benchmark::State& state, const NativeRequest& request) {
  const auto locate = vora::database_at(five_year_store().file());
  const auto settings = vora::bench::bench_settings();
  std::vector<double> milliseconds;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    auto outcome = vora::native_data_request(locate, request, settings);
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (!outcome || outcome->status != 200) {
      state.SkipWithError(outcome ? vora::response_text(*outcome).c_str() : outcome.error().c_str());
      return;
    }
  }
  std::ranges::sort(milliseconds);
  state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters["max_ms"] = milliseconds.back();
}

// `background` runs on another thread, over and over, while the cycles are timed.
template <typename Background>
void with_background(benchmark::State& state, const NativeRequest& request, Background background) {
  std::atomic<bool> stop = false;
  std::atomic<int> rounds = 0;
  std::thread worker([&] {
    while (!stop) {
      background();
      ++rounds;
    }
  });
  time_each_cycle(state, request);
  stop = true;
  worker.join();
  state.counters["background_rounds"] = rounds.load();
}

void PaymentAlone(benchmark::State& state) { time_each_cycle(state, payment); }

// A copy that gives up (the store written to at every try) counts as interrupted.
void PaymentDuringCopy(benchmark::State& state, vora::store::CopyPace pace) {
  const Database db = opened();
  const auto folder = copies_folder("during_payments");
  int interrupted = 0;
  with_background(state, payment, [&] {
    const auto copy = vora::store::write_store_copy(db, folder, {2025, 3, 1, 10, 0}, vora::store::CopyReason::daily, pace);
    if (!copy) ++interrupted;
    std::filesystem::remove_all(folder);
  });
  state.counters["copies_interrupted"] = interrupted;
}

void QuickCheck(benchmark::State& state) {
  for (auto _ : state) {
    const auto checked = vora::store::check_store_file(five_year_store().file(), true);
    if (!checked) fail(checked.error().description);
  }
}

const NativeRequest dossier_list{"/api/rentals", "GET", nullptr};

void DossierListAlone(benchmark::State& state) { time_each_cycle(state, dossier_list); }

void DossierListDuringCheck(benchmark::State& state) {
  with_background(state, dossier_list, [] { (void)vora::store::check_store_file(five_year_store().file(), true); });
}

BENCHMARK_CAPTURE(Copy, paced, vora::store::copy_paced)->Name("Copies/copy/paced")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(Copy, at_once, vora::store::copy_at_once)->Name("Copies/copy/at_once")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PaymentAlone)->Name("Copies/payment/alone")->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK_CAPTURE(PaymentDuringCopy, paced, vora::store::copy_paced)
    ->Name("Copies/payment/during_copy")->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK_CAPTURE(PaymentDuringCopy, at_once, vora::store::copy_at_once)
    ->Name("Copies/payment/during_copy_at_once")->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(QuickCheck)->Name("Copies/quick_check")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(DossierListAlone)->Name("Copies/dossier_list/alone")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(DossierListDuringCheck)->Name("Copies/dossier_list/during_check")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
