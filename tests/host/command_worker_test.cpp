// The command worker: the page's commands run off the main loop, one after
// the other, and their outcomes come back on the main loop in their order.
#include "host/command_worker.hpp"

#include <gtest/gtest.h>
#include <glib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vora::host {
namespace {

struct Seen {
  std::vector<std::string> ran;       // in the order the worker ran them
  std::vector<std::thread::id> ran_on;
  std::vector<std::string> answered;  // in the order the main loop got them
  std::vector<std::thread::id> answered_on;
};

TEST(CommandWorker, RunsCommandsOffTheMainLoopAndAnswersOnItInTheirOrder) {
  Seen seen;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  CommandWorker worker([&](std::string_view message) -> ShellCallOutcome {
    if (running.fetch_add(1) != 0) overlapped = true;
    seen.ran.emplace_back(message);
    seen.ran_on.push_back(std::this_thread::get_id());
    running.fetch_sub(1);
    if (message == "refused") return std::unexpected("refus");
    return "answer to " + std::string(message);
  });
  const std::vector<std::string> messages = {"first", "refused", "third", "fourth"};
  for (const std::string& message : messages) {
    worker.run(message, [&](const ShellCallOutcome& outcome, double milliseconds) {
      EXPECT_GE(milliseconds, 0.0);
      seen.answered.push_back(outcome ? *outcome : "failure: " + outcome.error());
      seen.answered_on.push_back(std::this_thread::get_id());
    });
  }
  while (seen.answered.size() < messages.size()) g_main_context_iteration(nullptr, TRUE);

  EXPECT_EQ(seen.ran, messages);
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(seen.answered,
            (std::vector<std::string>{"answer to first", "failure: refus", "answer to third", "answer to fourth"}));
  for (const std::thread::id ran_on : seen.ran_on) EXPECT_NE(ran_on, std::this_thread::get_id());
  for (const std::thread::id answered_on : seen.answered_on) EXPECT_EQ(answered_on, std::this_thread::get_id());
}

TEST(CommandWorker, EndsOnlyOnceEveryQueuedCommandHasRun) {
  std::atomic<int> ran{0};
  {
    CommandWorker worker([&](std::string_view) -> ShellCallOutcome {
      ++ran;
      return "";
    });
    for (int i = 0; i < 20; ++i) worker.run("write", [](const ShellCallOutcome&, double) {});
  }
  EXPECT_EQ(ran.load(), 20);
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);  // the answers nobody waits for
}

}  // namespace
}  // namespace vora::host
