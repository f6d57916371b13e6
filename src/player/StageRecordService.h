#pragma once
// What the run state needs from the player database, the rankings and the analytics
// service. The online layer installs an implementation in the world's service registry
// (world.services().Set<StageRecordService>(...)); without one the run state goes on and
// files nothing, with a warning.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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
  using AnalyticsValue = std::variant<std::string, int>;
  using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;
  /// Called on the main loop; nullptr when the list could not be loaded.
  using RankingCallback = std::function<void(const std::vector<RankingRow>* list)>;

  virtual ~StageRecordService() = default;

  /// False when no database runs in this program: the stage then files nothing.
  [[nodiscard]] virtual bool available() const { return true; }

  /// The player record, once it has been read; nullopt before.
  [[nodiscard]] virtual std::optional<PlayerRecord> playerRecord() const = 0;
  virtual void SaveUseFullHealthItem() = 0;
  virtual void SaveUseStarItem() = 0;
  /// The database keeps the stage's run state to add gems for newly earned stars.
  virtual void RegisterPlayerCondition(PlayerCondition* pc) = 0;
  virtual void SaveClearStar(int chapter, int stage, bool star1, bool star2, bool star3) = 0;
  /// Time lists come fastest first; score lists in ascending order of score.
  virtual void SetupRankingData(int chapter, int stage, RankingType type, RankingCallback onDone) = 0;
  virtual void SaveRankingData(int chapter, int stage, const std::string& userName, int clearTime, int score) = 0;
  virtual void SendEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

}  // namespace bh
