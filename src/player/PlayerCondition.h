#pragma once
// The player's run state in one stage, on the stage root "GameManager": the flags every
// stage component reads, the timers, and the three ways a stage ends for the player
// (game set, death, clear report).
#include <optional>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "player/StageRecordService.h"

namespace bh {

class Button;
class NumberStatusManager;
class RocketAction_Tate;

class PlayerCondition : public Component {
 public:
  using RankingRow = StageRecordService::RankingRow;

  bool isRocket = false;
  bool isRocketReady = false;
  bool isSticking = false;
  bool isRocketExit = false;
  bool isDeath = false;
  bool isGoal = false;
  bool isBoss = false;
  bool isGround = false;
  bool isButtonRock = false;
  bool isPose = false;
  bool isBossCancel = false;
  int health = 0;
  float enegy = 0.0f;
  float attack = 0.0f;
  float invincible = 0.0f;  ///< seconds
  float star = 0.0f;        ///< seconds
  float attract = 0.0f;     ///< seconds
  int coin = 0;
  int gem = 0;
  float consEnegy = 0.0f;  ///< energy per second while aiming or flying
  int COMPARE_RANKING = 20;
  std::optional<RankingRow> nowRankingData;
  bool isTutorial = false;
  bool isBounus = false;
  Ref<GameObject> rw, mw, rankShowWindow;
  Ref<Button> poseButton;
  TemplateRef hitEffect;
  Ref<GameObject> player;
  Ref<GameObject> itemManager;  ///< object carrying the stage's ItemManager

  void Start() override;
  void Update() override;

  /// The player has landed on the goal: 1.6 s later the rank window (or the tutorial's end).
  void GameSet();
  /// The player has died: the death event, then 1.6 s later the miss window.
  void GameDeath();
  /// Called once per clear when `isGoal` is first set.
  void SendStageClearData();
  void SendEventStageClear(const NumberStatusManager& numberStatus);
  void SendEventStageDead();

  /// Whether a clear places in the stage ranking. `timeList` fastest first, `scoreList`
  /// in ascending order of score; `compare` is the ranking depth.
  [[nodiscard]] static bool ShouldStoreRanking(const std::vector<RankingRow>& timeList,
                                               const std::vector<RankingRow>& scoreList, int clearTime,
                                               int totalScore, int compare);
  /// "3-7" for chapter 3, stage 7.
  [[nodiscard]] static std::string StageName();

  /// Aiming, flying or paused: the time stop that every moving or counting stage piece applies.
  [[nodiscard]] bool IsTimeStop() const noexcept { return isRocketReady || isRocket || isPose; }
  /// Aiming or flying, the pause excluded: what the frozen look shows.
  [[nodiscard]] bool IsAimOrFly() const noexcept { return isRocketReady || isRocket; }
  /// The run state on `root` itself; nullptr when `root` is null or carries none.
  [[nodiscard]] static PlayerCondition* On(const GameObject* root);
  /// The stage root of a piece placed two or three levels below it (group, or sub-group):
  /// the grandparent, else the great-grandparent, whichever carries the run state.
  [[nodiscard]] static GameObject* StageRootOf(const GameObject& piece);
  /// The run state on that stage root; nullptr when neither ancestor carries one.
  [[nodiscard]] static PlayerCondition* OfPiece(const GameObject& piece);

  [[nodiscard]] int maxEnegy() const noexcept { return maxEnegy_; }
  [[nodiscard]] bool setUpDone() const noexcept { return setUpDone_; }

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<PlayerCondition>& b);

 private:
  Sequence SetUp();
  Sequence GameSetSequence();
  Sequence GameDeathSequence();
  void OnTimeRanking(const std::vector<RankingRow>* timeList, int chapter, int stage);
  void OnScoreRanking(const std::vector<RankingRow>& timeList, const std::vector<RankingRow>* scoreList, int chapter,
                      int stage);
  [[nodiscard]] NumberStatusManager* FindNumberStatus() const;
  [[nodiscard]] StageRecordService* records() const;

  float cancelTime_ = 0.0f;
  int maxEnegy_ = 0;
  bool setUpDone_ = false;
  Ref<RocketAction_Tate> rocketAction_;
  Ref<GameObject> missionOwner_;
};

}  // namespace bh
