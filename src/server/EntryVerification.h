#pragma once
// The server's check of ranking entries: before anything is written, an entry's replays are
// re-run by the game's own simulation (docs/replays.md). One worker re-runs them, since the
// game keeps one world at a time per process; a bounded queue in front of it turns a burst
// beyond its length away at once, so waiting entries never hold more than their share of
// the request threads and every other request is still served.
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/ReplayVerifier.h"

namespace bh::server {

class EntryVerification {
 public:
  struct Settings {
    std::size_t queueLength = 4;  ///< entries waiting or being re-run, at most
    VerifyBudget budget;
  };
  enum class Outcome { Stands, Refused, Busy };
  struct Answer {
    Outcome outcome = Outcome::Busy;
    std::string reason;  ///< why refused (Refused) or turned away (Busy)
  };

  explicit EntryVerification(Settings settings);
  ~EntryVerification();
  EntryVerification(const EntryVerification&) = delete;
  EntryVerification& operator=(const EntryVerification&) = delete;

  /// The entry of "Ranking"/{chapter}/{stage}/{id} and its replays; waits for the re-run of
  /// the figures asked for. `player`: what the database holds of the filer's record that a
  /// replay may claim.
  Answer Verify(const std::string& chapter, const std::string& stage, const nlohmann::json& entry,
                const nlohmann::json& replays, const nlohmann::json& player, ReplayVerifier::Figures figures);

 private:
  struct Job;
  void Work();
  Settings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> jobs_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace bh::server
