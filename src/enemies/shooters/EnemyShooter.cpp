/*
 * Creates projectiles and remembers them, so that a later stop of the enemy can still reach those
 * in flight. Fire adds to bulletList; FreezeBullets prunes it and passes on the current state, so
 * a derived Update has to keep calling it.
 */
#include "enemies/shooters/EnemyShooter.h"

#include <algorithm>

#include "enemies/EnemyAttack.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

void EnemyShooter::Start() {
  EnemyAttackKind::Start();
  if (!Muzzle()) Log::Error(Who() + "no child 0 for the muzzle; it never fires");
  if (bullet.empty()) Log::Error(Who() + "no bullet template; it never fires");
}

GameObject* EnemyShooter::Muzzle() const { return gameObject().GetChild(0); }

void EnemyShooter::FreezeBullets() {
  // Dead references go first, because the loop below dereferences each entry unchecked.
  std::erase_if(bulletList, [](const Ref<ShooterBullet>& b) { return !b; });
  // Death outranks the stop: projectiles frozen by attackStop are released once the shooter is
  // dying.
  const bool freeze = AttackStopped() && !Dying();
  for (const Ref<ShooterBullet>& b : bulletList) b->SetTimeStop(freeze);
}

ShooterBullet* EnemyShooter::Fire(const Vec3& at, const Vec3& euler, float direction) {
  if (bullet.empty()) return nullptr;
  GameObject* g = world().Instantiate(bullet, at, euler);
  if (!g) return nullptr;
  auto* shot = g->GetComponent<ShooterBullet>();
  if (!shot) {
    Log::Error(Who() + "template \"" + bullet.name + "\" has no projectile component");
    // The new object is removed again, so a template without a projectile component leaves nothing
    // behind and the caller sees a failed shot.
    world().Destroy(g);
    return nullptr;
  }
  if (auto* a = g->GetComponent<EnemyAttack>()) a->damagePower = m_damage;
  shot->SetMoveVec(direction);
  bulletList.emplace_back(shot);
  return shot;
}

void EnemyShooter::PlayShotSound() {
  if (AudioSource* s = m_attackAudioSource.get()) s->PlayOneShot(s->clip);
}

}  // namespace bh
