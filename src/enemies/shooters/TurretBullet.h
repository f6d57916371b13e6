#pragma once
// The turret's shot: slow, straight up or down (made turned 90 degrees).
#include "enemies/shooters/ShooterBullet.h"

namespace bh {

class TurretBullet : public ShooterBullet {
 public:
  TurretBullet() {
    moveVec = {0, 0};
    movSpeed = 0.05f;
    vertical_ = true;
  }
  static void Reflect(TypeBuilder<TurretBullet>& b) { ReflectBullet(b); }
};

}  // namespace bh
