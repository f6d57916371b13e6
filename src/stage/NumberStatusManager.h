#pragma once
// The stage clock (a countdown) with its time and score displays, the three-beep warning
// and the zero-time rule: a miss with a time limit, a goal (without a clear report) without.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class PlayerCondition;
class ScoreManager;
class Text;

class NumberStatusManager : public Component {
 public:
  static constexpr float DEBUG_BONUS_STAGE_TIME = 3600.0f;
  static constexpr float WARNING_BEEP_INTERVAL = 0.6f;
  static constexpr float NO_LIMIT_ENEGY_DRAIN = 80.0f;  ///< per second at 0:00

  Ref<Text> time, score;
  bool notLimit = false;
  float timer = 0.0f;  ///< seconds left
  float countTime = 0.0f;
  float fraction = 0.0f;
  float seconds = 0.0f;
  bool timeUp = false;
  float midTime = 0.0f;
  bool sound = false;
  Ref<Animator> buttonAni;
  Ref<PlayerCondition> pc;

  void Start() override;
  void Update() override;

  /// The clock's starting value (seconds).
  [[nodiscard]] float stageTime() const noexcept { return stageTime_; }
  /// `totalPoint` of the score counter on the run state's object; 0 without one.
  [[nodiscard]] int totalScore() const;
  /// Whole seconds used so far, truncated toward zero.
  [[nodiscard]] int GetClearTime() const;

  /// "02:05" for 125.x s left; negative times show as 00:00.
  [[nodiscard]] static std::string FormatClock(float timer);
  /// Six digits zero-padded below 100000, the plain number from there on.
  [[nodiscard]] static std::string FormatScore(int points);

  static void Reflect(TypeBuilder<NumberStatusManager>& b);

 private:
  Sequence Warning();
  void ZeroTime();
  void PlayTimeUp();

  float stageTime_ = 0.0f;
  Ref<ScoreManager> score_;
};

}  // namespace bh
