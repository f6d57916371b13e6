// The turret asks its patrol whether the leg is at its end; the question itself advances
// the counted distance, so a turret's legs are shorter than the patrol alone makes them.
#include "enemies/shooters/TurretGunShot.h"

#include "enemies/shooters/KindReflection.h"

#include "enemies/EnemyMove.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bh {

void TurretGunShot::Start() {
  EnemyShooter::Start();
  // Muzzles already assigned are kept; otherwise up to the first two children serve, in the order
  // of shootVec.
  if (m_shotPoint.empty())
    for (int i = 0; i < 2 && i < gameObject().childCount(); ++i) m_shotPoint.emplace_back(gameObject().GetChild(i));
  // Only logged: the volley then stops at the shorter list, so two directions with one muzzle give
  // just the first shot.
  if (m_shotPoint.size() < shootVec.size())
    Log::Error("TurretGunShot on \"" + gameObject().Path() + "\": " + std::to_string(shootVec.size()) +
               " directions but " + std::to_string(m_shotPoint.size()) + " muzzles");
}

void TurretGunShot::Update() {
  if (EnemyMove* m = enemyMove.get(); m && !TimeStop() && !Dying()) {
    // Each call moves the patrol's count on, so the number of calls per frame matters: folding the
    // two into one would change the leg length. startAttack stays set after a volley until the
    // patrol reports that it has left the end, which keeps it to one volley per stop.
    if (m->CheckIterationEnd() && !startAttack) StartSequence(ShotRoutine());
    else if (!m->CheckIterationEnd()) startAttack = false;
  }
  FreezeBullets();
}

Sequence TurretGunShot::ShotRoutine() {
  if (AttackStopped()) co_return;
  SetMoveStop(true);
  startAttack = true;
  SetAnimBool("StartAttack", true);
  co_await WaitRunning(lateAttackTime);
  if (Dying() || AttackStopped()) {
    // Released so that a volley called off during the wait can be tried again at this same leg
    // end.
    startAttack = false;
    SetAnimBool("StartAttack", false);
    co_return;
  }
  for (std::size_t i = 0; i < shootVec.size() && i < m_shotPoint.size(); ++i) {
    const GameObject* muzzle = m_shotPoint[i].get();
    // An empty muzzle reference does not drop the shot; it leaves from the turret's own position.
    const Vec3 at = muzzle ? muzzle->transform().position() : transform().position();
    Fire(at, {0, 0, shootRote}, shootVec[i].y);
  }
  PlayShotSound();
  co_await WaitRunning(lateAnimeTime);
  SetMoveStop(false);
  SetAnimBool("StartAttack", false);
}

void TurretGunShot::Reflect(TypeBuilder<TurretGunShot>& b) {
  ReflectShooter(b);
  b.Field("m_shotPoint", &TurretGunShot::m_shotPoint)
      .Field("lateAttackTime", &TurretGunShot::lateAttackTime)
      .Field("lateAnimeTime", &TurretGunShot::lateAnimeTime)
      .Field("startAttack", &TurretGunShot::startAttack)
      .Field("shootVec", &TurretGunShot::shootVec)
      .Field("shootRote", &TurretGunShot::shootRote);
}

}  // namespace bh
