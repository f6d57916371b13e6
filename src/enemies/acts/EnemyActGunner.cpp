/*
 * Looks for a target and drives the attack animation, whose isAttack flag in turn releases the
 * shot. A stop lowers that flag, so a shot pending at that moment is dropped.
 */
#include "enemies/acts/EnemyActGunner.h"

#include "enemies/acts/ActSupport.h"
#include "enemies/acts/EnemyShoot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"

namespace bh {

void EnemyActGunner::Start() {
  EnemyActBase::Start();
  // Replaces any RayVec from content. The vector serves as both offset and direction: at x 5
  // facing right, the probe starts at 5.2.
  RayVec = isRight ? Vec2{0.2f, 0.0f} : Vec2{-0.2f, 0.0f};
  if (Shot.empty()) Log::Error("EnemyActGunner on \"" + gameObject().Path() + "\": no Shot template; it never fires");
}

void EnemyActGunner::Update() {
  if (Stopped()) {
    isAttack = false;
    return;
  }
  const Vec2 p = Pos2();
  // Below zero hit points the cooldown and the sighting both freeze.
  if (Hp() >= 0.0f) {
    time -= Time::deltaTime();
    const bool sees = acts::Probe({p.x + RayVec.x, p.y + 0.4f}, RayVec, Physics2D::Infinity, pllayerMask) != nullptr;
    acts::SetAnimBool(anim(), "Attack", sees);
  }
  if (!isAttack || time > 0.0f || Shot.empty()) return;
  const float dir = isRight ? 1.0f : -1.0f;
  if (GameObject* shot = world().Instantiate(Shot, {p.x + 0.4f * dir, p.y + 0.4f, 0.0f})) {
    if (auto* s = shot->GetComponent<EnemyShoot>()) s->speedVec = {dir, 0.0f, 0.0f};
  }
  time = 1.0f;
}

}  // namespace bh
