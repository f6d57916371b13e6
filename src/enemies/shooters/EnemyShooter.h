#pragma once
// The enemies that fire projectiles: the projectiles fired that still exist, their freeze
// with the enemy's `attackStop`, and the shot itself. The projectiles also hold their place
// during the time stop (they read the run state themselves).
#include <vector>

#include "enemies/shooters/EnemyAttackKind.h"
#include "enemies/shooters/ShooterBullet.h"

namespace bh {

class AudioSource;

class EnemyShooter : public EnemyAttackKind {
 public:
  TemplateRef bullet;                          ///< the projectile it creates
  int m_damage = 10;                           ///< copied into each projectile's damagePower
  Ref<AudioSource> m_attackAudioSource;        ///< shot sound, may be absent
  std::vector<Ref<ShooterBullet>> bulletList;  ///< fired and still there

  void Start() override;

  template <class T>
  static void ReflectShooter(TypeBuilder<T>& b) {
    ReflectKind(b);
    b.Field("bullet", &EnemyShooter::bullet)
        .Field("m_damage", &EnemyShooter::m_damage)
        .Field("m_attackAudioSource", &EnemyShooter::m_attackAudioSource)
        .Field("bulletList", &EnemyShooter::bulletList);
  }

 protected:
  /// Freezes the projectiles while `attackStop` holds and the enemy is not dying, else
  /// releases them; forgets the ones that are gone.
  void FreezeBullets();
  /// Creates a projectile at `at` (world position), turned `euler`, with `moveVec`'s flying
  /// component set to `direction` and this shooter's damage; nullptr without a template.
  ShooterBullet* Fire(const Vec3& at, const Vec3& euler, float direction);
  void PlayShotSound();
  /// Child 0: where the projectiles leave (nullptr, and an error logged at Start, without one).
  [[nodiscard]] GameObject* Muzzle() const;
};

}  // namespace bh
