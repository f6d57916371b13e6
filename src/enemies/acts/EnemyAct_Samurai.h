#pragma once
// Runner with a sword: runs once it sees the player, shows the sword when the player is in
// reach, and turns (sword hidden) at a wall or a ledge.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"
#include "player/KnockBack.h"

namespace bh {

class EnemyAct_Samurai : public EnemyActBase {
 public:
  float RayVec = 0.3f;
  float speed = 2.0f;
  bool isRun = false;
  Ref<GameObject> atkCol;  ///< the sword; child 1 when not set
  Ref<KnockBack> kb;       ///< the sword's; found on `atkCol` when not set
  int pllayerMask = 256;
  int grlayerMask = 128;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<EnemyAct_Samurai>& b) {
    b.Field("RayVec", &EnemyAct_Samurai::RayVec)
        .Field("speed", &EnemyAct_Samurai::speed)
        .Field("isRun", &EnemyAct_Samurai::isRun)
        .Field("atkCol", &EnemyAct_Samurai::atkCol)
        .Field("kb", &EnemyAct_Samurai::kb)
        .Field("pllayerMask", &EnemyAct_Samurai::pllayerMask)
        .Field("grlayerMask", &EnemyAct_Samurai::grlayerMask);
  }

 private:
  void ShowSword(bool on);
};

}  // namespace bh
