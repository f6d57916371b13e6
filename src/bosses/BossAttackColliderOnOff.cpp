/*
 * Passes calls made on the boss root to the attack system. Hit and shot calls go to whichever
 * attack the controller holds as current at that moment, while jump and cancel only set flags that
 * the controller reads in its own Update. Contact with the player is handled apart from these,
 * through a direct reference to the charge attack.
 */
#include "bosses/BossAttackColliderOnOff.h"

#include "bosses/BossAttackController.h"
#include "bosses/BossChargeAttack.h"
#include "bosses/BossShotAttack.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

void BossAttackColliderOnOff::EnableAttackCollision(int enable) {
  if (enable != 0 && enable != 1) return;
  const BossAttackController* c = m_attackController.get();
  if (BossAttack* a = c ? c->currentAttack() : nullptr) a->EnableAttackCollision(enable == 1);
}

void BossAttackColliderOnOff::Shot() {
  const BossAttackController* c = m_attackController.get();
  // The cast gives null for a missing attack or one of another kind, so the call does nothing
  // unless a shot attack is current.
  if (auto* shot = dynamic_cast<BossShotAttack*>(c ? c->currentAttack() : nullptr)) shot->Shot();
}

void BossAttackColliderOnOff::SetAttackJump() {
  if (BossAttackController* c = m_attackController.get()) c->AttackJump = true;
}

void BossAttackColliderOnOff::SetAttackCancel() {
  BossAttackController* c = m_attackController.get();
  const Animator* a = c ? c->m_animator.get() : nullptr;
  if (a && a->GetBool("isNowAttack")) c->AttackCancel = true;
}

void BossAttackColliderOnOff::OnCollisionStay2D(const Collision2D& c) {
  GameObject* touched = c.gameObject();
  const SpriteRenderer* sr = m_spriteRenderer.get();
  if (!touched || touched->layer() != PLAYER_LAYER_NUM || !sr) return;
  // The ray follows the sprite's facing: flipX set gives (-1, 0), otherwise (1, 0).
  const Vec2 dir{sr->flipX ? -1.0f : 1.0f, 0.0f};
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(ToVec2(transform().position()), dir)) {
    // Other objects on the line are passed over rather than ending the search. If the touched
    // player is on none of the hits, as when standing behind the boss, the charge goes on.
    if (hit.gameObject() != touched) continue;
    BossChargeAttack* charge = m_bossChargeAttack.get();
    if (charge && charge->isCharge()) charge->ChargeStop();
    return;
  }
}

void BossAttackColliderOnOff::Reflect(TypeBuilder<BossAttackColliderOnOff>& b) {
  b.Field("m_attackController", &BossAttackColliderOnOff::m_attackController)
      .Field("m_spriteRenderer", &BossAttackColliderOnOff::m_spriteRenderer)
      .Field("m_bossChargeAttack", &BossAttackColliderOnOff::m_bossChargeAttack)
      .Operation("EnableAttackCollision", &BossAttackColliderOnOff::EnableAttackCollision)
      .Operation("Shot", &BossAttackColliderOnOff::Shot)
      .Operation("SetAttackJump", &BossAttackColliderOnOff::SetAttackJump)
      .Operation("SetAttackCancel", &BossAttackColliderOnOff::SetAttackCancel);
}

}  // namespace bh
