#pragma once
// The game-wide status object: which chapter and stage is played, cross-scene flags and
// the run state's starting constants. Exactly one lives for the whole run.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class MainStatusManager : public Component {
 public:
  static constexpr int ENERGY = 100;
  static constexpr int ATTACK = 10;
  static constexpr float ROCKET_ENERGY = 8.0f;
  static constexpr int START_HEALTH = 2;

  /// The single instance; nullptr before one is created and after it is destroyed.
  static MainStatusManager* Instance;

  int chapter = 1;  ///< 1..10 story chapters; above 100 a bonus stage
  int stage = 1;  ///< 0 while no stage has been played (the title sets it so): the menu then opens on the slider
  bool isClear = false;
  bool isBackFromBonusStage = false;
  bool debugLives = false;

  [[nodiscard]] bool debugStage() const noexcept { return debugStage_; }
  void SetDebugStage(bool v) noexcept { debugStage_ = v; }

  ~MainStatusManager() override;
  void Awake() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<MainStatusManager>& b);

 private:
  bool debugStage_ = false;
};

}  // namespace bh
