#pragma once
// The family's reference member: 0.25 s wind-up, strike until 0.5 s, "StartAttack".
#include "enemies/melee/WindUpStrike.h"

namespace bh {

class SlashAttack : public WindUpStrike {
 public:
  static constexpr float maxAttackTime = 0.5f;
  static void Reflect(TypeBuilder<SlashAttack>& b) { ReflectStrike(b); }
};

}  // namespace bh
