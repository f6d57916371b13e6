#pragma once
// Stationary guard that strikes when the player stands within 1.2 units ahead.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"
#include "player/KnockBack.h"

namespace bh {

class EnemyAct_Shieldman : public EnemyActBase {
 public:
  float power = 1.0f;    ///< only the sign is used: the facing (negated at set-up when facing left)
  bool isRight = false;  ///< faces right
  Ref<GameObject> atkCol;
  Ref<KnockBack> kb;
  int pllayerMask = 256;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<EnemyAct_Shieldman>& b) {
    b.Field("power", &EnemyAct_Shieldman::power)
        .Field("isRight", &EnemyAct_Shieldman::isRight)
        .Field("atkCol", &EnemyAct_Shieldman::atkCol)
        .Field("kb", &EnemyAct_Shieldman::kb)
        .Field("pllayerMask", &EnemyAct_Shieldman::pllayerMask);
  }
};

}  // namespace bh
