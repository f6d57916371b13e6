/*
 * Fixes the guard's facing once and afterwards only looks ahead for the player. Start settles the
 * sign of `power`, the sword's side and the knock-back direction together; Update probes along
 * that sign and copies the result, for a guard with at least 1 hit point, into the "Attack"
 * animation flag.
 */
#include "enemies/acts/EnemyAct_Shieldman.h"

#include "enemies/acts/ActSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bh {

void EnemyAct_Shieldman::Start() {
  EnemyActBase::Start();
  if (!atkCol) atkCol.Reset(gameObject().GetChild(1));
  if (!kb && atkCol) kb.Reset(atkCol->GetComponent<KnockBack>());
  if (!atkCol || !kb) {
    Log::Warning("EnemyAct_Shieldman on \"" + gameObject().Path() + "\": no sword (child 1 with a KnockBack)");
  }
  if (!isRight) {
    if (kb) kb->isLeft = true;
    power = -power;
    if (atkCol) {
      const Vec3 lp = atkCol->transform().localPosition();
      // Mirrors the sword to the guard's other side: a local x of 0.5 becomes -0.5.
      atkCol->transform().SetLocalPosition({-lp.x, lp.y, 0.0f});
    }
  } else if (kb) {
    kb->isRight = true;
  }
}

void EnemyAct_Shieldman::Update() {
  if (Stopped()) return;
  const Vec2 p = Pos2();
  const bool sees = acts::Probe({p.x, p.y + 0.2f}, {acts::Sign(power), 0.0f}, 1.2f, pllayerMask) != nullptr;
  acts::SetAnimBool(anim(), "Attack", sees && Hp() >= 1.0f);
}

}  // namespace bh
