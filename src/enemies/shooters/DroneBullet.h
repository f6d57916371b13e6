#pragma once
// The drone's shot: slow, long-lived, along the downward diagonal; a round sprite that
// needs no turning.
#include "enemies/shooters/ShooterBullet.h"

namespace bh {

class DroneBullet : public ShooterBullet {
 public:
  DroneBullet() {
    lifeTime = 5.0f;
    moveVec = {-1, -1};
    movSpeed = 0.035f;
    mirrors_ = false;
  }
  static void Reflect(TypeBuilder<DroneBullet>& b) { ReflectBullet(b); }
};

}  // namespace bh
