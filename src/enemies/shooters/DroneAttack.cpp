/*
 * Runs the drone's look, shot and reload in one pass per frame. The sprite's flip sets the side of
 * both the aim and the muzzle, and a ray hit then fires. A successful shot sets shootBullet, which
 * bars the next one until the reload clock clears it.
 */
#include "enemies/shooters/DroneAttack.h"

#include "enemies/shooters/KindReflection.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

void DroneAttack::Start() {
  EnemyShooter::Start();
  if (!shootPoint) shootPoint.Reset(Muzzle());
}

void DroneAttack::Update() {
  FreezeBullets();
  // A dying drone gets past its own attackStop here; the Dying test further down still keeps it
  // from firing.
  if ((AttackStopped() && !Dying()) || TimeStop()) return;
  if (shootBullet) {
    relordTime += world().time().deltaTime;
    if (relordTime > MAX_RELORD_TIME) {
      shootBullet = false;
      relordTime = 0.0f;
    }
  }
  shootVec.x = spriteRenderer && spriteRenderer->flipX ? 1.0f : -1.0f;
  GameObject* muzzle = shootPoint.get();
  if (muzzle) {
    Vec3 local = muzzle->transform().localPosition();
    // Taking the absolute value first makes this repeatable: 0.5 facing left becomes -0.5 and
    // stays -0.5 on later frames.
    local.x = std::fabs(local.x) * shootVec.x;
    muzzle->transform().SetLocalPosition(local);
  }
  const Vec2 dir{shootVec.x, shootVec.y};
  if (!Physics2D::Raycast(Pos2(), dir, rayLength, groundMask) || shootBullet || Dying()) return;
  // A failed shot leaves before the reload starts, so the drone tries again on the next frame.
  if (!Fire(muzzle ? muzzle->transform().position() : transform().position(), {0, 0, 0}, shootVec.x)) return;
  shootBullet = true;
  PlayShotSound();
  if (Animator* a = animator.get(); a && a->HasParameter("isAttack")) a->SetTrigger("isAttack");
}

void DroneAttack::Reflect(TypeBuilder<DroneAttack>& b) {
  ReflectShooter(b);
  b.Field("groundMask", &DroneAttack::groundMask)
      .Field("shootPoint", &DroneAttack::shootPoint)
      .Field("shootVec", &DroneAttack::shootVec)
      .Field("rayLength", &DroneAttack::rayLength)
      .Field("shootBullet", &DroneAttack::shootBullet)
      .Field("relordTime", &DroneAttack::relordTime);
}

}  // namespace bh
