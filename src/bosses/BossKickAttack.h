#pragma once
// The boss's kick: a melee attack whose shape the animation switches on and off; landing
// on the player ends its animation flag.
#include "bosses/BossAttack.h"

namespace bh {

class BossKickAttack : public BossAttack {
 public:
  BossKickAttack() { m_attackType = eAttackType::KICK; }
  void Start() override;
  void AttackStart() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<BossKickAttack>& b);
};

}  // namespace bh
