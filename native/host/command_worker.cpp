#include "host/command_worker.hpp"

#include <chrono>
#include <memory>

namespace vora::host {

namespace {

struct Job {
  std::string message;
  CommandWorker::Done done;
  ShellCallOutcome outcome;
  double milliseconds = 0;
};

gboolean hand_back(gpointer data) {
  const std::unique_ptr<Job> job(static_cast<Job*>(data));
  job->done(job->outcome, job->milliseconds);
  return G_SOURCE_REMOVE;
}

}  // namespace

CommandWorker::CommandWorker(Command command) : command_(std::move(command)) {
  // One exclusive thread: the commands keep their order and never overlap.
  pool_ = g_thread_pool_new(&CommandWorker::run_on_worker, this, 1, TRUE, nullptr);
}

CommandWorker::~CommandWorker() {
  if (pool_ != nullptr) g_thread_pool_free(pool_, FALSE, TRUE);
}

void CommandWorker::run(std::string message, Done done) {
  auto* job = new Job{std::move(message), std::move(done), std::unexpected(std::string()), 0};
  if (pool_ == nullptr) {  // no thread could be made: the command runs here
    run_on_worker(job, this);
    return;
  }
  g_thread_pool_push(pool_, job, nullptr);
}

void CommandWorker::run_on_worker(gpointer data, gpointer self) {
  auto* job = static_cast<Job*>(data);
  const auto started = std::chrono::steady_clock::now();
  job->outcome = static_cast<CommandWorker*>(self)->command_(job->message);
  job->milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  g_main_context_invoke(nullptr, hand_back, job);
}

}  // namespace vora::host
