#pragma once
// The run state's records through the player database singleton and the analytics service.
#include "player/StageRecordService.h"

namespace bh {

class World;

class DatabaseStageRecords : public StageRecordService {
 public:
  explicit DatabaseStageRecords(World& world) : world_(world) {}

  [[nodiscard]] bool available() const override;
  [[nodiscard]] std::optional<PlayerRecord> playerRecord() const override;
  void SaveUseFullHealthItem() override;
  void SaveUseStarItem() override;
  void RegisterPlayerCondition(PlayerCondition* pc) override;
  void SaveClearStar(int chapter, int stage, bool star1, bool star2, bool star3) override;
  void SetupRankingData(int chapter, int stage, RankingType type, RankingCallback onDone) override;
  void SaveRankingData(int chapter, int stage, const std::string& userName, int clearTime, int score) override;
  void SendEvent(const std::string& name, const AnalyticsParams& params) override;


 private:
  /// Lets the database add clear-star gems to the running stage's run state.
  static void HookGems();

  World& world_;
};

}  // namespace bh
