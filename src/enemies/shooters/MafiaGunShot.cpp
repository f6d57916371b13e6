/*
 * Plays one shot as a single sequence with two waits in it. EndCycle clears attackFlow, and the
 * check after the first wait reads it, so a cycle ended during the wind-up fires nothing.
 */
#include "enemies/shooters/MafiaGunShot.h"

#include "enemies/shooters/KindReflection.h"

namespace bh {

void MafiaGunShot::EndCycle(bool /*byAttackStop*/) { attackFlow = false; }

Sequence MafiaGunShot::ShotRoutine() {
  if (AttackStopped()) co_return;
  attackFlow = true;
  waitAttack = true;
  SetAnimBool("WaitAttack", true);
  SetHorStop(true);
  co_await WaitRunning(lateAttackTime);
  // Cleared before the check below, so a shot called off here does not keep its wind-up pose.
  waitAttack = false;
  SetAnimBool("WaitAttack", false);
  if (Dying() || AttackStopped() || !attackFlow) co_return;
  shotStart = true;
  PlayShotSound();
  SetAnimBool("StartShot", true);
  // Past this point the shot comes, even from a gunner that has begun dying.
  co_await WaitRunning(lateShotAnime);
  Shoot();
}

void MafiaGunShot::Reflect(TypeBuilder<MafiaGunShot>& b) {
  ReflectGunShot(b);
  b.Field("attackFlow", &MafiaGunShot::attackFlow)
      .Field("waitAttack", &MafiaGunShot::waitAttack)
      .Field("lateShotAnime", &MafiaGunShot::lateShotAnime);
}

}  // namespace bh
