#pragma once
// The page's commands on a thread of their own, one after the other, without
// any window-system library: the Windows host's counterpart of CommandWorker
// (command_worker.hpp, GLib's main loop on Linux). Each outcome goes to
// `hand_back`, called on the command thread in the order the commands came;
// the host makes it reach its window's thread (on Windows, a message posted to
// the window), where `done` runs.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "host/shell_command.hpp"

namespace vora::host {

class CommandThread {
 public:
  using Command = std::function<ShellCallOutcome(std::string_view)>;
  using Done = std::function<void(const ShellCallOutcome&, double milliseconds)>;
  // Takes `deliver` (which calls `done` with the outcome) to the window's thread.
  using HandBack = std::function<void(std::function<void()> deliver)>;

  CommandThread(Command command, HandBack hand_back);
  // Waits for the command under way and those queued: a write is never cut short.
  ~CommandThread();
  CommandThread(const CommandThread&) = delete;
  CommandThread& operator=(const CommandThread&) = delete;

  void run(std::string message, Done done);

 private:
  struct Job {
    std::string message;
    Done done;
  };
  void run_jobs();

  Command command_;
  HandBack hand_back_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool closing_ = false;
  std::thread thread_;  // last: started once everything above exists
};

}  // namespace vora::host
