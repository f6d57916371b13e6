#pragma once
// Bomb thrower: one bomb per rise of `isAttack` (raised by its throw animation), thrown
// from `shootPoint` at `radVec` give or take `variance`.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyAct_Bommer : public EnemyActBase {
 public:
  float radVec = 1.0f;    ///< radians
  float variance = 0.0f;  ///< radians either side
  float power = 100.0f;   ///< force on the bomb's body for one physics step
  bool isAttack = false;
  bool AttackEnd = false;
  TemplateRef EnemyBom;
  Ref<GameObject> shootPoint;  ///< child 1 when not set

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<EnemyAct_Bommer>& b) {
    b.Field("radVec", &EnemyAct_Bommer::radVec)
        .Field("variance", &EnemyAct_Bommer::variance)
        .Field("power", &EnemyAct_Bommer::power)
        .Field("isAttack", &EnemyAct_Bommer::isAttack)
        .Field("AttackEnd", &EnemyAct_Bommer::AttackEnd)
        .Field("EnemyBom", &EnemyAct_Bommer::EnemyBom)
        .Field("shootPoint", &EnemyAct_Bommer::shootPoint);
  }
};

}  // namespace bh
