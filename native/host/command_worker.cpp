#include "host/command_worker.hpp"

#include <chrono>
#include <memory>

namespace vora::host {

namespace {

struct Job {
  GMainContext* main;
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

// Always through a source of the main context, never called on the spot: a
// plain g_main_context_invoke would run it on the worker whenever the worker
// can take the context (between two iterations of the main loop).
void hand_back_on_main_loop(Job* job) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);  // sources of one priority run in the order attached
  g_source_set_callback(source, hand_back, job, nullptr);
  g_source_attach(source, job->main);
  g_source_unref(source);
}

}  // namespace

CommandWorker::CommandWorker(Command command)
    : command_(std::move(command)), main_(g_main_context_ref_thread_default()) {
  // One exclusive thread: the commands keep their order and never overlap.
  pool_ = g_thread_pool_new(&CommandWorker::run_on_worker, this, 1, TRUE, nullptr);
}

CommandWorker::~CommandWorker() {
  if (pool_ != nullptr) g_thread_pool_free(pool_, FALSE, TRUE);
  g_main_context_unref(main_);
}

void CommandWorker::run(std::string message, Done done) {
  auto* job = new Job{main_, std::move(message), std::move(done), std::unexpected(std::string()), 0};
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
  hand_back_on_main_loop(job);
}

}  // namespace vora::host
