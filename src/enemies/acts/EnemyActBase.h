#pragma once
// Common ground of the act components: the stage root's run state and the animator, found
// once at Start, and the time stop read from them.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace bh {

class Animator;
class EnemyStatus;
class PlayerCondition;

class EnemyActBase : public Component {
 public:
  void Start() override;

 protected:
  /// Aiming, flying or paused; false (the stage runs) when no run state was found.
  [[nodiscard]] bool TimeStop() const noexcept;
  [[nodiscard]] float Hp() const;
  [[nodiscard]] Animator* anim() const noexcept { return anim_.get(); }
  [[nodiscard]] PlayerCondition* condition() const noexcept { return pc_.get(); }
  [[nodiscard]] Vec2 Pos2() const;
  /// Finds the run state on the object named "GameManager" instead of the ancestors.
  bool findRootByName_ = false;

 private:
  Ref<PlayerCondition> pc_;
  Ref<Animator> anim_;
  mutable Ref<EnemyStatus> status_;  // kept once found; looked up again when gone
};

}  // namespace bh
