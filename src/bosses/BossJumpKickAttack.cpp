/*
 * Pushes the boss's body once when the attack starts and leaves the rest to the animation's
 * collision cues, of which the switching-off one finishes the attack. m_isAttack spans the time
 * between start and end.
 */
#include "bosses/BossJumpKickAttack.h"

#include "bosses/BossAttackFields.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

void BossJumpKickAttack::Start() {
  BossAttack::Start();
  if (GameObject* b = boss()) body_.Reset(b->GetComponent<Rigidbody2D>());
  LoadSound(KICK_SOUUD_PATH);
}

void BossJumpKickAttack::AttackStart() {
  BossAttack::AttackStart();
  // A repeated start during the same kick must not add the force a second time.
  if (m_isAttack) return;
  if (Rigidbody2D* rb = body_.get()) rb->AddForce({mirrored() ? -m_jumpMoveSpeed : m_jumpMoveSpeed, 0.0f});
  SetAttackTypeParam();
  PlayAttackSound();
  m_isAttack = true;
}

void BossJumpKickAttack::AttackEnd() {
  BossAttack::AttackEnd();
  m_isAttack = false;
}

void BossJumpKickAttack::EnableAttackCollision(bool enable) {
  BoxCollider2D* shape = m_attackCollider.get();
  if (!shape) return;
  if (enable) {
    const Vec2 off = shape->offset();
    // Flips the shape only when it lies on the wrong side: an offset of 0.8 becomes -0.8 facing
    // left, and a second cue leaves it there.
    if ((mirrored() && off.x > 0.0f) || (!mirrored() && off.x < 0.0f)) shape->SetOffset({-off.x, off.y});
    PlayAttackSound();
  } else {
    RaiseFinishAttack();
    AttackEnd();
  }
}

void BossJumpKickAttack::Reflect(TypeBuilder<BossJumpKickAttack>& b) {
  ReflectBase(b);
  b.Field("m_jumpMoveSpeed", &BossJumpKickAttack::m_jumpMoveSpeed).Field("m_isAttack", &BossJumpKickAttack::m_isAttack);
}

}  // namespace bh
