/*
 * Fires shots at a fixed angle while isAttack is raised, with a cooldown of one second that pauses
 * while the drone is stopped.
 */
#include "enemies/acts/EnemyActDrone.h"

#include <cmath>

#include "enemies/acts/ActSupport.h"
#include "enemies/acts/EnemyShoot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bh {

void EnemyActDrone::Start() {
  EnemyActBase::Start();
  // Converts in place, so Start must run just once per object: 90 becomes about 1.571, and a
  // second pass would shrink it to 0.027.
  radVec = radVec * 3.14159265358979f / 180.0f;
  if (!isRight) acts::FaceLeft(gameObject(), true);
  if (droneShot.empty()) Log::Error("EnemyActDrone on \"" + gameObject().Path() + "\": no droneShot template; it never fires");
}

void EnemyActDrone::Update() {
  if (Stopped()) {
    isAttack = false;
    return;
  }
  time -= Time::deltaTime();
  if (!isAttack || time > 0.0f || droneShot.empty()) return;
  const Vec3 p = transform().position();
  const Vec3 at = isRight ? p + shotPos : Vec3{p.x - shotPos.x, p.y + shotPos.y, p.z};
  if (GameObject* shot = world().Instantiate(droneShot, at)) {
    if (auto* s = shot->GetComponent<EnemyShoot>()) {
      s->speedVec = {std::cos(radVec), std::sin(radVec), 0.0f};
      // Mirroring x alone keeps the climb or fall of the shot the same on both sides.
      if (!isRight) s->speedVec.x = -s->speedVec.x;
    }
  }
  time = 1.0f;
}

}  // namespace bh
