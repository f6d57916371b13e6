// One frame of a gunner, in order: the projectile freeze; nothing more while dying or while
// the stage stands still; the look (facing, muzzle side, sight ray, a cycle started when the
// ray hits); then the cycle clock, which holds the gunner (`horStop`) until the cycle has
// run its length. A cycle cut by `attackStop` is cleared at once.
#include "enemies/shooters/GunShotBase.h"

#include <cmath>

#include "enemies/EnemyMove.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

void GunShotBase::Start() {
  EnemyShooter::Start();
  if (!shootPoint) shootPoint.Reset(Muzzle());
}

void GunShotBase::Update() {
  FreezeBullets();
  if (Dying() || TimeStop()) return;

  shootVec.x = spriteRenderer && spriteRenderer->flipX ? -1.0f : 1.0f;
  if (GameObject* muzzle = shootPoint.get()) {
    Vec3 local = muzzle->transform().localPosition();
    local.x = std::fabs(local.x) * shootVec.x;
    muzzle->transform().SetLocalPosition(local);
  }
  const bool sees = static_cast<bool>(Physics2D::Raycast(RayOrigin(), shootVec, rayLength, groundMask));
  if (sees && !CycleUnderway()) StartSequence(ShotRoutine());
  if (CycleUnderway()) SetHorStop(false);  // set again below while the cycle runs

  const bool attackStop = AttackStopped();
  if (!CycleUnderway() || attackStop) {
    shotStart = false;
    SetAnimBool("StartShot", false);
    shotEndTime = 0.0f;
    if (attackStop) EndCycle(true);
    return;
  }
  shotEndTime += world().time().deltaTime;
  SetHorStop(true);
  if (shotEndTime > CycleLength()) {
    shotStart = false;
    SetAnimBool("StartShot", false);
    EndCycle(false);
    shotEndTime = 0.0f;
    SetHorStop(false);
  }
}

void GunShotBase::Shoot() {
  const GameObject* muzzle = shootPoint.get();
  const Vec3 at = muzzle ? muzzle->transform().position() : transform().position();
  Fire(at, {0, 0, 0}, shootVec.x);
}

Sequence GunShotBase::StandAndShoot(bool withSound) {
  if (AttackStopped()) co_return;
  SetHorStop(true);
  shotStart = true;
  SetAnimBool("StartShot", true);
  if (withSound) PlayShotSound();
  co_await WaitRunning(lateAttackTime);
  if (Dying() || AttackStopped() || !shotStart) co_return;
  Shoot();
}

}  // namespace bh
