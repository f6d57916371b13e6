#pragma once
// Gunner: watches along its facing and fires a straight shot at most once per second while
// its attack animation holds `isAttack` raised.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyActGunner : public EnemyActBase {
 public:
  bool isRight = false;
  bool isAttack = false;  ///< raised by the attack animation at the firing moment
  float time = 0.0f;      ///< seconds until the next shot is allowed
  Vec2 RayVec{-0.2f, 0.0f};
  int pllayerMask = 256;
  TemplateRef Shot;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<EnemyActGunner>& b) {
    b.Field("isRight", &EnemyActGunner::isRight)
        .Field("isAttack", &EnemyActGunner::isAttack)
        .Field("time", &EnemyActGunner::time)
        .Field("RayVec", &EnemyActGunner::RayVec)
        .Field("pllayerMask", &EnemyActGunner::pllayerMask)
        .Field("Shot", &EnemyActGunner::Shot);
  }
};

}  // namespace bh
