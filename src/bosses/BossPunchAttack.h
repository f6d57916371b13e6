#pragma once
// The boss's punch: a melee attack whose shape the animation switches on and off; landing
// on the player ends its animation flag.
#include "bosses/BossAttack.h"

namespace bh {

class BossPunchAttack : public BossAttack {
 public:
  BossPunchAttack() { m_attackType = eAttackType::PUNCH; }
  void Start() override;
  void AttackStart() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<BossPunchAttack>& b);
};

}  // namespace bh
