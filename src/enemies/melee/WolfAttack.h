#pragma once
// The wolf's claw: 0.5 s wind-up, strike until 1 s, "StartBite".
#include "enemies/melee/WindUpStrike.h"

namespace bh {

class WolfAttack : public WindUpStrike {
 public:
  static constexpr float maxAttackTime = 1.0f;
  WolfAttack() { lateAttackTime = 0.5f; }
  static void Reflect(TypeBuilder<WolfAttack>& b) { ReflectStrike(b); }

 protected:
  [[nodiscard]] float MaxAttackTime() const override { return maxAttackTime; }
  [[nodiscard]] const char* AttackFlag() const override { return "StartBite"; }
};

}  // namespace bh
