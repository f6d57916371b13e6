#pragma once
// The gun drone: looks diagonally down ahead and, when the ray hits, fires along that
// diagonal and reloads for 2 s. Its art faces left.
#include "enemies/shooters/EnemyShooter.h"

namespace bh {

class DroneAttack : public EnemyShooter {
 public:
  static constexpr float MAX_RELORD_TIME = 2.0f;

  int groundMask = 256;
  Ref<GameObject> shootPoint;  ///< the muzzle (child 0)
  Vec2 shootVec{-1, -1};
  float rayLength = 10.0f;
  bool shootBullet = false;  ///< reloading
  float relordTime = 0.0f;   ///< seconds into the reload

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<DroneAttack>& b);
};

}  // namespace bh
