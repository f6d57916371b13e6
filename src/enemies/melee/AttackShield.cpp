/*
 * Guards a shieldman in two layers. A ray ahead keeps EnemyDestroy's stopDestroy in step with
 * seeing the player, and a blockDestroy reported by the same component raises the shield for
 * lateShieldTime. Guard is the one place that raises or lowers it, so movement, chase, sword and
 * animation change together.
 */
#include "enemies/melee/AttackShield.h"

#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "enemies/SightRay.h"
#include "enemies/TrackingPlayer.h"
#include "enemies/melee/ShieldmanAttack.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

void AttackShield::Start() {
  sprite_.Reset(GetComponent<SpriteRenderer>());
  anim_.Reset(GetComponent<Animator>());
  move_.Reset(GetComponent<EnemyMove>());
  destroy_.Reset(GetComponent<EnemyDestroy>());
  tracking_.Reset(GetComponent<TrackingPlayer>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  if (!shieldmanAttack)
    if (GameObject* c = gameObject().GetChild(0)) shieldmanAttack.Reset(c->GetComponent<ShieldmanAttack>());
}

void AttackShield::Update() {
  if (sight::TimeStop(pc_.get())) return;
  EnemyDestroy* ed = destroy_.get();
  const float facing = sight::Facing(gameObject());
  viewVec = {facing, 0};
  const Vec3 p = transform().position();
  if (RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, viewVec, viewLength, playerMask)) {
    // The hit must lie strictly on the facing side. A hit level with or behind the centre leaves
    // stopDestroy as it was; a miss clears it.
    const bool ahead = facing > 0 ? hit.point.x > p.x : hit.point.x < p.x;
    if (ahead && ed) ed->stopDestroy = true;
  } else if (ed) {
    ed->stopDestroy = false;
  }
  if (startShield) {
    shieldTime_ += world().time().deltaTime;
    if (shieldTime_ >= lateShieldTime) Guard(false);
    // While the shield is up blockDestroy is not consumed here, so a block noted meanwhile is
    // handled after the shield drops.
    return;
  }
  if (ed && ed->blockDestroy) {
    // Cleared on use, so one blow raises the shield once.
    ed->blockDestroy = false;
    Guard(true);
  }
}

// Restarts the clock both ways, so each raising lasts its full time.
void AttackShield::Guard(bool up) {
  startShield = up;
  shieldTime_ = 0.0f;
  if (EnemyMove* m = move_.get()) m->horStop = up;
  sight::SetAnimBool(gameObject(), "isGuard", up);
  if (TrackingPlayer* t = tracking_.get()) t->trackingStop = up;
  if (ShieldmanAttack* s = shieldmanAttack.get()) s->attackStop = up;
}

void AttackShield::Reflect(TypeBuilder<AttackShield>& b) {
  b.Field("playerMask", &AttackShield::playerMask)
      .Field("viewVec", &AttackShield::viewVec)
      .Field("viewLength", &AttackShield::viewLength)
      .Field("startShield", &AttackShield::startShield)
      .Field("lateShieldTime", &AttackShield::lateShieldTime)
      .Field("shieldmanAttack", &AttackShield::shieldmanAttack);
}

}  // namespace bh
