#include "host/copy_keeper.hpp"

#include <mutex>

#include "store/daily_copy.hpp"
#include "store/second_folder.hpp"

namespace vora::host {

namespace {

constexpr guint seconds_between_looks = 3600;
// The check reads the whole store (0.4 s on a five-year store, benchmark
// Copies/quick_check): begun at once, it would share the machine with the
// page's first reads, which it slows down by as much. It begins once those
// have had their time; the page is told "checking" meanwhile.
constexpr guint seconds_before_check = 2;

std::mutex& diagnostics_guard() {
  static std::mutex guard;
  return guard;
}

}  // namespace

CopyKeeper::CopyKeeper(DatabaseLocator locate, store::LocalClock clock,
                       std::shared_ptr<store::StoreCondition> condition, std::ostream& diagnostics)
    : locate_(std::move(locate)), clock_(clock), condition_(std::move(condition)), diagnostics_(diagnostics) {}

CopyKeeper::~CopyKeeper() {
  if (hourly_source_ != 0) g_source_remove(hourly_source_);
  if (check_source_ != 0) g_source_remove(check_source_);
  if (pool_ != nullptr) g_thread_pool_free(pool_, TRUE, TRUE);  // queued looks dropped, a copy under way finished
}

void CopyKeeper::start() {
  // One exclusive thread: two copies never run together.
  pool_ = g_thread_pool_new(&CopyKeeper::run_job, this, 1, TRUE, nullptr);
  if (pool_ == nullptr) return;
  condition_->mark_checking();
  check_source_ = g_timeout_add_seconds(seconds_before_check, &CopyKeeper::begin_check, this);
  hourly_source_ = g_timeout_add_seconds(seconds_between_looks, &CopyKeeper::hourly, this);
}

gboolean CopyKeeper::begin_check(gpointer data) {
  auto* keeper = static_cast<CopyKeeper*>(data);
  keeper->check_source_ = 0;
  g_thread_pool_push(keeper->pool_, GINT_TO_POINTER(static_cast<int>(Job::check_then_copy) + 1), nullptr);
  return G_SOURCE_REMOVE;
}

gboolean CopyKeeper::hourly(gpointer data) {
  auto* keeper = static_cast<CopyKeeper*>(data);
  // A look still queued is enough: hours asleep do not pile up.
  if (g_thread_pool_unprocessed(keeper->pool_) == 0) {
    g_thread_pool_push(keeper->pool_, GINT_TO_POINTER(static_cast<int>(Job::copy_if_due) + 1), nullptr);
  }
  return G_SOURCE_CONTINUE;
}

void CopyKeeper::run_job(gpointer job, gpointer data) {
  auto* keeper = static_cast<CopyKeeper*>(data);
  const auto kind = static_cast<Job>(GPOINTER_TO_INT(job) - 1);
  if (kind == Job::check_then_copy) {
    const auto location = keeper->locate_();
    if (!location) return;  // the start-up step has said why
    store::check_store_at_start(*location, *keeper->condition_);
    if (keeper->condition_->is_damaged()) {
      const std::scoped_lock lock(diagnostics_guard());
      keeper->diagnostics_ << "Fichier des données endommagé : " << keeper->condition_->as_json().value("damage", "")
                           << '\n' << std::flush;
    }
  }
  keeper->copy_if_due();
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
