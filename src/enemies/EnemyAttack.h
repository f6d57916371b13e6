#pragma once
// The enemy's attack switch and damage value, read by the kind-specific attack components.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCondition;

class EnemyAttack : public Component {
 public:
  int damagePower = 10;
  bool attackStop = false;  ///< the enemy must not attack

  void Start() override;
  [[nodiscard]] float ReturnDamagePower() const noexcept { return static_cast<float>(damagePower); }
  void ChangeAttackStop(bool s) { attackStop = s; }
  [[nodiscard]] bool ReturnAttackStop() const noexcept { return attackStop; }
  /// The stage root's run state (grandparent), or nullptr.
  [[nodiscard]] PlayerCondition* condition() const { return pc_.get(); }

  static void Reflect(TypeBuilder<EnemyAttack>& b) {
    b.Field("damagePower", &EnemyAttack::damagePower)
        .Field("attackStop", &EnemyAttack::attackStop)
        .Operation("ChangeAttackStop", &EnemyAttack::ChangeAttackStop);
  }

 private:
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
