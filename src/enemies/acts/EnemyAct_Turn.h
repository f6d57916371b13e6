#pragma once
// Walker that turns at a "Ground" wall ahead and at the edge of its ledge.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyAct_Turn : public EnemyActBase {
 public:
  float RayVec = 0.3f;  ///< units ahead of the body; the sign is the direction
  float speed = 1.0f;
  int layerMask = 128;

  void Update() override;
  static void Reflect(TypeBuilder<EnemyAct_Turn>& b) {
    b.Field("RayVec", &EnemyAct_Turn::RayVec).Field("speed", &EnemyAct_Turn::speed).Field("layerMask", &EnemyAct_Turn::layerMask);
  }
};

}  // namespace bh
