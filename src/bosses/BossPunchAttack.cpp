/*
 * Builds the punch on the common attack: the sound is loaded once in Start, the animator parameter
 * follows the base start, and touching the player calls AttackEnd but does not itself raise the
 * finish.
 */
#include "bosses/BossPunchAttack.h"

#include "bosses/BossAttackFields.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace bh {

void BossPunchAttack::Start() {
  BossAttack::Start();
  LoadSound(PUNCH_SOUUD_PATH);
}

void BossPunchAttack::AttackStart() {
  BossAttack::AttackStart();
  SetAttackTypeParam();
}

void BossPunchAttack::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) AttackEnd();
}

void BossPunchAttack::Reflect(TypeBuilder<BossPunchAttack>& b) { ReflectBase(b); }

}  // namespace bh
