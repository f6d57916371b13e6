#pragma once
// Checks a run by running it again: a replay re-simulated headless with this program and
// this content, within a frame and a time budget, reports what the run came to. A ranking
// entry stands only when its replays give exactly its clear time and score.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "app/ReplayFile.h"

namespace bh {

struct VerifyBudget {
  long long maxFrames = 60LL * 60 * 20;  ///< 20 minutes of play at 60 frames a second
  double maxSeconds = 20.0;              ///< wall-clock time one re-run may take
};

/// What a re-run came to, or why it was refused (empty `refused`: it ran to its end).
struct RunVerdict {
  std::string refused;
  bool cleared = false;
  int clearTime = 0;
  int score = 0;
  int chapter = 0;
  int stage = 0;
  long long frames = 0;
  double seconds = 0.0;
  [[nodiscard]] bool ran() const noexcept { return refused.empty(); }
};

class ReplayVerifier {
 public:
  /// Against the default content root; its version is worked out once, here.
  explicit ReplayVerifier(VerifyBudget budget = {});

  /// Re-runs the replay. Refused without running: another program or content version, a
  /// scene outside the content, more frames than the budget. Refused while running: the
  /// time budget spent, a scene or input that does not load.
  [[nodiscard]] RunVerdict Run(const ReplayFile& replay) const;

  /// Which of an entry's figures to check (an entry merged with a new run keeps the other
  /// one as stored, already checked).
  struct Figures {
    bool time = true;
    bool score = true;
  };
  /// A ranking entry of "Ranking"/{chapter}/{stage}/{id} ({"clearTime", "score"}) with its
  /// replays ({"time": packed, "score": packed}; "score" left out when one run gave both).
  /// A replay of a stage reached through the menus starts from the state it carries; one
  /// the game never files (easy mode in a chapter stage, the developer's clock) is refused,
  /// and with `player` (the filer's record as the database holds it) so is a start in easy
  /// mode that the record does not share.
  /// Empty when the entry stands; otherwise the reason it does not.
  [[nodiscard]] std::string VerifyRankingEntry(const std::string& chapter, const std::string& stage,
                                               const nlohmann::json& entry, const nlohmann::json& replays,
                                               const nlohmann::json* player, Figures figures) const;
  [[nodiscard]] std::string VerifyRankingEntry(const std::string& chapter, const std::string& stage,
                                               const nlohmann::json& entry, const nlohmann::json& replays,
                                               const nlohmann::json* player = nullptr) const {
    return VerifyRankingEntry(chapter, stage, entry, replays, player, Figures{});
  }

  [[nodiscard]] const std::string& contentVersion() const noexcept { return contentVersion_; }

 private:
  VerifyBudget budget_;
  std::string contentVersion_;
};

}  // namespace bh
