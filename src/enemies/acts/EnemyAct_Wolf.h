#pragma once
// Runner that charges once it sees the player ahead and stops at a wall or a ledge.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyAct_Wolf : public EnemyActBase {
 public:
  float RayVec = 0.3f;
  float speed = 3.0f;
  bool isAttack = false;  ///< charging
  int pllayerMask = 256;
  int groundMask = 128;

  void Update() override;
  static void Reflect(TypeBuilder<EnemyAct_Wolf>& b) {
    b.Field("RayVec", &EnemyAct_Wolf::RayVec)
        .Field("speed", &EnemyAct_Wolf::speed)
        .Field("isAttack", &EnemyAct_Wolf::isAttack)
        .Field("pllayerMask", &EnemyAct_Wolf::pllayerMask)
        .Field("groundMask", &EnemyAct_Wolf::groundMask);
  }
};

}  // namespace bh
