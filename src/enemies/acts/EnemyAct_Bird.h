#pragma once
// Flier that goes back and forth up to 3 units from its parent, turning at "Ground" walls.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyAct_Bird : public EnemyActBase {
 public:
  float RayVec = 0.3f;
  float speed = 1.0f;

  void Update() override;
  static void Reflect(TypeBuilder<EnemyAct_Bird>& b) {
    b.Field("RayVec", &EnemyAct_Bird::RayVec).Field("speed", &EnemyAct_Bird::speed);
  }
};

}  // namespace bh
