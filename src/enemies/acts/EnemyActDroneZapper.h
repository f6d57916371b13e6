#pragma once
// Drone with a zapper: strikes while the first thing straight below it is the player.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyActDroneZapper : public EnemyActBase {
 public:
  Vec2 RayVec{0.0f, -1.0f};

  void Update() override;
  static void Reflect(TypeBuilder<EnemyActDroneZapper>& b) { b.Field("RayVec", &EnemyActDroneZapper::RayVec); }
};

}  // namespace bh
