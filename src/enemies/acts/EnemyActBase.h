#pragma once
// Common ground of the act components: the stage root's run state, the animator and the
// enemy's stop flags, found once at Start, and the stop read from them.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace bh {

class Animator;
class EnemyAttack;
class EnemyMove;
class EnemyStatus;
class PlayerCondition;

class EnemyActBase : public Component {
 public:
  void Start() override;

 protected:
  /// The time stop (aiming, flying or paused), or the enemy held by the registry's stop
  /// switch or its death staging (`moveStop`/`attackStop`). Without a run state only the
  /// flags count.
  [[nodiscard]] bool Stopped() const noexcept;
  [[nodiscard]] float Hp() const;
  [[nodiscard]] Animator* anim() const noexcept { return anim_.get(); }
  [[nodiscard]] PlayerCondition* condition() const noexcept { return pc_.get(); }
  [[nodiscard]] Vec2 Pos2() const;
  /// Finds the run state on the object named "GameManager" instead of the ancestors.
  bool findRootByName_ = false;

 private:
  Ref<PlayerCondition> pc_;
  Ref<Animator> anim_;
  Ref<EnemyMove> move_;
  Ref<EnemyAttack> attack_;
  mutable Ref<EnemyStatus> status_;  // kept once found; looked up again when gone
};

}  // namespace bh
