#include "host/copy_keeper.hpp"

#include "store/daily_copy.hpp"
#include "store/second_folder.hpp"

namespace vora::host {

namespace {

constexpr std::chrono::seconds time_between_looks{3600};
// The check reads the whole store (0.4 s on a five-year store, benchmark
// Copies/quick_check): begun at once, it would share the machine with the
// page's first reads, which it slows down by as much. It begins once those
// have had their time; the page is told "checking" meanwhile.
constexpr std::chrono::seconds time_before_check{2};

std::mutex& diagnostics_guard() {
  static std::mutex guard;
  return guard;
}

}  // namespace

CopyKeeper::CopyKeeper(DatabaseLocator locate, store::LocalClock clock,
                       std::shared_ptr<store::StoreCondition> condition, std::ostream& diagnostics)
    : locate_(std::move(locate)), clock_(clock), condition_(std::move(condition)), diagnostics_(diagnostics) {}

CopyKeeper::~CopyKeeper() {
  if (thread_.joinable()) {
    thread_.request_stop();  // wakes a wait; a copy under way runs to its end
    thread_.join();
  }
}

void CopyKeeper::start() {
  if (thread_.joinable()) return;
  condition_->mark_checking();
  thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

void CopyKeeper::run(std::stop_token stop) {
  if (!wait(stop, time_before_check)) return;
  check_store();
  copy_if_due();
  while (wait(stop, time_between_looks)) copy_if_due();
}

bool CopyKeeper::wait(std::stop_token stop, std::chrono::seconds pause) {
  std::unique_lock lock(mutex_);
  // Only a stop ends the wait early; a spurious wake waits again.
  (void)wake_.wait_for(lock, stop, pause, [] { return false; });
  return !stop.stop_requested();
}

void CopyKeeper::check_store() {
  const auto location = locate_();
  if (!location) return;  // the start-up step has said why
  store::check_store_at_start(*location, *condition_);
  if (condition_->is_damaged()) {
    const std::scoped_lock lock(diagnostics_guard());
    diagnostics_ << "Fichier des données endommagé : " << condition_->as_json().value("damage", "") << '\n'
                 << std::flush;
  }
}

void CopyKeeper::copy_if_due() {
  if (condition_->state() != store::StoreCondition::State::sound) return;
  const auto location = locate_();
  if (!location) return;
  const auto made = store::make_daily_copy_if_due(*location, clock_);
  if (!made) {
    const std::scoped_lock lock(diagnostics_guard());
    diagnostics_ << "Erreur copie automatique: " << made.error() << '\n' << std::flush;
  }
  // Every look, not only after a new copy: a key plugged in since gets what it missed.
  (void)store::bring_second_folder_up_to_date(*location, store::copy_moment_of(clock_.now()));
}

}  // namespace vora::host
