#pragma once
// The page's commands run one after the other on a thread of their own, so
// that the window keeps drawing (and answering the desktop) while the store
// works: a full list on a large store, or a restore, takes from a tenth of a
// second to many seconds. Each outcome is handed back on the main loop, in the
// order the commands came. One thread keeps that order: a command starts only
// once the one before it has answered, as when they ran on the main loop.

#include <glib.h>

#include <functional>
#include <string>
#include <string_view>

#include "host/shell_command.hpp"

namespace vora::host {

class CommandWorker {
 public:
  using Command = std::function<ShellCallOutcome(std::string_view)>;
  // Called on the main loop with the outcome and the time the command took.
  using Done = std::function<void(const ShellCallOutcome&, double milliseconds)>;

  // Made on the main loop's thread: outcomes are handed back to its context.
  explicit CommandWorker(Command command);
  // Waits for the command under way and those queued: a write is never cut short.
  ~CommandWorker();
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  void run(std::string message, Done done);

 private:
  static void run_on_worker(gpointer job, gpointer worker);
  Command command_;
  GMainContext* main_ = nullptr;  // where the outcomes are handed back
  GThreadPool* pool_ = nullptr;
};

}  // namespace vora::host
