#pragma once
// Hovering drone that fires along a fixed angle, at most once per second while its
// animation holds `isAttack` raised.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyActDrone : public EnemyActBase {
 public:
  bool isRight = false;
  float radVec = 0.0f;  ///< firing angle: degrees in content, radians after Start
  Vec3 shotPos{0, 0, 0};  ///< muzzle offset when facing right (x mirrored when facing left)
  bool isAttack = false;
  float time = 0.0f;
  TemplateRef droneShot;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<EnemyActDrone>& b) {
    b.Field("isRight", &EnemyActDrone::isRight)
        .Field("radVec", &EnemyActDrone::radVec)
        .Field("shotPos", &EnemyActDrone::shotPos)
        .Field("isAttack", &EnemyActDrone::isAttack)
        .Field("time", &EnemyActDrone::time)
        .Field("droneShot", &EnemyActDrone::droneShot);
  }
};

}  // namespace bh
