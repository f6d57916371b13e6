/*
 * Adds the kick's sound and its animator parameter to the common attack, and calls AttackEnd,
 * without raising the finish itself, when a collider tagged "Player" enters the trigger.
 */
#include "bosses/BossKickAttack.h"

#include "bosses/BossAttackFields.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace bh {

void BossKickAttack::Start() {
  BossAttack::Start();
  LoadSound(KICK_SOUUD_PATH);
}

void BossKickAttack::AttackStart() {
  BossAttack::AttackStart();
  SetAttackTypeParam();
}

void BossKickAttack::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) AttackEnd();
}

void BossKickAttack::Reflect(TypeBuilder<BossKickAttack>& b) { ReflectBase(b); }

}  // namespace bh
