#pragma once
// The run state's records through the player database singleton and the analytics service;
// the clear-star gems the database grants go to the stage that registered its run state.
#include "online/StageGemReceiver.h"
#include "platform/core/Object.h"
#include "player/StageRecordService.h"

namespace bh {

class World;

class DatabaseStageRecords : public StageRecordService, public StageGemReceiver {
 public:
  explicit DatabaseStageRecords(World& world) : world_(world) {}

  [[nodiscard]] bool available() const override;
  [[nodiscard]] std::optional<PlayerRecord> playerRecord() const override;
  void SaveUseFullHealthItem() override;
  void SaveUseStarItem() override;
  void ClearUseFullHealthItem() override;
  void ClearUseStarItem() override;
  bool AddRecoveryLifeItem() override;
  void RegisterPlayerCondition(PlayerCondition* pc) override;
  void SaveClearStar(int chapter, int stage, bool star1, bool star2, bool star3) override;
  void SetupRankingData(int chapter, int stage, RankingType type, RankingCallback onDone) override;
  void SaveRankingData(int chapter, int stage, const std::string& userName, int clearTime, int score) override;
  void SendEvent(const std::string& name, const AnalyticsParams& params) override;
  bool AddStageGem(int gems) override;

 private:
  World& world_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
