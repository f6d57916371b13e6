#pragma once
// The turret: at each end stop of its patrol leg it stands and fires one volley, a shot
// straight down and one straight up from its two muzzles; one volley per leg end.
#include <vector>

#include "enemies/shooters/EnemyShooter.h"

namespace bh {

class TurretGunShot : public EnemyShooter {
 public:
  std::vector<Ref<GameObject>> m_shotPoint;  ///< the two muzzles, down then up (children 0 and 1)
  float lateAttackTime = 0.5f;               ///< seconds from the stop to the volley
  float lateAnimeTime = 0.5f;                ///< seconds from the volley to moving on
  bool startAttack = false;                  ///< this leg end's volley has begun
  std::vector<Vec2> shootVec{{0, -1}, {0, 1}};
  float shootRote = 90.0f;  ///< degrees about z of each projectile

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<TurretGunShot>& b);

 private:
  Sequence ShotRoutine();
};

}  // namespace bh
