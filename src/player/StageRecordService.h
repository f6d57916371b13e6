#pragma once
// What the run state needs from the player database, the rankings and the analytics
// service. app/ installs the online folder's implementation in the world's service registry
// (world.services().Set<StageRecordService>(...)); without one the run state goes on and
// files nothing, with a warning.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace bh {

class PlayerCondition;

class StageRecordService {
 public:
  /// The fields of the player record the run state reads.
  struct PlayerRecord {
    bool isEasyMode = false;
    bool useFullHealthItem = false;
    bool useStarItem = false;
    std::string userName;
  };
  /// One row of a loaded ranking list.
  struct RankingRow {
    std::string userName;
    int clearTime = 0;  ///< whole seconds
    int score = 0;
  };
  enum class RankingType { SCORE, TIME };
  /// Called on the main loop; nullptr when the list could not be loaded.
  using RankingCallback = std::function<void(const std::vector<RankingRow>* list)>;

  virtual ~StageRecordService() = default;

  /// False when no database runs in this program: the stage then files nothing.
  [[nodiscard]] virtual bool available() const { return true; }

  /// The player record, once it has been read; nullopt before.
  [[nodiscard]] virtual std::optional<PlayerRecord> playerRecord() const = 0;
  virtual void SaveUseFullHealthItem() = 0;
  virtual void SaveUseStarItem() = 0;
  /// The readied item was used in this run: the record no longer holds it ready (saved).
  virtual void ClearUseFullHealthItem() = 0;
  virtual void ClearUseStarItem() = 0;
  /// One more life-recovery item in the player's store, saved; false when no record takes it.
  virtual bool AddRecoveryLifeItem() = 0;
  /// The database keeps the stage's run state to add gems for newly earned stars.
  virtual void RegisterPlayerCondition(PlayerCondition* pc) = 0;
  virtual void SaveClearStar(int chapter, int stage, bool star1, bool star2, bool star3) = 0;
  /// Time lists come fastest first; score lists in ascending order of score.
  virtual void SetupRankingData(int chapter, int stage, RankingType type, RankingCallback onDone) = 0;
  virtual void SaveRankingData(int chapter, int stage, const std::string& userName, int clearTime, int score) = 0;
  virtual void SendEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

}  // namespace bh
