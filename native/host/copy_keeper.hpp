#pragma once
// The automatic copies while the application runs, on a thread of their own
// (the window never waits, and the page's commands do not queue behind a
// copy): at start (once the page's first reads have had two seconds to
// themselves), the check of the store and then the daily copy when one is
// due; afterwards, every hour, the daily copy when one has become due; each
// time, the second folder (if one is chosen) receives what it lacks. A
// damaged store is never copied. Failures are single diagnostic lines.
// Nothing here touches a window system: the same keeper runs on both platforms.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "router/request_cycle.hpp"
#include "store/store_condition.hpp"

namespace vora::host {

class CopyKeeper {
 public:
  CopyKeeper(DatabaseLocator locate, store::LocalClock clock, std::shared_ptr<store::StoreCondition> condition,
             std::ostream& diagnostics);
  // Waits for a copy under way: it is never cut short by the application's end.
  // A wait between looks ends at once.
  ~CopyKeeper();
  CopyKeeper(const CopyKeeper&) = delete;
  CopyKeeper& operator=(const CopyKeeper&) = delete;

  // The check, then the copy when due; then the hourly look. Called once,
  // after the start-up step; a second call does nothing.
  void start();

 private:
  void run(std::stop_token stop);
  // False when the keeper is stopping before `pause` has passed.
  bool wait(std::stop_token stop, std::chrono::seconds pause);
  void check_store();
  void copy_if_due();

  DatabaseLocator locate_;
  store::LocalClock clock_;
  std::shared_ptr<store::StoreCondition> condition_;
  std::ostream& diagnostics_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: stopped and joined first
};

}  // namespace vora::host
