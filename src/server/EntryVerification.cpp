/*
 * Checks ranking entries one at a time on a single worker thread while the submitting threads
 * wait. Verify queues a job and sleeps; Work takes jobs in order, runs each check and posts back a
 * reason, empty when the entry stands. One mutex guards the queue, the running count, the stop
 * flag and the results, and one condition variable serves both sides.
 */
#include "server/EntryVerification.h"

#include "platform/core/Log.h"

namespace bh::server {

// Shared by the waiting caller and the worker, so it outlives a Verify that returns early on
// shutdown.
struct EntryVerification::Job {
  std::string chapter, stage;
  nlohmann::json entry, replays, player;
  ReplayVerifier::Figures figures;
  bool done = false;
  std::string reason;
};

EntryVerification::EntryVerification(Settings settings) : settings_(settings) {
  worker_ = std::thread([this] { Work(); });
}

EntryVerification::~EntryVerification() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for a check in progress to finish; jobs still queued are dropped.
  worker_.join();
}

EntryVerification::Answer EntryVerification::Verify(const std::string& chapter, const std::string& stage,
                                                    const nlohmann::json& entry, const nlohmann::json& replays,
                                                    const nlohmann::json& player, ReplayVerifier::Figures figures) {
  auto job = std::make_shared<Job>();
  job->chapter = chapter;
  job->stage = stage;
  job->entry = entry;
  job->replays = replays;
  job->player = player;
  job->figures = figures;
  std::unique_lock<std::mutex> lock(mutex_);
  // The running job counts too: with a limit of 4, one running and three queued turn the next
  // away.
  if (jobs_.size() + running_ >= settings_.queueLength)
    return {Outcome::Busy, "the server is checking " + std::to_string(settings_.queueLength) +
                               " ranking entries already; send it again later"};
  jobs_.push_back(job);
  // Waiting callers share this condition variable, so waking just one thread could miss the
  // worker.
  wake_.notify_all();
  wake_.wait(lock, [&] { return job->done || stopping_; });
  if (!job->done) return {Outcome::Busy, "the server is stopping"};
  if (job->reason.empty()) return {Outcome::Stands, {}};
  return {Outcome::Refused, job->reason};
}

void EntryVerification::Work() {
  // Built here: working out the content version reads every content file once.
  const ReplayVerifier verifier(settings_.budget);
  Log::Info("brindlehop-server: ranking entries are checked against content " + verifier.contentVersion());
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    std::shared_ptr<Job> job = jobs_.front();
    jobs_.pop_front();
    ++running_;
    // Released during the slow check so that others can queue; the job's inputs no longer change
    // by then.
    lock.unlock();
    std::string reason;
    // An exception leaving the thread function would end the process, so it becomes a refusal.
    try {
      reason = verifier.VerifyRankingEntry(job->chapter, job->stage, job->entry, job->replays, &job->player, job->figures);
    } catch (const std::exception& e) {
      reason = std::string("the replay could not be re-run: ") + e.what();
    }
    lock.lock();
    --running_;
    job->reason = std::move(reason);
    job->done = true;
    wake_.notify_all();
  }
}

}  // namespace bh::server
