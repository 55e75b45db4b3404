#pragma once
// The automatic copies while the application runs, on a thread of their own
// (the window never waits, and the page's commands do not queue behind a
// copy): at start (once the page's first reads have had two seconds to
// themselves), the check of the store and then the daily copy when one is
// due; afterwards, every hour, the daily copy when one has become due; each
// time, the second folder (if one is chosen) receives what it lacks. A
// damaged store is never copied. Failures are single diagnostic lines.

#include <glib.h>

#include <memory>
#include <ostream>

#include "router/request_cycle.hpp"
#include "store/store_condition.hpp"

namespace vora::host {

class CopyKeeper {
 public:
  CopyKeeper(DatabaseLocator locate, store::LocalClock clock, std::shared_ptr<store::StoreCondition> condition,
             std::ostream& diagnostics);
  // Waits for a copy under way: it is never cut short by the application's end.
  ~CopyKeeper();
  CopyKeeper(const CopyKeeper&) = delete;
  CopyKeeper& operator=(const CopyKeeper&) = delete;

  // The check, then the copy when due; then the hourly look. Called once, on
  // the main loop's thread, after the start-up step.
  void start();

 private:
  enum class Job { check_then_copy, copy_if_due };
  static void run_job(gpointer job, gpointer keeper);
  static gboolean hourly(gpointer keeper);
  static gboolean begin_check(gpointer keeper);
  void copy_if_due();

  DatabaseLocator locate_;
  store::LocalClock clock_;
  std::shared_ptr<store::StoreCondition> condition_;
  std::ostream& diagnostics_;
  GThreadPool* pool_ = nullptr;
  guint hourly_source_ = 0;
  guint check_source_ = 0;
};

}  // namespace vora::host
