#pragma once
// The boss's jump kick: a push towards its facing when it starts; the animation's cues only
// turn the shape and finish the attack.
#include "bosses/BossAttack.h"

namespace bh {

class Rigidbody2D;

class BossJumpKickAttack : public BossAttack {
 public:
  float m_jumpMoveSpeed = 3.0f;  ///< horizontal force
  bool m_isAttack = false;

  BossJumpKickAttack() { m_attackType = eAttackType::JUMP_KICK; }
  void Start() override;
  void AttackStart() override;
  void AttackEnd() override;
  void EnableAttackCollision(bool enable) override;

  static void Reflect(TypeBuilder<BossJumpKickAttack>& b);

 private:
  Ref<Rigidbody2D> body_;
};

}  // namespace bh
