/*
 * Runs queued commands one at a time on a single thread, which sleeps on wake_ until run adds a
 * job or the destructor sets closing_. The mutex guards the queue and that flag, and is released
 * while a command runs, so callers can go on queueing.
 */
#include "host/command_thread.hpp"

#include <chrono>
#include <memory>

namespace vora::host {

CommandThread::CommandThread(Command command, HandBack hand_back)
    : command_(std::move(command)), hand_back_(std::move(hand_back)), thread_([this] { run_jobs(); }) {}

CommandThread::~CommandThread() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void CommandThread::run(std::string message, Done done) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(message), std::move(done)});
  }
  wake_.notify_one();
}

void CommandThread::run_jobs() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      // Tests the queue, not closing_, so jobs still waiting at shutdown are run before the thread
      // ends.
      if (jobs_.empty()) return;  // closing, nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    const auto started = std::chrono::steady_clock::now();
    // Shared because the callback may outlive this iteration, and copies of it then refer to one
    // outcome.
    auto outcome = std::make_shared<ShellCallOutcome>(command_(job.message));
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    hand_back_([outcome, milliseconds, done = std::move(job.done)] { done(*outcome, milliseconds); });
  }
}

}  // namespace vora::host
