#pragma once
// A record service that keeps every call, for tests of what the run state files.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "player/StageRecordService.h"

namespace bh::test {

/// Records every call; answers ranking requests on the main loop with the lists it holds
/// (a list left empty as nullopt answers "could not be loaded").
class RecordingStageRecords : public StageRecordService {
 public:
  struct Stars {
    int chapter, stage;
    bool s1, s2, s3;
  };
  World* world = nullptr;  ///< where ranking answers are posted; none: never answered
  std::optional<PlayerRecord> record = PlayerRecord{};
  std::optional<std::vector<RankingRow>> timeList = std::vector<RankingRow>{};
  std::optional<std::vector<RankingRow>> scoreList = std::vector<RankingRow>{{"a", 10, 5}};
  std::vector<std::string> events;  ///< "NAME key=value ..."
  std::vector<std::string> calls;
  std::vector<Stars> stars;
  PlayerCondition* registered = nullptr;

  std::optional<PlayerRecord> playerRecord() const override { return record; }
  void SaveUseFullHealthItem() override { calls.push_back("SaveUseFullHealthItem"); }
  void SaveUseStarItem() override { calls.push_back("SaveUseStarItem"); }
  void ClearUseFullHealthItem() override { calls.push_back("ClearUseFullHealthItem"); }
  void ClearUseStarItem() override { calls.push_back("ClearUseStarItem"); }
  bool AddRecoveryLifeItem() override {
    calls.push_back("AddRecoveryLifeItem");
    return record.has_value();
  }
  void RegisterPlayerCondition(PlayerCondition* pc) override { registered = pc; }
  void SaveClearStar(int chapter, int stage, bool s1, bool s2, bool s3) override {
    stars.push_back({chapter, stage, s1, s2, s3});
    calls.push_back("SaveClearStar " + std::to_string(chapter) + "-" + std::to_string(stage) + " " +
                    std::to_string(s1) + std::to_string(s2) + std::to_string(s3));
  }
  void SetupRankingData(int, int, RankingType type, RankingCallback onDone) override {
    calls.push_back(type == RankingType::TIME ? "SetupRankingData TIME" : "SetupRankingData SCORE");
    if (!world) return;
    auto list = type == RankingType::TIME ? timeList : scoreList;
    world->Post([list, onDone] { onDone(list ? &*list : nullptr); });
  }
  void SaveRankingData(int chapter, int stage, const std::string& userName, int clearTime, int score) override {
    calls.push_back("SaveRankingData " + std::to_string(chapter) + "-" + std::to_string(stage) + " " + userName + " " +
                    std::to_string(clearTime) + " " + std::to_string(score));
  }
  void SendEvent(const std::string& name, const AnalyticsParams& params) override {
    std::string e = name;
    for (auto& [k, v] : params)
      e += " " + k + "=" + (std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v)) : std::get<std::string>(v));
    events.push_back(e);
  }
};

}  // namespace bh::test
