/*
 * Ties the sword to the shield by overriding the two checks the wind-up strike makes before
 * starting and before hitting.
 */
#include "enemies/melee/ShieldmanAttack.h"

#include "enemies/melee/AttackShield.h"
#include "platform/core/GameObject.h"

namespace bh {

void ShieldmanAttack::Start() {
  WindUpStrike::Start();
  if (!attackShield && EnemyRoot()) attackShield.Reset(EnemyRoot()->GetComponent<AttackShield>());
}

bool ShieldmanAttack::ShieldUp() const { return attackShield && attackShield->GetStartShield(); }

bool ShieldmanAttack::MayStart(bool entering) const {
  if (attackStart) return false;
  // Staying contact asks again each time, so an attack can start once the shield drops without the
  // player re-entering.
  return entering ? !attackStop : !ShieldUp();
}

// Asked once per attack: a refused strike is not retried if the shield drops later.
bool ShieldmanAttack::MayStrike() const { return !ShieldUp(); }

void ShieldmanAttack::Reflect(TypeBuilder<ShieldmanAttack>& b) {
  ReflectStrike(b);
  b.Field("attackShield", &ShieldmanAttack::attackShield)
      .Field("attackStop", &ShieldmanAttack::attackStop)
      .Operation("SetShildmanAttackStop", &ShieldmanAttack::SetShildmanAttackStop);
}

}  // namespace bh
