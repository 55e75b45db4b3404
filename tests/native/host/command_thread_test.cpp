// The command thread of the Windows host: commands run off the window's
// thread, one at a time and in their order, and their outcomes are handed back
// in that order; closing it lets every queued command finish.
#include "host/command_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vora::host {
namespace {

// Stands for the window's message queue: hand-backs are queued from the
// command thread and run by the test's own thread.
class WindowQueue {
 public:
  void post(std::function<void()> deliver) {
    {
      const std::lock_guard lock(mutex_);
      posted_.push_back(std::move(deliver));
    }
    arrived_.notify_one();
  }
  // Runs posted deliveries on the calling thread until `count` have run.
  void run_until(std::size_t count) {
    while (ran_ < count) {
      std::function<void()> next;
      {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return !posted_.empty(); });
        next = std::move(posted_.front());
        posted_.pop_front();
      }
      next();
      ++ran_;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> posted_;
  std::size_t ran_ = 0;
};

TEST(CommandThread, RunsCommandsOffTheWindowsThreadAndHandsThemBackInTheirOrder) {
  WindowQueue window;
  std::vector<std::string> ran;
  std::vector<std::thread::id> ran_on;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  CommandThread commands(
      [&](std::string_view message) -> ShellCallOutcome {
        if (running.fetch_add(1) != 0) overlapped = true;
        ran.emplace_back(message);
        ran_on.push_back(std::this_thread::get_id());
        running.fetch_sub(1);
        if (message == "refused") return std::unexpected("refus");
        return "answer to " + std::string(message);
      },
      [&](std::function<void()> deliver) { window.post(std::move(deliver)); });

  const std::vector<std::string> messages = {"first", "refused", "third", "fourth"};
  std::vector<std::string> answered;
  std::vector<std::thread::id> answered_on;
  for (const std::string& message : messages) {
    commands.run(message, [&](const ShellCallOutcome& outcome, double milliseconds) {
      EXPECT_GE(milliseconds, 0.0);
      answered.push_back(outcome ? *outcome : "failure: " + outcome.error());
      answered_on.push_back(std::this_thread::get_id());
    });
  }
  window.run_until(messages.size());

  EXPECT_EQ(ran, messages);
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(answered,
            (std::vector<std::string>{"answer to first", "failure: refus", "answer to third", "answer to fourth"}));
  for (const std::thread::id id : ran_on) EXPECT_NE(id, std::this_thread::get_id());
  for (const std::thread::id id : answered_on) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(CommandThread, ClosingWaitsForEveryQueuedCommand) {
  std::mutex gate;
  std::unique_lock held(gate);  // the first command waits here, so that the others queue up behind it
  std::atomic<int> finished{0};
  std::atomic<int> handed_back{0};
  {
    CommandThread commands(
        [&](std::string_view) -> ShellCallOutcome {
          const std::lock_guard pass(gate);
          ++finished;
          return "ok";
        },
        [&](std::function<void()>) { ++handed_back; });
    for (int i = 0; i < 3; ++i) commands.run("write", [](const ShellCallOutcome&, double) {});
    held.unlock();  // whatever is still queued when the destructor starts must run before it returns
  }
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(handed_back, 3);
}

}  // namespace
}  // namespace vora::host
